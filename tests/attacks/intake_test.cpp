/*
 * Checks how a cipher file becomes letters and how runs open and extend their reports. Small byte
 * strings go through the readers directly, from memory or from a scratch file, to pin down
 * filtering and limits. The intake functions are then run on real paths, with their console text
 * caught by a TextReporter and the report read back byte for byte. Failure cases check both the
 * message and what is left on disk.
 */
#include "attacks/intake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/input_file.h"

#include "support/text_reporter.h"
#include "support/program_run.h"

using namespace purple;

namespace {

// Reads the bytes through an in-memory stream, so no file is needed. The const_cast serves
// fmemopen's signature; the stream is opened for reading and does not write to the string. Counts
// are gathered when a pointer is given.
std::string read_letters(const std::string& bytes, LetterCounts* counts = nullptr) {
    std::FILE* stream = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    Ciphertext ciphertext;
    read_ciphertext(stream, ciphertext, counts);
    std::fclose(stream);
    return std::string(ciphertext.letters, ciphertext.letters + ciphertext.n);
}

TEST(ReadCiphertextTest, Filtering) {
    // Byte 0xC1 is 'A' plus 128, so a reader that dropped the top bit would take it for a letter.
    // The literals are split after \xC1 and \xFF because a hex escape would otherwise swallow a
    // following A or b as another digit.
    const std::pair<std::string, std::string> cases[] = {
        {"AB-CD", "ABACD"},                        // a hyphen is an A
        {"abcde fghij\nklmno, 12 pq!", "ABCDEFGHIJKLMNOPQ"},
        {"\xC1" "A\xFF" "b\x80", "AB"},            // bytes 128-255 are no letters
        {"", ""},
    };
    for (const auto& [bytes, letters] : cases) EXPECT_EQ(read_letters(bytes), letters) << bytes;
}

TEST(ReadCiphertextTest, StopsAtThreeThousandLetters) {
    std::string bytes;
    // The first 3000 letters are x and the last 500 y, so any Y in the result would show reading
    // past the limit. The spaces between them do not count towards it.
    for (int k = 0; k < 3500; ++k) bytes += k < 3000 ? "x " : "y ";
    EXPECT_EQ(read_letters(bytes), std::string(3000, 'X'));
}

// A whole message or none: the letter limit exactly, one letter past it, and bytes past the
// byte limit before it (the letter limit decides first when both are past).
TEST(ReadWholeMessageTest, TheLimitsDecide) {
    ScratchFolder folder;
    // Exactly the byte limit: alone it is accepted as a message of no letters, and one more byte
    // makes the file too large.
    const std::string spaces(MAX_CIPHER_FILE_BYTES, ' ');
    const struct {
        std::string bytes;
        MessageRead result;
        std::size_t letters;
    } cases[] = {
        {std::string(MAX_MESSAGE_LETTERS, 'a') + "\n", MessageRead::ok, MAX_MESSAGE_LETTERS},
        {std::string(MAX_MESSAGE_LETTERS + 1, 'a'), MessageRead::too_long, 0},
        {spaces + "A", MessageRead::too_large, 0},
        {spaces, MessageRead::ok, 0},
        {std::string(MAX_MESSAGE_LETTERS + 1, 'a') + spaces, MessageRead::too_long, 0},
    };
    for (const auto& c : cases) {
        write_file(folder / "message.txt", c.bytes);
        // Starts with a leftover letter, so the size check also proves that a refused message
        // empties the vector instead of leaving old content.
        std::vector<std::uint8_t> letters = {'X'};
        EXPECT_EQ(read_whole_message((folder / "message.txt").c_str(), letters), c.result) << c.bytes.size();
        EXPECT_EQ(letters.size(), c.letters) << c.bytes.size();
    }
    std::vector<std::uint8_t> letters;
    EXPECT_EQ(read_whole_message((folder / "none.txt").c_str(), letters), MessageRead::cannot_open);
}

TEST(LetterCountsTest, SortedByCountThenAlphabet) {
    LetterCounts counts;
    // The counts are A 1, B 2 and 0 for the other 24 letters. Rising order puts C to Z in places 0
    // to 23 by alphabet, then A at 24 and B at 25.
    read_letters("BAB", &counts);
    char letters[ALPHABET_LETTERS];
    std::int32_t sorted[ALPHABET_LETTERS];
    sort_letter_counts(counts, letters, sorted);
    EXPECT_EQ(std::string(letters, ALPHABET_LETTERS), "CDEFGHIJKLMNOPQRSTUVWXYZAB");
    EXPECT_EQ(sorted[23], 0);
    EXPECT_EQ(sorted[24], 1);
    EXPECT_EQ(sorted[25], 2);
}

TEST(RunReportTest, SixesIntakeWritesHeadAndCounts) {
    ScratchFolder folder;
    write_file(folder / "c.txt", "BAB");
    TextReporter console;
    Ciphertext ciphertext;
    ASSERT_TRUE(sixes_intake((folder / "c.txt").c_str(), (folder / "r.txt").c_str(), "src.txt", ciphertext,
                             console.reporter()));
    // The head repeats the paths as they were passed in, so the expected text has to be built from
    // the scratch folder's name.
    std::string expected = "cipher file: " + (folder / "c.txt").string() + "\nstats. file: src.txt\n\nLetter counts:\n";
    for (char letter = 'C'; letter <= 'Z'; ++letter) expected += std::string(1, letter) + "  0\n";
    expected += "A  1\nB  2\n\n";
    EXPECT_EQ(read_file(folder / "r.txt"), expected);
    EXPECT_EQ(console.text(), "3 cipher characters read.\n\n");
}

// The cipher file must be opened before the report is, since opening the report for writing first
// would wipe an earlier run's results when the cipher file is missing.
TEST(RunReportTest, IntakeFailuresLeaveAnOldReportAlone) {
    ScratchFolder folder;
    write_file(folder / "r.txt", "old report");
    Ciphertext ciphertext;
    TextReporter sixes_console, twenties_console;
    EXPECT_FALSE(sixes_intake("missing.txt", (folder / "r.txt").c_str(), "s", ciphertext, sixes_console.reporter()));
    EXPECT_FALSE(twenties_intake("missing.txt", (folder / "r.txt").c_str(), "s", ciphertext, twenties_console.reporter()));
    EXPECT_EQ(sixes_console.text(), "Cannot open cipher file\n");
    EXPECT_EQ(twenties_console.text(), "Cannot open input file\n");
    EXPECT_EQ(read_file(folder / "r.txt"), "old report");

    write_file(folder / "c.txt", "ABC");
    TextReporter console;
    // The parent folder does not exist, so the report cannot be created even though the cipher
    // file is readable.
    const std::string no_such_folder = (folder / "none" / "r.txt").string();
    EXPECT_FALSE(twenties_intake((folder / "c.txt").c_str(), no_such_folder.c_str(), "s", ciphertext, console.reporter()));
    EXPECT_EQ(console.text(), "Cannot open output file\n");
}

TEST(RunReportTest, RecordLines) {
    ScratchFolder folder;
    const std::string report = (folder / "r.txt").string();
    const std::uint8_t sixes[] = {'Q', 'W', 'E', 'R', 'T', 'Y'};
    ASSERT_TRUE(append_sixes_record(report.c_str(), 987, 7, sixes));
    const std::int32_t six_codes[] = {'Q', 'W', 'E', 'R', 'T', 'Y'};
    std::int32_t twenties[TWENTIES_LETTERS];
    const std::string twenty_text = "ABCDFGHIJKLMNOPSUVXZ";
    for (int i = 0; i < TWENTIES_LETTERS; ++i) twenties[i] = twenty_text[i];
    // Printed as given, without adding one: the record function takes positions already counted
    // from 1. The motion is still zero-based, so {0, 2, 1} appears as 132.
    const int positions[] = {1, 12, 25};
    // Writes to the same file as the sixes record above; finding both lines afterwards shows that
    // the second call appends and does not overwrite.
    ASSERT_TRUE(append_twenties_record(report.c_str(), 987, Motion{0, 2, 1}, six_codes, twenties, 0, 5, positions));
    EXPECT_EQ(read_file(report),
              "Score: 987 six posn: 07 six alphabet: QWERTY\n"
              "Score: 987 Motion: 132 Alphabet: QWERTY  ABCDFGHIJKLMNOPSUVXZ\n"
              "Restart:  0   Switch positions: 05  01  12  25\n\n");
}

TEST(RunReportTest, AppendFailsWhenTheReportCannotBeOpened) {
    ScratchFolder folder;
    const std::uint8_t sixes[] = {'Q', 'W', 'E', 'R', 'T', 'Y'};
    EXPECT_FALSE(append_sixes_record((folder / "gone" / "r.txt").c_str(), 1, 1, sixes));
}

}  // namespace
