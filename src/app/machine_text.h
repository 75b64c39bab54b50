// The text side of purple-machine: letters in, groups of letters out.
#pragma once

#include <cstdio>
#include <string>

namespace purple {

constexpr int GROUP_LETTERS = 5;
constexpr int GROUPS_PER_LINE = 10;

// Every letter of the stream, uppercased, in order; everything else is dropped, except
// that a hyphen reads as 'A' when `hyphen_as_a` (as the intake reads ciphertext).
std::string read_letters(std::FILE* stream, bool hyphen_as_a);

// Groups of five letters, ten groups to a line, or with `one_line` all letters on one line.
// Every line ends with '\n'; no letters give no lines.
std::string format_letters(const std::string& letters, bool one_line);

}  // namespace purple
