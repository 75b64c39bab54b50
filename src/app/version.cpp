/*
 * Joins a program's name and PURPLE_VERSION into one newline-terminated line.
 */
#include "app/version.h"

namespace purple {

std::string version_line(const char* program) {
    return std::string(program) + " " + PURPLE_VERSION + "\n";
}

}  // namespace purple
