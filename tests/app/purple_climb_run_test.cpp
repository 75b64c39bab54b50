// The front end through the built program: messages, exit status, files left alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/program_run.h"

using namespace purple;

namespace {

// Expected at the very start of each FrontEndTest run and compared byte for byte, the leading
// newline included. Any change to the program's banner has to be repeated here, or every case of
// that suite stops at its banner check.
const std::string BANNER =
    "\n------------------------------------\n"
    "Brolvane's Purple hill climb\n(see Tessarine January 2003 issue)\n"
    "------------------------------------\n";

// One command line with the exit status and the text expected after the banner. The fields are
// filled by position in the table below, so their order matters.
struct FrontEndCase {
    std::vector<std::string> arguments;
    int status;
    std::string output_after_banner;  // the whole output when `whole`, else its start
    // False suits runs that go on to print scores: only the given start is compared and the tail
    // may vary. Cases that leave it out are compared to the last character.
    bool whole = true;
};

// An argument of more than 20 characters is cut to its first 20 and "...", so the 256-letter value
// does not flood a failure message. One of exactly 20 is shown whole.
void print_arguments(const std::vector<std::string>& arguments, std::ostream* out) {
    for (const std::string& argument : arguments) *out << (argument.size() > 20 ? argument.substr(0, 20) + "..." : argument) << ' ';
}

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as FrontEndCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const FrontEndCase& c, std::ostream* out) {
    print_arguments(c.arguments, out);
}

class FrontEndTest : public testing::TestWithParam<FrontEndCase> {};

TEST_P(FrontEndTest, MessageAndStatus) {
    const FrontEndCase& c = GetParam();
    ScratchFolder folder;
    write_file(folder / "c.txt", "QZ");  // two letters: every score is 0, so runs are quick
    write_file(folder / "src.txt", "the quick brown fox");
    const ProgramResult run = run_climb(c.arguments, folder.path);
    EXPECT_EQ(run.status, c.status);
    // Must stop the test on a mismatch: if the output is shorter than the banner, the substr on
    // the next line would throw std::out_of_range. Equality here proves there are enough
    // characters.
    ASSERT_EQ(run.output.substr(0, BANNER.size()), BANNER);
    const std::string rest = run.output.substr(BANNER.size());
    // In the prefix comparison substr clips at the end of the output, so a run that prints too
    // little fails as a mismatch instead of throwing.
    if (c.whole)
        EXPECT_EQ(rest, c.output_after_banner);
    else
        EXPECT_EQ(rest.substr(0, c.output_after_banner.size()), c.output_after_banner);
}

// One character more than the 255 that an option value may have, so it is the shortest value
// refused.
const std::string LONG_VALUE(256, 'x');

// Alone, --help or -h prints the usage and --version the version, with no banner, status 0.
TEST(FrontEndHelpTest, HelpAndVersionAlone) {
    ScratchFolder folder;
    for (const char* help : {"--help", "-h"}) {
        const ProgramResult run = run_climb({help}, folder.path);
        EXPECT_EQ(run.status, 0) << help;
        // rfind with position 0 can match only at the start, so the result 0 means the usage comes
        // first with no banner before it.
        EXPECT_EQ(run.output.rfind("usage: purple-climb -i CIPHER -d SOURCE", 0), 0u) << run.output;
        EXPECT_NE(run.output.find("\n  --version    show the version (alone)\n"), std::string::npos) << run.output;
    }
    const ProgramResult version = run_climb({"--version"}, folder.path);
    EXPECT_EQ(version.status, 0);
    // The std::string on the left is what lets + join the pieces. Comparing the whole output also
    // rules out a banner.
    EXPECT_EQ(version.output, std::string("purple-climb ") + PURPLE_VERSION + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

// The -s cases pin how a start value is forced into 1-25: 30 and 99999999999 become 25, while -4
// and x become 1. With "124" and "abc" both wrong the motion error is expected, so motion is
// checked before sixes. The name of 250 letters passes the option limit, but a suffix such as
// _6.txt makes it 256. A final -m with no value is ignored and the sixes attack runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrontEndTest,
    testing::Values(
        FrontEndCase{{}, 0, "For usage, see the txt file included with this program.\n"},
        FrontEndCase{{"-d"}, 1, "Bigram/Trigram source file not specified\n"},
        // --help and --version are only themselves alone: here "--help" is skipped like any unknown option.
        FrontEndCase{{"--help", "-d"}, 1, "Bigram/Trigram source file not specified\n"},
        FrontEndCase{{"--version", "-h"}, 1, "Bigram/Trigram source file not specified\n"},
        FrontEndCase{{"-i", "c.txt", "-x", "src.txt"}, 1, "Bigram/Trigram source file not specified\n"},
        FrontEndCase{{"-i", "c.txt", "-d", "src.txt", "-m", "12", "-v", "abcdef"}, 1, "error in motion\n"},
        FrontEndCase{{"-i", "c.txt", "-d", "src.txt", "-m", "124", "-v", "abc"}, 1, "error in motion\n"},
        FrontEndCase{{"-i", "c.txt", "-d", "src.txt", "-m", "312", "-v", "abcdeA"}, 1, "error in sixes\n"},
        FrontEndCase{{"-i", "c.txt", "-d", "src.txt", "-m", "312"}, 1, "error in sixes\n"},
        FrontEndCase{{"-i", "c.txt", "-d", "src.txt", "-v", "abcdef"}, 1, "error in motion\n"},
        FrontEndCase{{"-i", LONG_VALUE, "-d", "src.txt"}, 1, "Option value too long (at most 255 characters)\n"},
        FrontEndCase{{"-i", std::string(250, 'y'), "-d", "src.txt"}, 1,
                     "Report file name too long (at most 255 characters)\n"},
        FrontEndCase{{"-i", "c.txt", "-d", "src.txt", "-s", "30"}, 0,
                     "Sixes hillclimb. Switch range 25 to 25\n\nGenerating bigram data...\n   14 bigrams found\n"
                     "2 cipher characters read.\n\n\njob done!\n"},
        FrontEndCase{{"-i", "c.txt", "-d", "src.txt", "-s", "-4"}, 0, "Sixes hillclimb. Switch range 1 to 25\n", false},
        FrontEndCase{{"-i", "c.txt", "-d", "src.txt", "-s", "x"}, 0, "Sixes hillclimb. Switch range 1 to 25\n", false},
        FrontEndCase{{"-i", "c.txt", "-d", "src.txt", "-s", "99999999999"}, 0,
                     "Sixes hillclimb. Switch range 25 to 25\n", false},
        FrontEndCase{{"-d", "src.txt", "-i", "c.txt", "-s", "25", "-m"}, 0, "Sixes hillclimb. Switch range 25 to 25\n",
                     false},
        FrontEndCase{{"-i", "c.txt", "-d", "src.txt", "-m", "312", "-v", "abcdef", "-t", "25"}, 0,
                     "out file: c_20.txt\nTwenties hillclimb. Motion: 312\n\nGenerating trigram data...\n"
                     "   13 trigrams found\n2 cipher characters read.\n\nmotion 312  twenties: 25 01 01  (0)\n",
                     false}));

// A command line in which an output name falls on an input, given outright with -o or chosen by
// the program.
struct ClashCase {
    std::vector<std::string> arguments;
    std::string input;  // the file that must survive
};

void PrintTo(const ClashCase& c, std::ostream* out) {
    print_arguments(c.arguments, out);
}

class OutputClashTest : public testing::TestWithParam<ClashCase> {};

TEST_P(OutputClashTest, RefusedBeforeAnyFileIsWritten) {
    const ClashCase& c = GetParam();
    ScratchFolder folder;
    write_file(folder / "c.txt", "QZ");
    write_file(folder / "src.txt", "the quick brown fox");
    // Written last so that it replaces the ordinary source text when the case protects src.txt.
    // The marker text then shows whether that file was touched.
    write_file(folder / c.input, "precious input");
    const ProgramResult run = run_climb(c.arguments, folder.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("would overwrite input file"), std::string::npos) << run.output;
    EXPECT_EQ(read_file(folder / c.input), "precious input");
    // bicount.TXT may exist only where the case itself put it there as the input. Anywhere else it
    // would mean that the table was written before the refusal.
    EXPECT_FALSE(std::filesystem::exists(folder / "bicount.TXT") && c.input != "bicount.TXT");
}

// The second case never creates plain.txt, yet the overwrite message is expected: the clash with
// the derived name plain_6.txt is found before a missing cipher file is reported. The third spells
// one file in two ways, ./src.txt and src.txt, so comparing the strings alone would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputClashTest,
    testing::Values(ClashCase{{"-i", "msg.txt", "-o", "msg.txt", "-d", "src.txt"}, "msg.txt"},
                    ClashCase{{"-i", "plain.txt", "-d", "plain_6.txt"}, "plain_6.txt"},
                    ClashCase{{"-i", "c.txt", "-d", "./src.txt", "-o", "src.txt"}, "src.txt"},
                    ClashCase{{"-i", "c.txt", "-d", "bicount.TXT"}, "bicount.TXT"},
                    ClashCase{{"-i", "tricount.TXT", "-d", "src.txt", "-m", "123", "-v", "ABCDEF"}, "tricount.TXT"}));

TEST(InputFilesTest, ReadOnlyInputsAreReadAndNeverChanged) {
    ScratchFolder folder;
    write_file(folder / "c.txt", "QZ");
    write_file(folder / "src.txt", "the quick brown fox");
    // permissions replaces all the mode bits by default, so only reading by the owner remains. For
    // an ordinary user, opening the file for writing as well would then fail and the run with it.
    std::filesystem::permissions(folder / "c.txt", std::filesystem::perms::owner_read);
    std::filesystem::permissions(folder / "src.txt", std::filesystem::perms::owner_read);
    const ProgramResult run =
        run_climb({"-i", "c.txt", "-d", "src.txt", "-s", "25"}, folder.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("2 cipher characters read."), std::string::npos) << run.output;
    EXPECT_EQ(read_file(folder / "c.txt"), "QZ");
    // The 13 characters are the length of "cipher file: ", the report's first words. They show
    // that a report was really written next to the read-only inputs.
    EXPECT_EQ(read_file(folder / "c_6.txt").substr(0, 13), "cipher file: ");
}

}  // namespace
