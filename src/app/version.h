// The line every program's --version prints.
#pragma once

#include <string>

namespace purple {

// "PROGRAM VERSION\n", the version the build was made from (CMake's project version).
std::string version_line(const char* program);

}  // namespace purple
