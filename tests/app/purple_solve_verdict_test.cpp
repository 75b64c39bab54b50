// What purple-solve claims and what it refuses: no "solved" for a ciphertext of random
// letters, and no search at all with a statistics source too small to weigh letter groups.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "support/program_run.h"

using namespace purple;

namespace {

std::string random_letters(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::string letters;
    for (int k = 0; k < n; ++k) letters += static_cast<char>('A' + random() % 26);
    return letters;
}

std::string status_line(const std::string& solution) {
    const std::size_t at = solution.find("\nstatus: ");
    if (at == std::string::npos) return "";
    return solution.substr(at + 9, solution.find('\n', at + 9) - at - 9);
}

// A climb over the whole key makes 60 random letters score like text: no verdict there.
TEST(PurpleSolveVerdictTest, RandomShortCiphertextIsNotCalledSolved) {
    ScratchFolder folder;
    write_file(folder / "noise.txt", random_letters(60, 7) + "\n");
    std::filesystem::copy_file(example_path("sample_english.txt"), folder / "sample_english.txt");
    const ProgramResult run = run_program(
        PURPLE_SOLVE_PROGRAM,
        {"-i", "noise.txt", "-d", "sample_english.txt", "--switch1-from", "25", "--candidates", "1", "--threads", "1"},
        folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string status = status_line(read_file(folder / "noise_solution.txt"));
    EXPECT_EQ(status.rfind("too short to tell a key from chance", 0), 0u) << status;
    EXPECT_NE(run.output.find("\nstatus: " + status + "\n"), std::string::npos) << run.output;
}

// A whole search of 300 random letters takes many minutes; the budget ends it with the best
// key so far, judged as it stands, and a normal exit.
TEST(PurpleSolveVerdictTest, AMessageThatCannotBeSolvedEndsNotSolvedWithinItsTimeLimit) {
    ScratchFolder folder;
    write_file(folder / "noise.txt", random_letters(300, 11) + "\n");
    std::filesystem::copy_file(example_path("sample_english.txt"), folder / "sample_english.txt");
    const auto begin = std::chrono::steady_clock::now();
    const ProgramResult run = run_program(
        PURPLE_SOLVE_PROGRAM, {"-i", "noise.txt", "-d", "sample_english.txt", "--threads", "1", "--time-limit", "2s"},
        folder.path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string solution = read_file(folder / "noise_solution.txt");
    EXPECT_EQ(status_line(solution), "not solved: the time limit ran out before a key read as text");
    EXPECT_NE(solution.find("\nkey: --sixes "), std::string::npos) << solution;
    EXPECT_NE(run.output.find("The time limit ran out"), std::string::npos) << run.output;
    // Probes are announced after the candidates and, once the time is spent, not searched.
    EXPECT_NE(run.output.find("\nprobes, if none of these gives a key that reads, each with 2 rounds"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("probe 1:"), std::string::npos) << run.output;
    // The budget also ends the sixes stage's wide search (up to three searches of the random
    // letters, which stay in doubt: some 10 s in Release, 45 s under the sanitizers), which
    // the 2 s fall in; the stage's other parts run to their end.
    EXPECT_LT(seconds, 60) << "the run must end soon after its budget, not sweep on";
    // A stage cut short leaves no candidates to resume from: a resumed solve runs it again.
    EXPECT_NE(read_file(folder / "purple-solve.checkpoint").find("\ncandidates 0\n"), std::string::npos);
    const ProgramResult resumed =
        run_program(PURPLE_SOLVE_PROGRAM, {"--resume", ".", "--threads", "1", "--time-limit", "2s"}, folder.path);
    ASSERT_EQ(resumed.status, 0) << resumed.output;
    EXPECT_NE(resumed.output.find("== sixes stage =="), std::string::npos) << resumed.output;
    EXPECT_EQ(status_line(read_file(folder / "noise_solution.txt")),
              "not solved: the time limit ran out before a key read as text");
}

// purple-solve refuses, before any search; purple-climb still runs as it always has.
TEST(PurpleSolveVerdictTest, RefusesASourceTooSmallForStatistics) {
    struct SmallSource {
        std::string text;
        int letters;
    };
    const SmallSource sources[] = {{"", 0}, {"1234 -- ...\n", 0}, {std::string(4999, 'e'), 4999}};
    ScratchFolder folder;
    write_file(folder / "cipher.txt", random_letters(200, 3));
    for (const SmallSource& source : sources) {
        write_file(folder / "source.txt", source.text);
        const ProgramResult run =
            run_program(PURPLE_SOLVE_PROGRAM, {"-i", "cipher.txt", "-d", "source.txt", "-o", "out"}, folder.path, true);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("purple-solve: The statistics source source.txt holds " + std::to_string(source.letters) +
                                  " letters: too few to weigh letter groups (purple-solve needs at least 5000)"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("== sixes stage =="), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(folder / "out")) << "nothing written before the inputs are read";
    }
    write_file(folder / "source.txt", "");
    const ProgramResult climb =
        run_program(purple_climb_program(), {"-i", "cipher.txt", "-d", "source.txt", "-s", "25"}, folder.path);
    EXPECT_EQ(climb.status, 0) << climb.output;
    EXPECT_NE(climb.output.find("job done!"), std::string::npos) << climb.output;
}

}  // namespace
