// What the solver concludes: whether a decipherment reads as text, and the solution file.
#pragma once

#include <cstdint>
#include <string>

#include "attacks/intake.h"
#include "solve/key.h"
#include "stats/ngram.h"

namespace purple {

// A decipherment reads as text when it scores at least this share of what real text of its
// length would. Wrong keys found by the climbs stay far below it; right ones come close to 1.
constexpr double READABLE_SHARE = 0.8;

// Trigram score per letter group of the statistics source itself: the yardstick for real
// text. Negative when the source cannot be read or has fewer than three letters.
double source_score_per_group(const char* source_path, const NgramTable& trigrams);

// Score that real text of n letters would get.
std::int32_t expected_text_score(double score_per_group, int n);

// The least score that reads as text, and the test against it.
std::int32_t readable_score(double score_per_group, int n);
bool reads_as_text(std::int32_t score, int n, double score_per_group);

// too_short: the message is too short for any score to tell a key from chance (see verdict.h).
enum class SolveStatus { solved, doubtful, too_short, stopped };

// The status as the solution file and the console state it; `min_letters` is the shortest
// message that gets a verdict.
std::string solve_status_text(SolveStatus status, int min_letters);

struct Solution {
    std::string cipher_path;
    std::string source_path;
    FullKey key;
    std::int32_t expected_score = 0;
    SolveStatus status = SolveStatus::solved;
    int min_verdict_letters = 0;  // stated with SolveStatus::too_short
};

// Letters in groups of five, ten groups to a line, every line ending in '\n'.
std::string group_letters(const std::string& letters);

// The file's text: its head, the key as purple-machine takes it, the score, the status and
// the whole plaintext in groups of five.
std::string solution_text(const Solution& solution, const Ciphertext& ciphertext);

bool write_solution(const std::string& path, const Solution& solution, const Ciphertext& ciphertext);

}  // namespace purple
