// The command line of purple-solve.
#pragma once

#include <string>

#include "solve/message/solve_run.h"

namespace purple {

struct SolveOptions {
    SolveSettings settings;
    bool help = false;
    bool version = false;
};

// Reads the arguments; false with a one-line message in `error` for an unknown option, a
// missing or bad value, an option given twice or a missing -i or -d.
bool parse_solve_options(int argc, const char* const* argv, SolveOptions& options, std::string& error);

// The text of --help.
const char* solve_help_text();

}  // namespace purple
