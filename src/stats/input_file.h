// Opening of the files the tool only reads (cipher file, statistics source).
#pragma once

#include <cstdio>

// Opens a file for reading only. Returns nullptr when it is missing, unreadable
// or a directory, so that every such case reads as "cannot open".
std::FILE* open_input_file(const char* path);
