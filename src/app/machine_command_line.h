// The command line of purple-machine: enciphers or deciphers a text under a full key.
#pragma once

#include <cstdio>

namespace purple {

// Reads the options, the key and the text (a file, or standard input), writes the result
// to `out`. A bad command line, key or file gives one line on `err` and status 1.
int run_machine_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace purple
