// Reference runs made by an independent implementation: every byte must match.
#include <gtest/gtest.h>

#include <fstream>

#include "support/program_run.h"

using namespace purple;

namespace {

std::vector<std::string> read_arguments(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> arguments;
    for (std::string line; std::getline(in, line);) arguments.push_back(line);
    return arguments;
}

class GoldenRunTest : public testing::TestWithParam<const char*> {};

TEST_P(GoldenRunTest, MatchesByteForByte) {
    const std::filesystem::path golden = fixture_path("golden");
    const std::filesystem::path expected = golden / GetParam();
    ScratchFolder folder;
    for (const char* input : {"source.txt", "msg_a.txt", "msg_b.txt"})
        std::filesystem::copy_file(golden / input, folder / input);

    const ProgramResult run = run_climb(read_arguments(expected / "args.txt"), folder.path);

    EXPECT_EQ(std::to_string(run.status) + "\n", read_file(expected / "status.txt"));
    EXPECT_EQ(run.output, read_file(expected / "stdout.txt"));
    for (const auto& entry : std::filesystem::directory_iterator(expected)) {
        const std::string name = entry.path().filename().string();
        if (name == "args.txt" || name == "status.txt" || name == "stdout.txt") continue;
        EXPECT_EQ(read_file(folder / name), read_file(entry.path())) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(ReferenceRuns, GoldenRunTest,
                         testing::Values("missing_cipher", "sixes_s24", "sixes_short", "twenties_right_key",
                                         "twenties_wrong_key"));

}  // namespace
