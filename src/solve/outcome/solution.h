// What the solver concludes: whether a decipherment reads as text, and the solution file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "solve/key/key.h"
#include "solve/outcome/chance_bar.h"
#include "stats/ngram.h"

namespace purple {

// too_short: the message is too short for any score to tell a key from chance (see verdict.h);
// stopped: by Ctrl-C; out_of_time: the time budget ran out before a key read as text.
enum class SolveStatus { solved, not_solved, too_short, stopped, out_of_time };

// The best score after one of a solve's stages, e.g. "candidate 1, twenties stage".
struct StageScore {
    std::string stage;
    std::int32_t best = 0;
};

struct Solution {
    std::string cipher_path;
    std::string source_path;
    FullKey key;
    std::int32_t expected_score = 0;
    SolveStatus status = SolveStatus::solved;
    std::string plaintext;         // the key's decipherment of the whole message
    int searched_letters = 0;      // how many of its letters the search used (at most MAX_CIPHER_LETTERS)
    int min_verdict_letters = 0;   // stated with SolveStatus::too_short; 0: chance was measured instead
    std::string evidence;          // what the status rests on (e.g. chance_text); may be empty
    // Of a key not solved whose message's sixes letters stand clear: the letters they decipher
    // (sixes_skeleton); empty otherwise.
    std::string skeleton;
    // Neither is in the text or the JSON. What the status was judged against (samples 0: no
    // measurement), and the best score after each stage of the search that found the key
    // (empty when no history was kept).
    ChanceBar chance;
    std::vector<StageScore> progress;
};

// "solved", "not_solved", "too_short", "stopped" or "out_of_time"; and the status as the solution file and the
// console state it, `min_letters` being the shortest message that gets a verdict.
const char* status_name(SolveStatus status);
std::string status_text(SolveStatus status, int min_letters);

// Letters in groups of five, ten groups to a line, every line ending in '\n'.
std::string group_letters(const std::string& letters);

// The file's text: its head, the key as purple-machine takes it, the score, the status, its
// evidence when there is one, how many letters the search used when the message is longer, the whole plaintext in groups
// of five, and the skeleton when there is one.
std::string solution_text(const Solution& solution);

// The line that says how much of a long message the search used; empty when it used all.
std::string searched_share_line(const Solution& solution);

// Writes the file whole or not at all (replace_file_whole): false, the old file as it was, when it cannot.
bool write_solution(const std::string& path, const Solution& solution);

}  // namespace purple
