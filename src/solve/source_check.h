// What purple-solve asks of its statistics source before it searches: enough letters to weigh
// letter groups. With fewer, nearly every trigram weighs nothing and every key scores alike,
// so a search would run for minutes and prove nothing.
#pragma once

#include <cstdio>

namespace purple {

// Fewest letters a statistics source must hold for purple-solve.
constexpr int MIN_SOURCE_LETTERS = 5000;

// Letters in the source (as read for the statistics, at most MAX_SOURCE_LETTERS); -1 when it
// cannot be read.
int count_source_letters(const char* source_path);

// False, after one console line saying why, when the source can be read but holds fewer than
// MIN_SOURCE_LETTERS letters. An unreadable source passes: the statistics build reports it.
bool source_fit_for_solving(const char* source_path, std::FILE* console);

}  // namespace purple
