// Opening of the files the tool only reads (cipher file, statistics source).
#pragma once

#include <cstdio>

namespace purple {

// The ASCII letters A-Z and a-z; bytes 128-255 are never letters.
inline bool is_ascii_letter(int byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Opens a file for reading only. Returns nullptr when it is missing, unreadable
// or a directory, so that every such case reads as "cannot open".
std::FILE* open_input_file(const char* path);

}  // namespace purple
