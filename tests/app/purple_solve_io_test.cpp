// purple-solve's inputs and outputs through the built program: no output is ever one of the
// inputs, one run at a time per output folder, every input read to a limit (endless streams
// end at once), and a solution that cannot be written whole is not written at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/program_run.h"

using namespace purple;

namespace fs = std::filesystem;

namespace {

// Every file under `folder` (symbolic links as their targets' names) with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink())
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[name] = read_file(entry.path());
        else if (entry.is_directory())
            files[name + "/"] = "";
    }
    return files;
}

// m1.txt (150 letters), m2.txt and the statistics sample, in `folder`.
void copy_message_and_sample(const ScratchFolder& folder) {
    fs::copy_file(fixture_path("solve/day/m1.txt"), folder / "m1.txt");
    fs::copy_file(fixture_path("solve/day/m2.txt"), folder / "m2.txt");
    fs::copy_file(example_path("sample_english.txt"), folder / "sample_english.txt");
}

struct ClashCase {
    const char* name;
    std::vector<std::string> arguments;  // -d sample_english.txt unless the case gives -d
    const char* clash;                   // the output named in the refusal
};

}  // namespace

// An output that is an input, by name, under another path, through a hard or a symbolic link,
// in a day or a single solve: refused before anything is written, the folder as it was.
TEST(PurpleSolveInputsTest, NoOutputIsAnInput) {
    const ClashCase cases[] = {
        {"sixes report of another message of the day", {"--traffic", "day_sixes.txt"}, "m1_6.txt"},
        {"bigram table", {"--traffic", "day_bicount.txt"}, "bicount.TXT"},
        {"checkpoint", {"--traffic", "day_checkpoint.txt"}, "purple-solve.checkpoint"},
        {"twenties report of a later candidate", {"--traffic", "day_c3.txt"}, "m1_20_m231_c3.txt"},
        {"cipher file that is the checkpoint", {"-i", "purple-solve.checkpoint"}, "purple-solve.checkpoint"},
        {"sample that is the checkpoint", {"-i", "m1.txt", "-d", "purple-solve.checkpoint"}, "purple-solve.checkpoint"},
        {"solution hard-linked to the cipher file", {"-i", "m1.txt", "-o", "linked"}, "linked/m1_solution.txt"},
        {"statistics file linked to the sample", {"-i", "m1.txt", "-o", "linked"}, "linked/tricount.TXT"},
    };
    for (const ClashCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        copy_message_and_sample(folder);
        for (const char* name : {"m1_6.txt", "bicount.TXT", "purple-solve.checkpoint", "m1_20_m231_c3.txt"})
            fs::copy_file(folder / "m2.txt", folder / name);
        if (std::string(c.name) == "sample that is the checkpoint") {
            fs::remove(folder / "purple-solve.checkpoint");
            fs::copy_file(folder / "sample_english.txt", folder / "purple-solve.checkpoint");
        }
        write_file(folder / "day_sixes.txt", "m1.txt\nm1_6.txt\n");
        write_file(folder / "day_bicount.txt", "m1.txt\nbicount.TXT\n");
        write_file(folder / "day_checkpoint.txt", "m1.txt\npurple-solve.checkpoint\n");
        write_file(folder / "day_c3.txt", "m1.txt\nm1_20_m231_c3.txt\n");
        fs::create_directory(folder / "linked");
        if (std::string(c.clash) == "linked/m1_solution.txt") fs::create_hard_link(folder / "m1.txt", folder / c.clash);
        if (std::string(c.clash) == "linked/tricount.TXT") fs::create_symlink("../sample_english.txt", folder / c.clash);
        std::vector<std::string> arguments = c.arguments;
        if (std::find(arguments.begin(), arguments.end(), "-d") == arguments.end())
            arguments.insert(arguments.end(), {"-d", "sample_english.txt"});
        arguments.push_back("-q");
        const auto before = snapshot(folder.path);
        const ProgramResult run = run_solve(arguments, folder.path, true);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("purple-solve: Output file "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(std::string(c.clash) + " would overwrite input file "), std::string::npos)
            << run.output;
        EXPECT_EQ(snapshot(folder.path), before);
    }
}

// A second run into a folder in use is refused at once, whatever it is (the same solve, another
// one, a day, a resume); the first runs on undisturbed and leaves no lock behind.
TEST(PurpleSolveInputsTest, OneRunPerFolder) {
    ScratchFolder folder;
    copy_message_and_sample(folder);
    write_file(folder / "day.txt", "m1.txt\nm2.txt\n");
    RunningProgram first;
    start_program(first, purple_solve_program(),
                  {"-i", "m1.txt", "-d", "sample_english.txt", "-o", "out", "-q", "--time-limit", "4"}, folder.path);
    ASSERT_TRUE(wait_until(first, [&] { return fs::exists(folder / "out" / "purple-solve.checkpoint"); }));
    const std::vector<std::string> seconds[] = {
        {"-i", "m1.txt", "-d", "sample_english.txt", "-o", "out"},
        {"-i", "m2.txt", "-d", "sample_english.txt", "-o", "out/"},
        {"--traffic", "day.txt", "-d", "sample_english.txt", "-o", "out"},
        {"--resume", "out"},
    };
    for (const auto& arguments : seconds) {
        const auto start = std::chrono::steady_clock::now();
        const ProgramResult second = run_solve(arguments, folder.path, true);
        EXPECT_EQ(second.status, 1) << arguments[1];
        EXPECT_NE(second.output.find("is in use by another run\n"), std::string::npos) << second.output;
        EXPECT_EQ(second.output.find("purple-solve: cipher file"), std::string::npos) << second.output;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    const ProgramResult run = finish_program(first, std::chrono::seconds(60));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(folder / "out" / "m1_solution.txt"));
    EXPECT_FALSE(fs::exists(folder / "out" / "m2_solution.txt"));
    EXPECT_FALSE(fs::exists(folder / "out" / "purple-solve.lock"));
    // Free again: the next run takes the folder (here it finds the time-limited solve's checkpoint).
    const ProgramResult resumed = run_solve({"--resume", "out", "--time-limit", "1", "-q"}, folder.path, true);
    EXPECT_EQ(resumed.status, 0) << resumed.output;
}

// Endless streams and inputs past their limits end at once with the reason, and nothing written.
TEST(PurpleSolveInputsTest, EndlessAndHugeInputsEndAtOnce) {
    ScratchFolder folder;
    copy_message_and_sample(folder);
    fs::create_symlink("/dev/zero", folder / "zero.txt");
    write_file(folder / "day.txt", "m1.txt\nzero.txt\n");
    write_file(folder / "long.txt", std::string(10485760, 'A'));
    fs::create_directory(folder / "stopped");
    fs::create_symlink("/dev/zero", folder / "stopped" / "purple-solve.checkpoint");
    const std::string sample = "-d sample_english.txt -o out ";
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"-i /dev/zero " + sample, "The cipher file /dev/zero holds more than 16 MB, the most read of a cipher file"},
        {"-i /dev/urandom --time-limit 3 " + sample, "The cipher file /dev/urandom holds more than 1,000,000 letters"},
        {"-i long.txt " + sample, "The cipher file long.txt holds more than 1,000,000 letters, the most a solve takes"},
        {"-i m1.txt -d /dev/zero -o out", "The statistics source /dev/zero holds more than 64 MB before its first 50000 letters"},
        {"--traffic day.txt " + sample, "day.txt:2: The cipher file zero.txt holds more than 16 MB"},
        {"--traffic /dev/zero " + sample, "/dev/zero: larger than 1 MB, not a traffic file"},
        {"-i - " + sample + "< /dev/zero", "-i -: standard input holds more than 64 MB"},
        {"-i none.txt -d sample_english.txt -o new/deeper", "Cannot open cipher file none.txt"},
        {"--resume stopped", "--resume: stopped/purple-solve.checkpoint: larger than 16 MB, not a checkpoint"},
    };
    for (const auto& c : cases) {
        const auto before = snapshot(folder.path);
        const auto start = std::chrono::steady_clock::now();
        const ProgramResult run =
            run_bash(shell_quote(purple_solve_program()) + " -q " + c.arguments + " 2>&1", folder.path);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_NE(run.output.find("purple-solve: " + c.message), std::string::npos) << run.output;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.arguments;
        EXPECT_EQ(snapshot(folder.path), before) << c.arguments;
    }
}

// purple-climb takes an endless stream as a file that ends at the limit, and says so.
TEST(PurpleClimbInputsTest, EndlessStreamsEndAtTheLimit) {
    ScratchFolder folder;
    for (const char* name : {"msg_a.txt", "source.txt"}) fs::copy_file(fixture_path("golden") / name, folder / name);
    const struct {
        std::vector<std::string> arguments;
        const char* note;
        const char* read;
    } cases[] = {
        {{"-i", "/dev/zero", "-d", "source.txt", "-s", "25"}, "Read the first 16 MB of the cipher file only\n",
         "\n0 cipher characters read.\n"},
        {{"-i", "msg_a.txt", "-d", "/dev/zero", "-s", "25"}, "Read the first 64 MB of the source file only\n",
         "   0 bigrams found\n"},
    };
    for (const auto& c : cases) {
        const ProgramResult run = run_climb(c.arguments, folder.path, true);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.note), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.read), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("job done!"), std::string::npos) << run.output;
    }
}

// On a full file system a solution that cannot be written is not written: no file that looks
// whole, the old one as it was, and the run says so with status 1. Needs a small file system of
// its own (a tmpfs in a private mount namespace).
TEST(PurpleSolveOutputsTest, FullDiskLeavesNoSolutionThatLooksWhole) {
    ScratchFolder folder;
    fs::copy_file(example_path("sample_english.txt"), folder / "sample_english.txt");
    std::string letters;
    std::uint32_t state = 2463534242u;
    for (int k = 0; k < 300000; ++k) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        letters.push_back(static_cast<char>('A' + state % 26));
    }
    write_file(folder / "big.txt", letters);
    fs::create_directory(folder / "disk");
    fs::create_directory(folder / "seen");
    const std::string probe = "unshare -rm sh -c 'mount -t tmpfs -o size=300k tmpfs disk' 2>/dev/null";
    if (run_bash(probe, folder.path).status != 0) GTEST_SKIP() << "no private tmpfs here (unshare -rm and mount)";
    // The solution (about 360 KB) cannot fit; the old one is small, and must stay as it was.
    const std::string script = "mount -t tmpfs -o size=300k tmpfs disk && echo old > disk/big_solution.txt && " +
                               shell_quote(purple_solve_program()) +
                               " -i big.txt -d sample_english.txt -o disk -q --time-limit 1 --json; echo status $?; "
                               "cp -a disk/. seen/";
    const ProgramResult run = run_bash("unshare -rm sh -c " + shell_quote(script) + " 2>&1", folder.path);
    EXPECT_NE(run.output.find("purple-solve: Cannot write solution file disk/big_solution.txt\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("status 1\n"), std::string::npos) << run.output;
    EXPECT_EQ(read_file(folder / "seen" / "big_solution.txt"), "old\n");
    EXPECT_FALSE(fs::exists(folder / "seen" / "big_solution.json"));
    for (const auto& entry : fs::directory_iterator(folder / "seen"))
        EXPECT_NE(entry.path().extension(), ".tmp") << "temporary file left: " << entry.path();
}
