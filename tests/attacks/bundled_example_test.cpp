// The sixes attack on the bundled example finds the sixes letters of its recorded key.
#include <gtest/gtest.h>

#include "support/program_run.h"

using namespace purple;

namespace {

// Runs the program on copies in a scratch folder, where the report also lands, named after the
// cipher file with _6 added.
TEST(BundledExampleTest, SixesAttackFindsTheRecordedSixesLetters) {
    ScratchFolder folder;
    for (const char* name : {"message_cipher.txt", "sample_english.txt"})
        std::filesystem::copy_file(example_path(name), folder / name);
    const ProgramResult run =
        run_climb({"-i", "message_cipher.txt", "-d", "sample_english.txt"}, folder.path);
    ASSERT_EQ(run.status, 0);
    const std::string best_line = "Six posn: 13  Score: 7817 UGALEJ Retry #: 1\n";
    const std::string ending = best_line + "\njob done!\n";
    // The sizes are unsigned, so on a shorter output the subtraction below would wrap round; the
    // assertion stops the test first.
    ASSERT_GE(run.output.size(), ending.size());
    EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending);
    const std::string report = read_file(folder / "message_cipher_6.txt");
    // The report's last record must carry the same score, position and letters as the console's
    // best line.
    const std::string last_record = "Score: 7817 six posn: 13 six alphabet: UGALEJ\n";
    EXPECT_EQ(report.substr(report.size() - last_record.size()), last_record);
}

}  // namespace
