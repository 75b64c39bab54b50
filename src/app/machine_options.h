// The options of purple-machine and the key they give.
#pragma once

#include <string>

#include "app/machine_key.h"

namespace purple {

// Option values are never empty, so an empty one was not given.
struct MachineOptions {
    bool help = false;
    bool version = false;
    bool decipher = false;
    std::string direction;  // "encipher" or "decipher" once given
    std::string sixes;      // the key's parts as given
    std::string twenties;
    std::string positions;
    std::string motion;
    std::string report_path;  // --key-from
    bool one_line = false;
    std::string input_path;  // empty or "-": standard input
    bool input_given = false;
};

// Fills `options` from the arguments; false with a one-line message in `error` for an
// unknown option or command, a missing value, an option given twice or a second input file.
bool parse_machine_options(int argc, const char* const* argv, MachineOptions& options, std::string& error);

// The key from the four key options or from the report of --key-from, never a mix of both.
bool build_machine_key(const MachineOptions& options, MachineKey& key, std::string& error);

// The text of --help.
const char* machine_help_text();

}  // namespace purple
