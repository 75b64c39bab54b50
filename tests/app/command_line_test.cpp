#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace purple;

namespace {

RunOptions parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "purple-climb");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    RunOptions options;
    EXPECT_TRUE(parse_options(static_cast<int>(argv.size()), argv.data(), options));
    return options;
}

TEST(ReadDecimalTest, LikeFormattedInput) {
    struct Case {
        const char* text;
        bool read;
        std::int32_t value;
    };
    const Case cases[] = {
        {"24", true, 24},   {"  -4", true, -4},     {"+7x", true, 7},
        {"x", false, 0},    {"", false, 0},         {"- 3", false, 0},
        {"99999999999", true, INT32_MAX}, {"-99999999999999999999999", true, INT32_MIN},
    };
    for (const Case& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(read_decimal(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ParseOptionsTest, ValuesAreExaminedAsNamesAtTheNextPosition) {
    const RunOptions options = parse({"-i", "-d", "src.txt"});
    EXPECT_STREQ(options.cipher_path, "-d");
    EXPECT_STREQ(options.source_path, "src.txt");
    EXPECT_TRUE(options.source_given);
}

TEST(ParseOptionsTest, LastArgumentIsNeverAName) {
    const RunOptions options = parse({"-d", "src.txt", "-i", "c.txt", "-m"});
    EXPECT_TRUE(options.sixes_attack);
    EXPECT_STREQ(options.cipher_path, "c.txt");
}

TEST(ParseOptionsTest, LastOccurrenceWinsAndUnknownsAreSkipped) {
    const RunOptions options = parse({"-i", "a.txt", "-x", "-I", "b", "--i", "c", "-i", "d.txt", "-s", "x", "-t", "30"});
    EXPECT_STREQ(options.cipher_path, "d.txt");
    EXPECT_EQ(options.sixes_position, 1);  // "x" is no number: the default stays
    EXPECT_EQ(options.twenties_position, 30);  // clamped later
    EXPECT_FALSE(options.source_given);
}

TEST(ParseOptionsTest, RefusesValuesThatDoNotFit) {
    const std::string long_value(MAX_OPTION_TEXT, 'x');
    const std::string fitting_value(MAX_OPTION_TEXT - 1, 'x');
    const char* too_long[] = {"purple-climb", "-i", long_value.c_str()};
    const char* fitting[] = {"purple-climb", "-i", fitting_value.c_str()};
    RunOptions options;
    EXPECT_FALSE(parse_options(3, too_long, options));
    EXPECT_TRUE(parse_options(3, fitting, options));
    EXPECT_EQ(std::string(options.cipher_path), fitting_value);
}

TEST(DeriveReportNameTest, CutAtFirstDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"msg.txt", "msg_6.txt"}, {"msg", "msg_6.txt"},           {"a.b.c", "a_6.txt"},
        {"dir.old/msg.txt", "dir_6.txt"}, {"../msg.txt", "_6.txt"}, {"", "_6.txt"},
    };
    for (const auto& [cipher, report] : cases) {
        RunOptions options;
        std::strcpy(options.cipher_path, cipher);
        ASSERT_TRUE(derive_report_name(options));
        EXPECT_STREQ(options.report_path, report) << cipher;
    }
    RunOptions twenties;
    std::strcpy(twenties.cipher_path, "msg.txt");
    twenties.sixes_attack = false;
    derive_report_name(twenties);
    EXPECT_STREQ(twenties.report_path, "msg_20.txt");
}

TEST(DeriveReportNameTest, GivenNameIsKeptAndOverlongNameRefused) {
    RunOptions given;
    std::strcpy(given.cipher_path, "msg.txt");
    std::strcpy(given.report_path, "out.log");
    ASSERT_TRUE(derive_report_name(given));
    EXPECT_STREQ(given.report_path, "out.log");

    RunOptions overlong;
    std::memset(overlong.cipher_path, 'x', MAX_OPTION_TEXT - 3);
    EXPECT_FALSE(derive_report_name(overlong));
}

TEST(ValidateMotionTest, ThreeDifferentSwitchDigits) {
    const std::pair<const char*, bool> cases[] = {
        {"123", true}, {"312", true}, {"123x", true}, {"12", false}, {"112", false},
        {"124", false}, {"120", false}, {"", false},
    };
    for (const auto& [text, valid] : cases) {
        Motion motion;
        EXPECT_EQ(validate_motion(text, motion), valid) << text;
    }
    Motion motion;
    validate_motion("312", motion);
    EXPECT_EQ(motion.fast, 2);
    EXPECT_EQ(motion.medium, 0);
    EXPECT_EQ(motion.slow, 1);
}

TEST(ValidateSixesLettersTest, SixDifferentLettersCaseIgnored) {
    const std::pair<const char*, bool> cases[] = {
        {"ABCDEF", true}, {"abcdef", true}, {"ABCDEFG", true}, {"abcdeA", false},
        {"ABCDE", false}, {"ABC1EF", false}, {"", false},
    };
    for (const auto& [text, valid] : cases) {
        char buffer[MAX_OPTION_TEXT] = {};
        std::strcpy(buffer, text);
        EXPECT_EQ(validate_sixes_letters(buffer), valid) << text;
    }
    char converted[MAX_OPTION_TEXT] = "abcdefg";
    validate_sixes_letters(converted);
    EXPECT_STREQ(converted, "ABCDEFg");  // the seventh character is not touched
}

}  // namespace
