// The solution as JSON, for scripts that run many solves.
#pragma once

#include <string>

#include "solve/outcome/solution.h"

namespace purple {

// One object: the files, the key's parts (and its purple-machine options), the score, the
// real-text score, the status, the letter counts and the plaintext.
std::string solution_json(const Solution& solution);

// A JSON string literal: quotes, backslashes and control characters escaped.
std::string json_string(const std::string& text);

// Writes the file whole or not at all (replace_file_whole): false, the old file as it was, when it cannot.
bool write_solution_json(const std::string& path, const Solution& solution);

}  // namespace purple
