// purple-machine through the built program: key options, text in and out, reports, messages.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "support/program_run.h"

using namespace purple;

namespace {

using Arguments = std::vector<std::string>;

// The key of the bundled example, as recorded in examples/README.md.
const Arguments EXAMPLE_KEY = {"--sixes",     "UGALEJ",   "--twenties", "VRSXQKYNTMZCWHDFOBIP",
                               "--positions", "13,1,1,1", "--motion",   "132"};
// Sixes ABCDEF, twenties GHIJKLMNOPQRSTUVWXYZ, switch 1 fast, 2 medium, 3 slow.
const Arguments PLAIN_ORDER_KEY = {"--sixes", "ABCDEF", "--twenties", "GHIJKLMNOPQRSTUVWXYZ", "--motion", "123"};

// The first list is taken by value, so the shared key constants are never changed. The order is
// kept, which puts the command word in front of the key options. PLAIN_ORDER_KEY has no
// --positions, so its users add their own here; a second --positions would be refused as given
// twice.
Arguments joined(Arguments first, const Arguments& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Reduces a text to what a decipherment can give back: "It's 5" becomes "ITS". The casts to
// unsigned char are needed because isalpha and toupper are undefined for negative char values.
std::string letters_only_uppercase(const std::string& text) {
    std::string letters;
    for (const char c : text)
        if (std::isalpha(static_cast<unsigned char>(c))) letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return letters;
}

TEST(BundledExample, DeciphersToTheMessageLetters) {
    ScratchFolder folder;
    // No input file is named, so the text comes from the last argument, which is connected to
    // standard input. The false keeps standard error out of the captured output.
    const ProgramResult run = run_machine(joined({"decipher", "--plain"}, EXAMPLE_KEY), folder.path, false,
        example_path("message_cipher.txt"));
    EXPECT_EQ(run.status, 0);
    // The spaces and punctuation of the message cannot come back from the cipher, so only its
    // letters are compared. --plain writes them ungrouped, with one newline at the end.
    EXPECT_EQ(run.output, letters_only_uppercase(read_file(example_path("message.txt"))) + "\n");
}

// The opposite direction, with the message named as a file argument. Without --plain the
// comparison also covers the spacing and line breaks of the stored cipher file.
TEST(BundledExample, EncipheringTheMessageGivesTheCipherFile) {
    ScratchFolder folder;
    const ProgramResult run = run_machine(joined({"encipher", example_path("message.txt").string()}, EXAMPLE_KEY),
                                          folder.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, read_file(example_path("message_cipher.txt")));
}

// One run with the text on standard input.
struct TextCase {
    // Serves as the test's name suffix too, so it must be unique in its table and made of letters
    // and digits; GoogleTest rejects duplicate names and other punctuation.
    const char* name;
    Arguments arguments;
    const char* input;
    const char* output;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class TextTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextTest, WritesTheResult) {
    const TextCase& c = GetParam();
    ScratchFolder folder;
    write_file(folder / "input.txt", c.input);
    // The arguments do not mention input.txt: it is fed to standard input, which is read when no
    // file is named or when the name is "-".
    const ProgramResult run = run_machine(c.arguments, folder.path, false, folder / "input.txt");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, c.output);
}

// Several cases share one result to show that their inputs mean the same. "A-A 1 A.-a" holds four
// letters and two hyphens; read as A, the hyphens make it AAAAAA, which gives BFADC B as in
// SixesPath. When enciphering, hyphens are dropped instead, so "B-F ADC.B" is BFADCB and returns
// AAAAA A. EncipherIsTheInverse feeds the output of MediumAndSlowStep back from the same
// positions. A text without letters gives no output at all, not even a newline.
INSTANTIATE_TEST_SUITE_P(
    PurpleMachine, TextTest,
    testing::Values(
        // Positions are given 1-25 and used 0-24; the machine's own cases come out unchanged.
        TextCase{"SixesPath", joined({"decipher", "--positions", "1,1,1,1"}, PLAIN_ORDER_KEY), "AAAAAA", "BFADC B\n"},
        TextCase{"MediumAndSlowStep", joined({"decipher", "--positions", "21,4,25,10"}, PLAIN_ORDER_KEY), "GGGGGGGG",
                 "TLQMR YIH\n"},
        TextCase{"EncipherIsTheInverse", joined({"encipher", "--positions", "21,4,25,10"}, PLAIN_ORDER_KEY),
                 "TLQMRYIH", "GGGGG GGG\n"},
        TextCase{"LowercaseKeyAndText", {"decipher", "--sixes", "abcdef", "--twenties", "ghijklmnopqrstuvwxyz",
                                         "--positions", "01,1,1,1", "--motion", "123"},
                 "aaa\naaa\n", "BFADC B\n"},
        TextCase{"DecipherReadsHyphenAsA", joined({"decipher", "--positions", "1,1,1,1"}, PLAIN_ORDER_KEY),
                 "A-A 1 A.-a", "BFADC B\n"},
        TextCase{"EncipherDropsHyphens", joined({"encipher", "--positions", "1,1,1,1"}, PLAIN_ORDER_KEY),
                 "B-F ADC.B", "AAAAA A\n"},
        TextCase{"PlainGivesOneLine", joined({"decipher", "--plain", "--positions", "1,1,1,1"}, PLAIN_ORDER_KEY),
                 "AAAAAA", "BFADCB\n"},
        TextCase{"DashReadsStandardInput", joined({"decipher", "--positions", "1,1,1,1", "-"}, PLAIN_ORDER_KEY),
                 "AAAAAA", "BFADC B\n"},
        TextCase{"NoLettersNoOutput", joined({"decipher", "--positions", "1,1,1,1"}, PLAIN_ORDER_KEY), "12 ., ;\n",
                 ""}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The 53 letters fill one line of ten groups, 10 x 5 = 50, and leave three for a second line. That
// covers the line break and a short last group in one text.
TEST(PurpleMachineOutput, GroupsOfFiveTenGroupsToALine) {
    const std::string plain = "THEQUICKBROWNFOXJUMPSOVERTHELAZYDOGANDRUNSAWAYQUICKLY";  // 53 letters
    ScratchFolder folder;
    write_file(folder / "plain.txt", plain);
    const ProgramResult cipher =
        run_machine(joined({"encipher", "--plain", "plain.txt"}, EXAMPLE_KEY), folder.path);
    // Stops here on failure, since the rest would only decipher an error's leftovers.
    ASSERT_EQ(cipher.status, 0);
    write_file(folder / "cipher.txt", cipher.output);

    const ProgramResult back =
        run_machine(joined({"decipher", "cipher.txt"}, EXAMPLE_KEY), folder.path);
    // The cipher file ends in a newline, which is skipped as a non-letter. The groups are parted
    // by single spaces, with no space before the line break or after KLY.
    EXPECT_EQ(back.output, "THEQU ICKBR OWNFO XJUMP SOVER THELA ZYDOG ANDRU NSAWA YQUIC\nKLY\n");
}

// Each key part lands in its own place: letter order, each position, each motion role.
TEST(PurpleMachineKey, PartsReachTheMachineInOrder) {
    // Neither alphabetical nor symmetric, so a key whose letters were sorted or whose two sets
    // were swapped would give another text.
    const std::string alphabet = "QWERTYUIOPASDFGHJKLZXCVBNM";
    // 726 letters in all: 700 equal ones run past 25 x 25 = 625 steps, and the last 26 send each
    // letter of the alphabet through once.
    const std::string text = std::string(700, 'Q') + "ASDFGHJKLZXCVBNMQWERTYUIOP";
    MachineSettings settings;
    // The machine counts from 0 and the command line from 1, so 23,5,24,18 below corresponds to
    // 22, 4, 23 and 17 here. All four differ, so two positions put in each other's place would
    // show.
    settings.sixes_start = 22;
    settings.twenties_start[0] = 4;
    settings.twenties_start[1] = 23;
    settings.twenties_start[2] = 17;
    // The same shift applies to the motion: the digits 231 become 1, 2, 0, in the order fast,
    // medium, slow.
    settings.motion = Motion{1, 2, 0};  // switch 2 fast, switch 3 medium, switch 1 slow
    // Sized beforehand because decipher_text writes through a bare pointer and cannot make the
    // string grow.
    std::string expected(text.size(), ' ');
    // The expected text comes from the machine library itself. The test therefore checks how the
    // program reads and passes on the key, not whether the cipher is right; the fixed texts above
    // cover that.
    decipher_text(settings, reinterpret_cast<const std::uint8_t*>(alphabet.data()),
                  reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<int>(text.size()),
                  reinterpret_cast<std::uint8_t*>(expected.data()));

    ScratchFolder folder;
    write_file(folder / "cipher.txt", text);
    // The first 6 letters of the alphabet go to the sixes and the other 20 to the twenties, the
    // same split that decipher_text gets as one string of 26.
    const ProgramResult run = run_machine({"decipher", "--plain", "--sixes", alphabet.substr(0, 6), "--twenties",
                                           alphabet.substr(6), "--positions", "23,5,24,18", "--motion", "231",
                                           "cipher.txt"},
                                          folder.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expected + "\n");
}

// Deciphers one message twice, with the key read from a report and with the same key spelled out,
// and expects equal output. If an earlier record were taken, its different key would show in the
// text.
TEST(PurpleMachineKey, KeyFromReportUsesItsLastRecord) {
    const std::filesystem::path report = fixture_path("golden/twenties_right_key/msg_b_20.txt");
    ScratchFolder folder;
    std::filesystem::copy_file(fixture_path("golden/msg_b.txt"), folder / "msg_b.txt");
    // With true, standard error is merged into the output, so a notice printed in only one of the
    // two runs would also make them differ.
    const ProgramResult from_report = run_machine({"decipher", "--key-from", report.string(), "msg_b.txt"}, folder.path, true);
    // The report's last record: Score: 350 ... NERDSJ  AHCGWQIXKMBTZFOPVLUY, positions 10 25 19 18.
    const ProgramResult explicit_key = run_machine({"decipher", "--sixes", "NERDSJ", "--twenties", "AHCGWQIXKMBTZFOPVLUY", "--positions", "10,25,19,18",
         "--motion", "312", "msg_b.txt"},
        folder.path, true);
    // Both statuses are needed: two runs that failed with the same message would pass the
    // comparison of outputs.
    EXPECT_EQ(from_report.status, 0);
    EXPECT_EQ(explicit_key.status, 0);
    EXPECT_EQ(from_report.output, explicit_key.output);
}

TEST(PurpleMachineHelp, ExplainsTheUsageOnStandardOutput) {
    ScratchFolder folder;
    // --help is accepted after a command and with no key given, so it has to be handled before the
    // key is checked for missing parts.
    const ProgramResult run = run_machine({"decipher", "--help"}, folder.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("Usage: purple-machine encipher|decipher", 0), 0u);
    // Looks for each option's name only, so the help may be reworded freely. A new option has to
    // be added to this list to be covered.
    for (const char* option : {"--sixes", "--twenties", "--positions", "--motion", "--key-from", "--plain"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    const ProgramResult version = run_machine({"--version"}, folder.path);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("purple-machine ") + PURPLE_VERSION + "\n");
}

// A bad command line: nothing on standard output, one line on standard error, status 1.
// `report` (when not null) is written to report.txt first.
struct BadCase {
    // Becomes the test's name, so the rule for TextCase names applies here as well.
    const char* name;
    Arguments arguments;
    const char* message;
    // The default lets cases that need no report leave the field out. With null no report.txt
    // exists in the folder.
    const char* report = nullptr;
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadCommandTest : public testing::TestWithParam<BadCase> {};

// Runs the same command twice, because a single capture cannot tell which stream a message came
// from. The first run sees standard output alone and the second both streams together.
TEST_P(BadCommandTest, FailsWithOneLine) {
    const BadCase& c = GetParam();
    ScratchFolder folder;
    // The input is there and readable, so a case with a bad key fails for its key and not for a
    // missing file.
    write_file(folder / "text.txt", "ABC");
    // A directory is used as something that exists but cannot be read as a file, both as the input
    // and as the report.
    std::filesystem::create_directory(folder / "folder");
    if (c.report) write_file(folder / "report.txt", c.report);

    const ProgramResult quiet = run_machine(c.arguments, folder.path);
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.output, "");
    const ProgramResult merged = run_machine(c.arguments, folder.path, true);
    // Equality, not a search: a second line, a usage text or a missing program name in front would
    // fail.
    EXPECT_EQ(merged.output, std::string("purple-machine: ") + c.message + "\n");
}

// Builds a command that is complete, so a case spoils one part and leaves the others good. Because
// text.txt comes last as the input, joining "more.txt" to it makes a second input file.
Arguments decipher_with(const char* sixes, const char* twenties, const char* positions, const char* motion) {
    return {"decipher", "--sixes", sixes, "--twenties", twenties, "--positions", positions, "--motion", motion,
            "text.txt"};
}

// Together with TWENTIES it uses each of the 26 letters once. That keeps letter checks quiet in
// the cases about positions, motion or files.
constexpr const char* SIXES = "AEIOUY";
constexpr const char* TWENTIES = "BCDFGHJKLMNPQRSTVWXZ";
// Three lines, the last one empty, and no "Score:" line, so a report made of this alone has no
// record.
constexpr const char* REPORT_HEAD = "cipher file: msg.txt\nstats. file: source.txt\n\n";

INSTANTIATE_TEST_SUITE_P(
    PurpleMachine, BadCommandTest,
    testing::Values(
        // The command line.
        BadCase{"NoCommand", {}, "use encipher or decipher (see --help)"},
        BadCase{"UnknownCommand", {"decode", "text.txt"}, "unknown command 'decode': use encipher or decipher (see --help)"},
        BadCase{"UnknownOption", {"decipher", "--six", "AEIOUY"}, "unknown option '--six' (see --help)"},
        BadCase{"OptionWithoutValue", {"decipher", "--motion"}, "--motion needs a value"},
        BadCase{"OptionTwice", {"decipher", "--sixes", "AEIOUY", "--sixes", "AEIOUY"}, "--sixes is given twice"},
        BadCase{"EmptyOptionValue", {"decipher", "--key-from", ""}, "--key-from needs a value"},
        BadCase{"TwoInputFiles", joined(decipher_with(SIXES, TWENTIES, "1,1,1,1", "123"), {"more.txt"}),
                "more than one input file: 'text.txt' and 'more.txt'"},
        BadCase{"MissingKeyPart", {"decipher", "--sixes", "AEIOUY", "--twenties", TWENTIES, "--positions", "1,1,1,1"},
                "missing --motion (or give the whole key with --key-from REPORT)"},
        BadCase{"UnreadableInput", {"decipher", "--sixes", "AEIOUY", "--twenties", TWENTIES, "--positions", "1,1,1,1",
                                    "--motion", "123", "folder"},
                "cannot read input file 'folder'"},
        // The letters.
        BadCase{"FiveSixes", decipher_with("AEIOU", TWENTIES, "1,1,1,1", "123"), "sixes letters 'AEIOU': need 6 letters, got 5"},
        BadCase{"SevenSixes", decipher_with("AEIOUYB", TWENTIES, "1,1,1,1", "123"),
                "sixes letters 'AEIOUYB': need 6 letters, got 7"},
        BadCase{"SixesNotLetters", decipher_with("AEI0UY", TWENTIES, "1,1,1,1", "123"),
                "sixes letters 'AEI0UY': '0' is not a letter"},
        BadCase{"SixesRepeated", decipher_with("AEIOUa", TWENTIES, "1,1,1,1", "123"),
                "sixes letters 'AEIOUa': letter A appears twice"},
        BadCase{"NineteenTwenties", decipher_with(SIXES, "BCDFGHJKLMNPQRSTVWX", "1,1,1,1", "123"),
                "twenties letters 'BCDFGHJKLMNPQRSTVWX': need 20 letters, got 19"},
        BadCase{"TwentiesRepeated", decipher_with(SIXES, "BCDFGHJKLMNPQRSTVWXB", "1,1,1,1", "123"),
                "twenties letters 'BCDFGHJKLMNPQRSTVWXB': letter B appears twice"},
        BadCase{"LetterInBothSets", decipher_with(SIXES, "BCDFGHJKLMNPQRSTVWXy", "1,1,1,1", "123"),
                "letter Y is both a sixes and a twenties letter"},
        // The positions.
        BadCase{"ThreePositions", decipher_with(SIXES, TWENTIES, "9,1,24", "123"),
                "positions '9,1,24': need 4 positions (sixes, switch 1, switch 2, switch 3), got 3"},
        BadCase{"FivePositions", decipher_with(SIXES, TWENTIES, "9,1,24,6,", "123"),
                "positions '9,1,24,6,': need 4 positions (sixes, switch 1, switch 2, switch 3), got 5"},
        BadCase{"PositionZero", decipher_with(SIXES, TWENTIES, "9,0,24,6", "123"), "positions '9,0,24,6': 0 is outside 1-25"},
        BadCase{"Position26", decipher_with(SIXES, TWENTIES, "9,1,24,26", "123"), "positions '9,1,24,26': 26 is outside 1-25"},
        BadCase{"PositionHuge", decipher_with(SIXES, TWENTIES, "99999999999,1,1,1", "123"),
                "positions '99999999999,1,1,1': 99999999999 is outside 1-25"},
        BadCase{"PositionNegative", decipher_with(SIXES, TWENTIES, "-1,1,1,1", "123"),
                "positions '-1,1,1,1': -1 is outside 1-25"},
        BadCase{"PositionNotANumber", decipher_with(SIXES, TWENTIES, "9,1x,24,6", "123"),
                "positions '9,1x,24,6': '1x' is not a number"},
        BadCase{"PositionEmpty", decipher_with(SIXES, TWENTIES, "9,,24,6", "123"), "positions '9,,24,6': '' is not a number"},
        // The motion.
        BadCase{"MotionTwoDigits", decipher_with(SIXES, TWENTIES, "1,1,1,1", "13"),
                "motion '13': need three different digits 1-3 (fast, medium, slow switch)"},
        BadCase{"MotionFourDigits", decipher_with(SIXES, TWENTIES, "1,1,1,1", "1323"),
                "motion '1323': need three different digits 1-3 (fast, medium, slow switch)"},
        BadCase{"MotionRepeated", decipher_with(SIXES, TWENTIES, "1,1,1,1", "131"),
                "motion '131': need three different digits 1-3 (fast, medium, slow switch)"},
        BadCase{"MotionDigit4", decipher_with(SIXES, TWENTIES, "1,1,1,1", "142"),
                "motion '142': need three different digits 1-3 (fast, medium, slow switch)"},
        // Keys from a report.
        BadCase{"KeyFromAndKeyPart", {"decipher", "--key-from", "report.txt", "--motion", "123"},
                "--key-from cannot be combined with --motion"},
        BadCase{"ReportMissing", {"decipher", "--key-from", "none.txt"}, "cannot read report 'none.txt'"},
        BadCase{"ReportIsAFolder", {"decipher", "--key-from", "folder"}, "cannot read report 'folder'"},
        BadCase{"ReportWithoutRecord", {"decipher", "--key-from", "report.txt"}, "report 'report.txt' holds no record",
                REPORT_HEAD},
        BadCase{"SixesAttackReport", {"decipher", "--key-from", "report.txt"},
                "report 'report.txt', line 5: the last record is not one of the twenties attack",
                "cipher file: msg.txt\nstats. file: source.txt\n\nLetter counts:\n"
                "Score: 2109 six posn: 25 six alphabet: KEMUBC\n"},
        BadCase{"ReportCutShort", {"decipher", "--key-from", "report.txt"},
                "report 'report.txt', line 7: the last record has no switch positions line",
                "cipher file: msg.txt\nstats. file: source.txt\n\n"
                "Score: 238 Motion: 312 Alphabet: NERDSJ  TBGAXKICLHMWOZUVQFYP\n"
                "Restart:  0   Switch positions: 10  25  01  01\n\n"
                "Score: 250 Motion: 312 Alphabet: NERDSJ  PXGAVBICQHMKOLUZTFYW\n"},
        BadCase{"ReportBadPosition", {"decipher", "--key-from", "report.txt"},
                "report 'report.txt', line 4: positions '10,26,01,01': 26 is outside 1-25",
                "cipher file: msg.txt\nstats. file: source.txt\n\n"
                "Score: 238 Motion: 312 Alphabet: NERDSJ  TBGAXKICLHMWOZUVQFYP\n"
                "Restart:  0   Switch positions: 10  26  01  01\n\n"},
        BadCase{"ReportSharedLetter", {"decipher", "--key-from", "report.txt"},
                "report 'report.txt', line 4: letter N is both a sixes and a twenties letter",
                "cipher file: msg.txt\nstats. file: source.txt\n\n"
                "Score: 238 Motion: 312 Alphabet: NERDSJ  TBGAXKICLHMWOZUVQFYN\n"
                "Restart:  0   Switch positions: 10  25  01  01\n\n"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
