// Bigram and trigram weight tables built from the letters of a plaintext sample, the statistics
// file that lists them, and scoring of trial plaintexts.
#pragma once

#include <cstdint>
#include <vector>

#include "stats/source_text.h"

namespace purple {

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

// The table of the sample's letters. Groups starting at 0..n-3 (bigrams) or 0..n-4 (trigrams)
// are counted: the last group is not.
void build_ngram_table(const SourceText& source, NgramForm form, NgramTable& table);

// Writes one "%s  %4.2lf" line per nonzero weight, in index order, whole or not at all: under a
// temporary name in the same folder, then renamed. Returns the number of lines, or -1 when the
// file cannot be written (an older file of that name is then left as it was).
int write_statistics_file(const NgramTable& table, const char* statistics_path);

// "bigram" / "trigram", and the statistics file a build of this form writes.
const char* form_name(NgramForm form);
const char* statistics_file_name(NgramForm form);

// Sum of weights / 100. Bigrams: pairs starting at 0..n-3 (the last pair is not scored);
// trigrams: every triple. Every code must be 'A'..'Z'.
std::int32_t score_bigrams(const std::uint8_t* text, std::int32_t n, const NgramTable& table);
std::int32_t score_trigrams(const std::int32_t* text, std::int32_t n, const NgramTable& table);

// Trigram score per letter group of the sample itself: the yardstick for real text. Negative
// when the sample has fewer than three letters.
double text_score_per_group(const SourceText& source, const NgramTable& trigrams);

}  // namespace purple
