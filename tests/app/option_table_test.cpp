// The shared option-table reader on a table of its own: what it stores, what it leaves to
// the caller and how it refuses.
#include "app/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace purple;

namespace {

struct Record {
    std::string name = "stale";
    int count = -5;
    bool flag = true;
};

constexpr OptionEntry<Record> TABLE[] = {
    text_option("--name", &Record::name),
    number_option("--count", &Record::count, 1, 10, 4),
    flag_option("--flag", &Record::flag),
    help_option<Record>("--help"),
};

// How a whole argument list reads, scanned as the programs scan it.
struct Outcome {
    std::string stop;  // "" when every argument was read; else "help", "other ARG" or the error
    Record record;
    OptionsGiven given;
};

Outcome read_all(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "program");
    const int argc = static_cast<int>(arguments.size());
    Outcome outcome;
    set_option_defaults(TABLE, outcome.record);
    for (int k = 1; k < argc; ++k) {
        std::string error;
        const int at = k;
        const OptionRead read = read_option(TABLE, argc, arguments.data(), k, outcome.record, outcome.given, error);
        if (read == OptionRead::stored) continue;
        if (read != OptionRead::failed) {
            EXPECT_EQ(k, at) << "only an option with a value steps past it";
        }
        outcome.stop = read == OptionRead::help    ? std::string("help")
                       : read == OptionRead::other ? std::string("other ") + arguments[k]
                                                   : error;
        break;
    }
    return outcome;
}

struct RefusedCase {
    std::vector<const char*> arguments;
    const char* stop;
};

TEST(OptionTableTest, StopsAtWhatItCannotRead) {
    const RefusedCase cases[] = {
        // Unknown options and operands are the caller's, wherever they stand.
        {{"--nope"}, "other --nope"},
        {{"--name", "a", "file.txt", "--count", "3"}, "other file.txt"},
        {{"--Name", "a"}, "other --Name"},
        {{"--name=a"}, "other --name=a"},
        // A value missing, empty, or given twice (twice is the message when both are true).
        {{"--name"}, "--name needs a value"},
        {{"--count", ""}, "--count needs a value"},
        {{"--name", "a", "--name", "b"}, "--name is given twice"},
        {{"--count", "2", "--count"}, "--count is given twice"},
        {{"--count", "2x", "--count", "2"}, "--count takes a whole number from 1 to 10, not 2x"},
        // Numbers: whole, decimal, in range, nothing around them.
        {{"--count", "0"}, "--count takes a whole number from 1 to 10, not 0"},
        {{"--count", "11"}, "--count takes a whole number from 1 to 10, not 11"},
        {{"--count", "-1"}, "--count takes a whole number from 1 to 10, not -1"},
        {{"--count", "+5"}, "--count takes a whole number from 1 to 10, not +5"},
        {{"--count", " 5"}, "--count takes a whole number from 1 to 10, not  5"},
        {{"--count", "5 "}, "--count takes a whole number from 1 to 10, not 5 "},
        {{"--count", "0x5"}, "--count takes a whole number from 1 to 10, not 0x5"},
        {{"--count", "4294967297"}, "--count takes a whole number from 1 to 10, not 4294967297"},
        {{"--count", "99999999999999999999"}, "--count takes a whole number from 1 to 10, not 99999999999999999999"},
        // Help stops the reading before anything after it.
        {{"--name", "a", "--help", "--nope"}, "help"},
    };
    for (const RefusedCase& c : cases) EXPECT_EQ(read_all(c.arguments).stop, c.stop) << c.stop;
}

TEST(OptionTableTest, StoresGoodValuesAndDefaultsTheRest) {
    const Outcome none = read_all({});
    EXPECT_EQ(none.stop, "");
    EXPECT_EQ(none.record.name, "");
    EXPECT_EQ(none.record.count, 4);
    EXPECT_FALSE(none.record.flag);
    for (const char* option : {"--name", "--count", "--flag"}) EXPECT_FALSE(option_given(TABLE, none.given, option));

    // Values are taken as they are, even when they look like options; flags may repeat.
    const Outcome all = read_all({"--flag", "--name", "--count", "--count", "010", "--flag"});
    EXPECT_EQ(all.stop, "");
    EXPECT_EQ(all.record.name, "--count");
    EXPECT_EQ(all.record.count, 10);
    EXPECT_TRUE(all.record.flag);
    for (const char* option : {"--name", "--count", "--flag"}) EXPECT_TRUE(option_given(TABLE, all.given, option));
    EXPECT_FALSE(option_given(TABLE, all.given, "--help"));
    EXPECT_FALSE(option_given(TABLE, all.given, "--nope"));

    for (const char* bound : {"1", "10"}) {
        const Outcome edge = read_all({"--count", bound});
        EXPECT_EQ(edge.stop, "");
        EXPECT_EQ(edge.record.count, std::stoi(bound));
        EXPECT_EQ(edge.record.name, "");
    }
}

TEST(OptionTableTest, DurationsInHoursMinutesAndSeconds) {
    struct Case {
        const char* text;
        int seconds;  // -1: refused
    };
    const Case cases[] = {{"90", 90},   {"90s", 90},    {"15m", 900},  {"2h", 7200},   {"1h30m", 5400},
                          {"1m30s", 90}, {"1h0m1s", 3601}, {"0", -1},   {"0s", -1},     {"", -1},
                          {"s", -1},    {"1h30", -1},   {"30s1m", -1}, {"1m1m", -1},   {"-5", -1},
                          {"5 m", -1},  {"1.5h", -1},   {"100h", 360000}, {"101h", -1}, {"99999999999999s", -1}};
    for (const Case& c : cases) {
        int seconds = -1;
        EXPECT_EQ(read_duration(c.text, 1, 360000, seconds), c.seconds >= 0) << c.text;
        EXPECT_EQ(seconds, c.seconds) << c.text;
    }
}

TEST(OptionTableTest, WholeNumbersOnly) {
    struct Case {
        const char* text;
        bool read;
    };
    const Case cases[] = {{"7", true}, {"007", true}, {"", false}, {"-0", false}, {"7.0", false}, {"٣", false}};
    for (const Case& c : cases) {
        int value = -1;
        EXPECT_EQ(read_whole_number(c.text, 0, 9, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? 7 : -1) << c.text;
    }
}

}  // namespace
