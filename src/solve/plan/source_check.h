// What purple-solve asks of its statistics source before it searches: enough letters to weigh
// letter groups, and letters that follow one another as a language's do. With fewer letters
// nearly every trigram weighs nothing; with letters in no order of a language (random letters,
// the letters of random bytes, shuffled text) every trigram weighs about alike. Either way
// every key scores alike, and a search would run for minutes and prove nothing, or call
// chance a key.
#pragma once

#include "engine/reporter.h"
#include "stats/source_text.h"

namespace purple {

// Fewest letters a statistics source must hold for purple-solve.
constexpr int MIN_SOURCE_LETTERS = 5000;

// How far the source's neighbouring letters are from independent ones: the mutual information
// of each letter and the next, in nats, less its expected excess for a sample of this size
// (about 0 for letters in no order at any size). 0 for fewer than 3 letters.
double letter_pair_information(const SourceText& source);

// The least letter_pair_information of a source that reads as a language: text in seven
// languages gives 0.38 to 0.65, letters in no order under 0.02 (docs/tuning.md, "Statistics
// sample").
constexpr double MIN_SOURCE_PAIR_INFORMATION = 0.15;

// False, after one console line saying why, when reading the source stopped at
// MAX_SOURCE_FILE_BYTES bytes short of its letters, when it holds fewer than
// MIN_SOURCE_LETTERS letters or its letters do not follow one another as a language's
// (letter_pair_information below MIN_SOURCE_PAIR_INFORMATION).
bool source_fit_for_solving(const char* source_path, const SourceText& source, const Reporter& reporter);

// Up to MAX_MODEL_LETTERS letters of the source for the sixes stage's letter models: a copy of
// `source` when that already holds all of them, or when the file cannot be read again.
void read_model_source(const char* source_path, const SourceText& source, SourceText& model_source);

}  // namespace purple
