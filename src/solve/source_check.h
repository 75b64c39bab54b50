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

}  // namespace purple
