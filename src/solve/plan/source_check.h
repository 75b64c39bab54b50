// What purple-solve asks of its statistics source before it searches: enough letters to weigh
// letter groups. With fewer, nearly every trigram weighs nothing and every key scores alike,
// so a search would run for minutes and prove nothing.
#pragma once

#include "engine/reporter.h"
#include "stats/source_text.h"

namespace purple {

// Fewest letters a statistics source must hold for purple-solve.
constexpr int MIN_SOURCE_LETTERS = 5000;

// False, after one console line saying why, when the source holds fewer than
// MIN_SOURCE_LETTERS letters.
bool source_fit_for_solving(const char* source_path, const SourceText& source, const Reporter& reporter);

// Up to MAX_MODEL_LETTERS letters of the source for the sixes stage's letter models: a copy of
// `source` when that already holds all of them, or when the file cannot be read again.
void read_model_source(const char* source_path, const SourceText& source, SourceText& model_source);

}  // namespace purple
