// The letters of a plaintext sample, read once and kept in memory for every table built from it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace purple {

constexpr int MAX_SOURCE_LETTERS = 50000;
// The letter models that judge guesses of the sixes letters are probabilities, which a longer
// sample only sharpens; they read this much of it.
constexpr int MAX_MODEL_LETTERS = 4000000;

// Uppercase letter codes 'A'..'Z' in file order.
struct SourceText {
    std::vector<std::uint8_t> letters;
    bool cut = false;  // reading stopped at MAX_SOURCE_FILE_BYTES bytes, short of the letters asked for
};

enum class SourceRead { ok, cannot_open, no_memory };

// Reads at most `max_letters` ASCII letters, uppercased, from an open stream into `letters`,
// and at most MAX_SOURCE_FILE_BYTES bytes (`cut`, when given, says whether that ended it);
// returns how many letters.
int read_source_letters(std::FILE* source, std::uint8_t* letters, int max_letters = MAX_SOURCE_LETTERS,
                        bool* cut = nullptr);

// Reads at most `max_letters` letters of the file (opened read-only; a folder counts as
// missing), and at most MAX_SOURCE_FILE_BYTES bytes (source.cut).
SourceRead read_source_text(const char* path, int max_letters, SourceText& source);

}  // namespace purple
