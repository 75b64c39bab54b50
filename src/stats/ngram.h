// Bigram and trigram weight tables built from a plaintext sample, and scoring of trial plaintexts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace purple {

constexpr int MAX_SOURCE_LETTERS = 50000;
constexpr int BIGRAM_ENTRIES = 26 * 26;
constexpr int TRIGRAM_ENTRIES = 26 * 26 * 26;

enum class NgramForm { bigram, trigram };

// Weights of letter groups, indexed 26*(x-'A')+(y-'A') for bigrams and
// 676*(x-'A')+26*(y-'A')+(z-'A') for trigrams. Sized once by the build.
struct NgramTable {
    NgramForm form = NgramForm::bigram;
    std::vector<std::int32_t> weights;
};

// Weight of a group counted `count` times: 0 for none, else floor(100 * (log2(count) + 1)).
std::int32_t weight_for_count(std::int64_t count);

// Reads at most MAX_SOURCE_LETTERS ASCII letters, uppercased, from an open stream; returns how many.
int read_source_letters(std::FILE* source, std::uint8_t* letters);

// Builds the table from the source file, writes "bicount.TXT" / "tricount.TXT" in the
// working directory and prints progress to `console`. On failure it prints one line
// and returns false; the caller ends the run with status 1.
bool build_bigram_table(const char* source_path, NgramTable& table, std::FILE* console);
bool build_trigram_table(const char* source_path, NgramTable& table, std::FILE* console);

// The same build with the statistics file written to `statistics_path`.
bool build_ngram_table(const char* source_path, NgramForm form, const char* statistics_path, NgramTable& table,
                       std::FILE* console);

// Sum of weights / 100. Bigrams: pairs starting at 0..n-3 (the last pair is not scored);
// trigrams: every triple. Every code must be 'A'..'Z'.
std::int32_t score_bigrams(const std::uint8_t* text, std::int32_t n, const NgramTable& table);
std::int32_t score_trigrams(const std::int32_t* text, std::int32_t n, const NgramTable& table);

// Name of the statistics file that a build of this form writes.
const char* statistics_file_name(NgramForm form);

}  // namespace purple
