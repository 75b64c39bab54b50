#include "app/option_table.h"

#include <cerrno>
#include <cstdlib>

namespace purple {

bool read_whole_number(const char* text, int low, int high, int& value) {
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || number < low || number > high) return false;
    value = static_cast<int>(number);
    return true;
}

bool take_option_value(const OptionRule& rule, bool& given, int argc, const char* const* argv, int& k,
                       const char*& value, int& number, std::string& error) {
    const std::string name = rule.name;
    if (rule.kind == OptionKind::flag || rule.kind == OptionKind::help) {
        given = true;
        return true;
    }
    if (given) {
        error = name + " is given twice";
        return false;
    }
    if (k + 1 >= argc || argv[k + 1][0] == '\0') {
        error = name + " needs a value";
        return false;
    }
    value = argv[++k];
    given = true;
    if (rule.kind == OptionKind::number && !read_whole_number(value, rule.low, rule.high, number)) {
        error = name + " takes a whole number from " + std::to_string(rule.low) + " to " + std::to_string(rule.high) +
                ", not " + value;
        return false;
    }
    return true;
}

}  // namespace purple
