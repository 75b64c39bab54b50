// Opening of the files the tool only reads (cipher file, statistics source).
#pragma once

#include <cstdio>

namespace purple {

// The ASCII letters A-Z and a-z; bytes 128-255 are never letters.
inline bool is_ascii_letter(int byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// The most bytes read of an input, so that a stream that never ends (/dev/zero) or a huge file
// without letters ends at once: purple-climb stops there as at the end of the file,
// purple-solve refuses the input. Both lie far beyond any real message or sample.
constexpr long MAX_CIPHER_FILE_BYTES = 16L << 20;
constexpr long MAX_SOURCE_FILE_BYTES = 64L << 20;

// Opens a file for reading only. Returns nullptr when it is missing, unreadable
// or a directory, so that every such case reads as "cannot open".
std::FILE* open_input_file(const char* path);

}  // namespace purple
