// The name the solver's files start with, and the check that no output is one of the inputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "solve/outcome/output_files.h"
#include "solve/outcome/output_names.h"

using namespace purple;

namespace fs = std::filesystem;

namespace {

TEST(OutputNamesTest, BaseNameIsTheFileNameCutAtItsFirstDot) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"dir/msg.txt", "msg"},     {"msg", "msg"},           {"a/b.c/msg.tar.gz", "msg"},
        {"dir.d/msg", "msg"},       {".hidden", "cipher"},    {"dir/.msg.txt", "cipher"},
        {"", "cipher"},             {"dir/", "cipher"},       {"msg.", "msg"},
    };
    for (const auto& c : cases) EXPECT_EQ(output_base_name(c.path), c.name) << c.path;
}

TEST(OutputNamesTest, OverwriteIsFoundAsAFileNotAsAName) {
    const fs::path folder = fs::temp_directory_path() / "purple_output_names_test";
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    const std::string cipher = (folder / "msg.txt").string();
    const std::string sample = (folder / "english.txt").string();
    std::ofstream(cipher) << "ABCDE\n";
    std::ofstream(sample) << "text\n";
    const std::string link = (folder / "linked.txt").string();
    fs::create_hard_link(cipher, link);
    const std::string roundabout = (folder / "sub" / ".." / "english.txt").string();
    const std::vector<std::string> inputs = {"", cipher, sample};

    EXPECT_FALSE(first_overwrite({(folder / "msg_solution.txt").string(), (folder / "other.txt").string()}, inputs));
    EXPECT_FALSE(first_overwrite({cipher}, {""}));

    // The first output in order that is an input, named with the input it would destroy.
    const auto found = first_overwrite({(folder / "new.txt").string(), roundabout, link}, inputs);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->output, roundabout);
    EXPECT_EQ(found->input, sample);
    const auto linked = first_overwrite({link}, inputs);
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->input, cipher);
    fs::remove_all(folder);
}

// The line a stopped solve ends with pastes into a shell as it is.
TEST(ResumeLineTest, QuotesTheFolderOnlyWhereAShellNeedsIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"part", "part"},
        {"", "."},
        {"runs/day-1_b.2", "runs/day-1_b.2"},
        {"my run", "'my run'"},
        {"it's", "'it'\\''s'"},
        {"a;rm -rf ~", "'a;rm -rf ~'"},
    };
    for (const auto& [folder, word] : cases)
        EXPECT_EQ(resume_line(folder), "to go on: purple-solve --resume " + word + "\n") << folder;
}

}  // namespace
