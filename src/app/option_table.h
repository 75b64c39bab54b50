// Command-line options read from a table: one entry an option, naming the field its value
// goes to. The checks every option shares (a value given, not given twice, a number in its
// range) live here once; what a program does with other arguments stays its own.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace purple {

enum class OptionKind {
    help,    // -h, --help: reading stops, the program shows its help
    version, // --version: reading stops, the program shows its version
    flag,    // no value; sets a bool; harmless when repeated
    text,    // the next argument, as it is; neither missing nor empty
    number,  // the next argument, a whole decimal number from low to high
    seconds, // the next argument, a duration ("90", "90s", "15m", "2h", "1h30m"), low to high seconds
};

// What every entry has, whatever record it fills.
struct OptionRule {
    const char* name;
    OptionKind kind;
    int low = 0;
    int high = 0;
    int fallback = 0;  // a number option's value when it is not given
};

// One option of a program's table: its rule and the field of `Target` it fills (the one of
// its kind; the others stay null).
template <typename Target>
struct OptionEntry {
    OptionRule rule;
    bool Target::*flag = nullptr;
    std::string Target::*text = nullptr;
    int Target::*number = nullptr;
};

template <typename Target>
constexpr OptionEntry<Target> help_option(const char* name) {
    return {{name, OptionKind::help}};
}

template <typename Target>
constexpr OptionEntry<Target> version_option(const char* name) {
    return {{name, OptionKind::version}};
}

template <typename Target>
constexpr OptionEntry<Target> flag_option(const char* name, bool Target::*field) {
    return {{name, OptionKind::flag}, field};
}

template <typename Target>
constexpr OptionEntry<Target> text_option(const char* name, std::string Target::*field) {
    return {{name, OptionKind::text}, nullptr, field};
}

template <typename Target>
constexpr OptionEntry<Target> number_option(const char* name, int Target::*field, int low, int high, int fallback) {
    return {{name, OptionKind::number, low, high, fallback}, nullptr, nullptr, field};
}

// A duration, stored in seconds; 0 when not given.
template <typename Target>
constexpr OptionEntry<Target> seconds_option(const char* name, int Target::*field, int low, int high) {
    return {{name, OptionKind::seconds, low, high, 0}, nullptr, nullptr, field};
}

constexpr int MAX_TABLE_OPTIONS = 24;

// Which of a table's options the arguments so far have given, by their place in the table.
struct OptionsGiven {
    bool given[MAX_TABLE_OPTIONS] = {};
};

enum class OptionRead {
    stored,  // a table option (and its value), now in the target
    help,    // a help option
    version, // a version option
    other,   // not in the table: an operand or an unknown option, for the caller
    failed,  // a table option refused; the message is in `error`
};

// Takes the value of the option `rule` found at argv[k] and steps k onto it; `given` is
// whether the option came before, and is set. False with a one-line message in `error` when
// the option is given twice, its value is missing or empty, or a number is not a whole number
// in its range. A flag takes no value and may come again.
bool take_option_value(const OptionRule& rule, bool& given, int argc, const char* const* argv, int& k,
                       const char*& value, int& number, std::string& error);

// A whole decimal number from low to high and nothing else ("+1", " 1", "1x" are not).
bool read_whole_number(const char* text, int low, int high, int& value);

// A duration from low to high seconds: a whole number of seconds ("90"), or whole numbers of
// hours, minutes and seconds in that order, each with its unit ("90s", "15m", "1h30m").
bool read_duration(const char* text, int low, int high, int& seconds);

// The place of `argument` in the table, or -1.
template <typename Target, std::size_t N>
int find_option(const OptionEntry<Target> (&table)[N], const char* argument) {
    static_assert(N <= MAX_TABLE_OPTIONS);
    for (std::size_t i = 0; i < N; ++i)
        if (std::strcmp(table[i].rule.name, argument) == 0) return static_cast<int>(i);
    return -1;
}

// Whether the table option named `name` has been given.
template <typename Target, std::size_t N>
bool option_given(const OptionEntry<Target> (&table)[N], const OptionsGiven& given, const char* name) {
    const int index = find_option(table, name);
    return index >= 0 && given.given[index];
}

// Puts every option of the table at its value when not given: numbers at their fallback,
// texts empty, flags off.
template <typename Target, std::size_t N>
void set_option_defaults(const OptionEntry<Target> (&table)[N], Target& target) {
    for (const OptionEntry<Target>& entry : table) {
        if (entry.flag) target.*entry.flag = false;
        if (entry.text) (target.*entry.text).clear();
        if (entry.number) target.*entry.number = entry.rule.fallback;
    }
}

// Reads argv[k] against the table: a table option and its value go to `target` (k steps
// past the value), anything else is the caller's.
template <typename Target, std::size_t N>
OptionRead read_option(const OptionEntry<Target> (&table)[N], int argc, const char* const* argv, int& k, Target& target,
                       OptionsGiven& given, std::string& error) {
    const int index = find_option(table, argv[k]);
    if (index < 0) return OptionRead::other;
    const OptionEntry<Target>& entry = table[index];
    if (entry.rule.kind == OptionKind::help) return OptionRead::help;
    if (entry.rule.kind == OptionKind::version) return OptionRead::version;
    const char* value = nullptr;
    int number = 0;
    if (!take_option_value(entry.rule, given.given[index], argc, argv, k, value, number, error))
        return OptionRead::failed;
    if (entry.flag) target.*entry.flag = true;
    if (entry.text) target.*entry.text = value;
    if (entry.number) target.*entry.number = number;
    return OptionRead::stored;
}

}  // namespace purple
