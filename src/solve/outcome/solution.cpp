/*
 * Turns a finished Solution into words: the status as a sentence or a fixed name, the letters in
 * groups, and the report that joins them and is saved in one piece. Nothing here judges the key;
 * the status and its numbers are taken as given.
 */
#include "solve/outcome/solution.h"

#include <cmath>
#include <cstdio>

#include "solve/outcome/output_files.h"

namespace purple {

namespace {

constexpr int GROUP_LETTERS = 5;
constexpr int GROUPS_PER_LINE = 10;

}  // namespace

// The switch has no default, so a compiler can warn when a new status lacks its text. The return
// after it serves values outside the enum.
std::string status_text(SolveStatus status, int min_letters) {
    switch (status) {
        case SolveStatus::solved: return "solved: the plaintext reads as text";
        case SolveStatus::not_solved: return "not solved: the plaintext does not read as text";
        case SolveStatus::too_short:
            // A minimum of 0 means there is no length to name, so this case needs a sentence
            // without the number.
            if (min_letters == 0) return "too short to tell a key from chance: wrong keys may reach what real text scores";
            return "too short to tell a key from chance (a verdict needs " + std::to_string(min_letters) +
                   " letters or more)";
        case SolveStatus::stopped: return "stopped: the best key found before the stop";
        case SolveStatus::out_of_time: return "not solved: the time limit ran out before a key read as text";
    }
    return "";
}

// Has to gain a case together with status_text whenever the enum grows.
const char* status_name(SolveStatus status) {
    switch (status) {
        case SolveStatus::solved: return "solved";
        case SolveStatus::not_solved: return "not_solved";
        case SolveStatus::too_short: return "too_short";
        case SolveStatus::stopped: return "stopped";
        case SolveStatus::out_of_time: return "out_of_time";
    }
    return "";
}

std::string group_letters(const std::string& letters) {
    std::string out;
    for (std::size_t k = 0; k < letters.size(); ++k) {
        // The line test comes first because each multiple of 50 is also a multiple of 5.
        // Separators go before a letter, so no line ends in a space: 53 letters give ten full
        // groups, a line break and a group of three.
        if (k > 0 && k % (GROUP_LETTERS * GROUPS_PER_LINE) == 0)
            out += '\n';
        else if (k > 0 && k % GROUP_LETTERS == 0)
            out += ' ';
        out += letters[k];
    }
    // Empty input stays empty, without a lone line break.
    if (!out.empty()) out += '\n';
    return out;
}

std::string searched_share_line(const Solution& solution) {
    const std::size_t letters = solution.plaintext.size();
    // The count must not be negative: the cast would make it huge and the line would be left out.
    if (letters <= static_cast<std::size_t>(solution.searched_letters)) return "";
    return "letters: the message has " + std::to_string(letters) + "; the search used the first " +
           std::to_string(solution.searched_letters) + ", the key deciphers them all\n";
}

std::string solution_text(const Solution& solution) {
    std::string text = "cipher file: " + solution.cipher_path + "\n";
    text += "stats. file: " + solution.source_path + "\n\n";
    text += "key: " + key_arguments(solution.key) + "\n";
    text += "score: " + std::to_string(solution.key.score) + " (real text of this length: about " +
            std::to_string(solution.expected_score) + ")\n";
    text += "status: " + status_text(solution.status, solution.min_verdict_letters) + "\n";
    if (!solution.evidence.empty()) text += "evidence: " + solution.evidence + "\n";
    // The share line is empty or ends its own line, so this line break leaves one blank line
    // before the plaintext in both cases.
    text += searched_share_line(solution) + "\n";
    text += "plaintext:\n" + group_letters(solution.plaintext);
    if (!solution.skeleton.empty())
        text += "\nskeleton (the letters the sixes letters decipher, '.' for the others):\n" +
                group_letters(solution.skeleton);
    return text;
}

bool write_solution(const std::string& path, const Solution& solution) {
    return replace_file_whole(path, solution_text(solution));
}

}  // namespace purple
