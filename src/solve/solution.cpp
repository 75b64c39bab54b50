/*
 * Turns the outcome of a search into a verdict and a text file. The yardstick is a trigram score
 * per letter group, measured on the statistics source and scaled by n - 2, the number of trigrams
 * in n letters. A key's score is then held against a share of that expected score. write_solution
 * gets its text from solution_text, which deciphers the message with the key and groups the
 * letters.
 */
#include "solve/solution.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "stats/input_file.h"

namespace purple {

namespace {

constexpr int GROUP_LETTERS = 5;
constexpr int GROUPS_PER_LINE = 10;

}  // namespace

std::string solve_status_text(SolveStatus status, int min_letters) {
    switch (status) {
        case SolveStatus::solved: return "solved: the plaintext reads as text";
        case SolveStatus::doubtful: return "doubtful: the plaintext does not read as text";
        case SolveStatus::too_short:
            return "too short to tell a key from chance (a verdict needs " + std::to_string(min_letters) +
                   " letters or more)";
        case SolveStatus::stopped: return "stopped: the best key found before the stop";
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new status is not handled.
    return "";
}

double source_score_per_group(const char* source_path, const NgramTable& trigrams) {
    std::FILE* source = open_input_file(source_path);
    if (!source) return -1;
    std::unique_ptr<std::uint8_t[]> letters(new std::uint8_t[MAX_SOURCE_LETTERS]);
    const int n = read_source_letters(source, letters.get());
    std::fclose(source);
    // Below three letters there is no trigram and n - 2 would not be positive. The -1 tells
    // expected_text_score that there is no yardstick.
    if (n < 3) return -1;
    std::vector<std::int32_t> codes(letters.get(), letters.get() + n);
    return static_cast<double>(score_trigrams(codes.data(), n, trigrams)) / (n - 2);
}

std::int32_t expected_text_score(double score_per_group, int n) {
    // The cast drops the fraction: 2.5 per group over 13 letters is 27.5, giving 27.
    return n < 3 || score_per_group < 0 ? 0 : static_cast<std::int32_t>(score_per_group * (n - 2));
}

std::int32_t readable_score(double score_per_group, int n) {
    // Rounded up, so the share is met in full: 0.8 of 27 is 21.6, and 22 is the least score that
    // passes.
    return static_cast<std::int32_t>(std::ceil(READABLE_SHARE * expected_text_score(score_per_group, n)));
}

bool reads_as_text(std::int32_t score, int n, double score_per_group) {
    return score >= readable_score(score_per_group, n);
}

std::string group_letters(const std::string& letters) {
    std::string out;
    for (std::size_t k = 0; k < letters.size(); ++k) {
        // Tested before the space, since a line end is also a group end: letter 5 gets a space
        // before it, letter 50 a newline instead.
        if (k > 0 && k % (GROUP_LETTERS * GROUPS_PER_LINE) == 0)
            out += '\n';
        else if (k > 0 && k % GROUP_LETTERS == 0)
            out += ' ';
        out += letters[k];
    }
    if (!out.empty()) out += '\n';
    return out;
}

std::string solution_text(const Solution& solution, const Ciphertext& ciphertext) {
    std::string text = "cipher file: " + solution.cipher_path + "\n";
    text += "stats. file: " + solution.source_path + "\n\n";
    text += "key: " + key_arguments(solution.key) + "\n";
    text += "score: " + std::to_string(solution.key.score) + " (real text of this length: about " +
            std::to_string(solution.expected_score) + ")\n";
    text += "status: " + solve_status_text(solution.status, solution.min_verdict_letters) + "\n\n";
    text += "plaintext:\n" + group_letters(decipher_key(solution.key, ciphertext));
    return text;
}

bool write_solution(const std::string& path, const Solution& solution, const Ciphertext& ciphertext) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    const std::string text = solution_text(solution, ciphertext);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // because buffered text may fail only when flushed.
    return std::fclose(file) == 0 && written;
}

}  // namespace purple
