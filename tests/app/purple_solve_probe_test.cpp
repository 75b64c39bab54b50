// A 150-letter message whose key's six letters no candidate holds: a probe has them, and the
// rounds in which its chains keep them reach the key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"

using namespace purple;

// The fixture's key: RJUHTX at sixes position 25. With one candidate (LCAURN at 20) the probes
// follow it, and the third holds the key's letters at its position. Chains that climb the six
// letters with the twenty others reached the key at its combination 5 times in 300 from them,
// chains that keep them 134 times: the probes' first round keeps them.
TEST(PurpleSolveProbeTest, AProbeWithTheKeysSixLettersKeepsThemAndReachesTheKey) {
    ScratchFolder folder;
    std::filesystem::copy_file(fixture_path("solve/kept_probe_cipher.txt"), folder / "kept_probe_cipher.txt");
    std::filesystem::copy_file(example_path("sample_english.txt"), folder / "sample_english.txt");
    const ProgramResult run = run_solve({"-i", "kept_probe_cipher.txt", "-d", "sample_english.txt", "--switch1-from",
                                         "25", "--candidates", "1", "--threads", "2"},
                                        folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("4. RJUHTX at sixes position 25"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("probe 3: 2 rounds of chains, 1 keeping the sixes letters and 1 climbing them with the "
                              "others\n"),
              std::string::npos)
        << run.output;
    const std::string solution = read_file(folder / "kept_probe_cipher_solution.txt");
    EXPECT_NE(solution.find("\nkey: --sixes RJUHTX --twenties AFMDYWZEIVBGKOLPQSCN --positions 25,25,17,4 --motion 321\n"),
              std::string::npos)
        << solution;
    EXPECT_NE(solution.find("\nstatus: solved: "), std::string::npos) << solution;
}
