/*
 * Holds the checks behind the option table: it takes an option's value from the arguments and
 * reads whole numbers and durations within limits. take_option_value calls read_whole_number or
 * read_duration according to the option's kind and words the error message.
 */
#include "app/option_table.h"

#include <cerrno>
#include <cstdlib>

namespace purple {

bool read_whole_number(const char* text, int low, int high, int& value) {
    // strtol would accept leading blanks and a sign, so they are refused first.
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // errno catches numbers too large for long, and the end pointer catches trailing characters.
    if (errno != 0 || *end != '\0' || number < low || number > high) return false;
    value = static_cast<int>(number);
    return true;
}

bool read_duration(const char* text, int low, int high, int& seconds) {
    if (read_whole_number(text, low, high, seconds)) return true;
    constexpr struct {
        char unit;
        long seconds;
    } UNITS[] = {{'h', 3600}, {'m', 60}, {'s', 1}};
    long total = 0;
    int unit = 0;  // units before this one are used up
    const char* p = text;
    while (*p != '\0') {
        long number = 0;
        const char* digits = p;
        while (*p >= '0' && *p <= '9' && number <= high) number = number * 10 + (*p++ - '0');
        if (p == digits || number > high) return false;
        while (unit < 3 && UNITS[unit].unit != *p) ++unit;
        if (unit == 3) return false;
        // Using up the unit forces the order and forbids repeats: "1h30m" gives 3600 + 1800 =
        // 5400, while "30m1h" finds no h left.
        total += number * UNITS[unit++].seconds;
        if (total > high) return false;
        ++p;
    }
    if (p == text || total < low) return false;
    seconds = static_cast<int>(total);
    return true;
}

bool take_option_value(const OptionRule& rule, bool& given, int argc, const char* const* argv, int& k,
                       const char*& value, int& number, std::string& error) {
    const std::string name = rule.name;
    // Returns before the repeat test, so a flag may come twice.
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
    if (rule.kind == OptionKind::seconds && !read_duration(value, rule.low, rule.high, number)) {
        error = name + " takes a duration such as 90s, 15m or 1h30m (at most " + std::to_string(rule.high / 3600) +
                " hours), not " + value;
        return false;
    }
    return true;
}

}  // namespace purple
