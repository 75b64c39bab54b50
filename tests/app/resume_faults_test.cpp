// purple-solve killed, stopped and its checkpoint damaged: a solve killed with SIGKILL at any
// moment, or stopped by its time limit, resumes to the files of a solve never stopped; a
// checkpoint cut, corrupted, edited or copied from another folder is refused with its reason,
// and leaves every file as it was; a folder moved goes on where it is now.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "solve/resume/checkpoint.h"
#include "support/program_run.h"

using namespace purple;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Every file of a folder and its bytes.
std::map<std::string, std::string> folder_files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = read_file(entry.path());
    return files;
}

void expect_same_folders(const fs::path& expected, const fs::path& got, const std::string& label) {
    const auto want = folder_files(expected), have = folder_files(got);
    for (const auto& [name, bytes] : want) {
        const auto found = have.find(name);
        if (found == have.end())
            ADD_FAILURE() << label << ": " << name << " missing";
        else
            EXPECT_TRUE(found->second == bytes) << label << ": " << name << " differs";
    }
    for (const auto& [name, bytes] : have)
        EXPECT_TRUE(want.count(name)) << label << ": " << name << " left over";
}

struct ResumedSolve {
    const char* name;
    const char* cipher;
    std::vector<std::string> options;
    int kills;                      // SIGKILL at this many moments spread over an unstopped run
    std::vector<int> time_limits;   // and stopped by each of these --time-limit seconds
};

void PrintTo(const ResumedSolve& solve, std::ostream* out) {
    *out << solve.name;
}

std::vector<std::string> solve_arguments(const ResumedSolve& solve, const std::string& output) {
    std::vector<std::string> arguments = {"-i", solve.cipher, "-d", "sample_english.txt", "--threads", "2", "-q",
                                          "-o", output};
    arguments.insert(arguments.end(), solve.options.begin(), solve.options.end());
    return arguments;
}

void copy_inputs(const ScratchFolder& folder, const ResumedSolve& solve) {
    fs::copy_file(fixture_path(std::string("solve/") + solve.cipher), folder / solve.cipher);
    fs::copy_file(example_path("sample_english.txt"), folder / "sample_english.txt");
}

class KilledSolveTest : public testing::TestWithParam<ResumedSolve> {};

// Each kill lands at its own share of the unstopped run's time, counted from the moment the
// first checkpoint is there.
TEST_P(KilledSolveTest, ResumesToTheFilesOfASolveNeverStopped) {
    const ResumedSolve& solve = GetParam();
    ScratchFolder folder;
    copy_inputs(folder, solve);
    const Clock::time_point began = Clock::now();
    const ProgramResult whole = run_solve(solve_arguments(solve, "whole"), folder.path);
    const auto took = Clock::now() - began;
    ASSERT_EQ(whole.status, 0) << whole.output;

    for (int k = 0; k < solve.kills; ++k) {
        const std::string part = "kill" + std::to_string(k);
        RunningProgram running;
        start_program(running, purple_solve_program(), solve_arguments(solve, part), folder.path);
        const fs::path checkpoint = folder / part / CHECKPOINT_FILE;
        ASSERT_TRUE(wait_until(running, [&] { return fs::exists(checkpoint); })) << part;
        const Clock::time_point started = Clock::now();
        std::this_thread::sleep_until(started + took * (2 * k + 1) / (2 * solve.kills));
        kill(running.pid, SIGKILL);
        const ProgramResult killed = finish_program(running);
        if (killed.status != 0) {
            ASSERT_TRUE(fs::exists(checkpoint)) << part;
            const ProgramResult resumed = run_solve({"--resume", part, "--threads", "2", "-q"}, folder.path, true);
            ASSERT_EQ(resumed.status, 0) << part << ": " << resumed.output;
        }
        expect_same_folders(folder / "whole", folder / part, part);
    }
    for (const int seconds : solve.time_limits) {
        const std::string part = "limit" + std::to_string(seconds);
        std::vector<std::string> arguments = solve_arguments(solve, part);
        arguments.insert(arguments.end(), {"--time-limit", std::to_string(seconds)});
        const ProgramResult stopped = run_solve(arguments, folder.path);
        ASSERT_EQ(stopped.status, 0) << stopped.output;
        ASSERT_TRUE(fs::exists(folder / part / CHECKPOINT_FILE)) << part << " ended before its time limit";
        const ProgramResult resumed = run_solve({"--resume", part, "-q"}, folder.path, true);
        ASSERT_EQ(resumed.status, 0) << part << ": " << resumed.output;
        expect_same_folders(folder / "whole", folder / part, part);
    }
}

// A 700-letter message: the sixes stage, the restart search (a stop in its first sweep among
// them) and the verdict; a 504-letter one: the sixes stage's wide search, the twenties stage
// round by round and the refinement.
INSTANTIATE_TEST_SUITE_P(
    Solves, KilledSolveTest,
    testing::Values(ResumedSolve{"RestartSearch", "resume_cipher.txt", {"--switch1-from", "19"}, 9, {1}},
                    ResumedSolve{"TwentiesStage", "short_cipher.txt",
                                 {"--switch1-from", "25", "--candidates", "1", "--exhaustive"}, 3, {2}}),
    [](const testing::TestParamInfo<ResumedSolve>& info) { return info.param.name; });

// The checkpoint's text with `from` replaced by `to`, sealed again for `folder` when `reseal`
// (as a hand that knows the checksum would), else left with its old checksum.
std::string edited(const std::string& sealed, const fs::path& folder, const std::string& from, const std::string& to,
                   bool reseal) {
    std::string text, error, result;
    if (!open_sealed_checkpoint(folder.string(), sealed, text, error)) return "";
    const std::size_t at = (reseal ? text : sealed).find(from);
    if (at == std::string::npos) return "";
    if (!reseal) return std::string(sealed).replace(at, from.size(), to);
    text.replace(at, from.size(), to);
    return sealed_checkpoint_text(folder.string(), text, result) ? result : "";
}

// The pid of a writer that has ended: one no process can hold (Linux gives pids below 2^22).
// The pid of a child that has ended would do only until another process or thread is given
// it, which can come soon on a busy machine with a small pid_max.
constexpr pid_t ENDED_PID = 1 << 22;

TEST(ResumeFaultTest, RefusesADamagedOrForeignCheckpointAndFollowsAMovedFolder) {
    const ResumedSolve solve{"", "resume_cipher.txt", {"--switch1-from", "19"}, 0, {}};
    ScratchFolder folder;
    copy_inputs(folder, solve);
    fs::copy_file(fixture_path("solve/short_cipher.txt"), folder / "short_cipher.txt");
    ASSERT_EQ(run_solve(solve_arguments(solve, "whole"), folder.path).status, 0);
    // Stopped once its restart search holds a best key; a time limit would land in the sixes
    // stage on a loaded machine.
    const fs::path checkpoint = folder / "part" / CHECKPOINT_FILE;
    RunningProgram stopping;
    start_program(stopping, purple_solve_program(), solve_arguments(solve, "part"), folder.path);
    ASSERT_TRUE(wait_until(stopping, [&] {
        const std::string text = read_file(checkpoint);
        return text.find("\nat 0 restarts\n") != std::string::npos && text.find("\nbest ") != std::string::npos;
    }));
    kill(stopping.pid, SIGTERM);
    ASSERT_EQ(finish_program(stopping).status, 130);
    const std::string good = read_file(checkpoint);
    ASSERT_NE(good.find("\nat 0 restarts\n"), std::string::npos) << good;
    const std::size_t best = good.find("\nbest ");
    const std::string best_line = good.substr(best + 1, good.find('\n', best + 1) - best - 1);
    const std::string best_score = best_line.substr(best_line.rfind(' ') + 1);
    const std::string part = (folder / "part").string();

    // Another run's checkpoint: the short message stopped in its twenties stage.
    RunningProgram other;
    start_program(other, purple_solve_program(),
                  {"-i", "short_cipher.txt", "-d", "sample_english.txt", "--switch1-from", "25", "--candidates", "1",
                   "--exhaustive", "-q", "-o", "other"},
                  folder.path);
    ASSERT_TRUE(wait_until(other, [&] { return read_file(folder / "other/short_cipher_20_m123.txt").find("Score:") != std::string::npos; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a round or two more
    kill(other.pid, SIGTERM);
    ASSERT_EQ(finish_program(other).status, 130);
    const std::string other_checkpoint = read_file(folder / "other" / CHECKPOINT_FILE);

    struct Damage {
        const char* name;
        std::string text;     // the checkpoint put in part
        std::string refusal;  // what the refusal says
    };
    const Damage damages[] = {
        {"cut short", good.substr(0, good.size() / 2), "its checksum does not match"},
        {"cut after its last line", good.substr(0, good.find("end\n") + 4), "no checksum"},
        {"a byte flipped", std::string(good).replace(good.size() / 3, 1, 1, good[good.size() / 3] ^ 0x04),
         "its checksum does not match"},
        {"the best score edited", edited(good, part, best_line, best_line.substr(0, best_line.rfind(' ')) + " 99999", false),
         "its checksum does not match"},
        {"the best score edited and sealed again",
         edited(good, part, best_line, best_line.substr(0, best_line.rfind(' ')) + " 99999", true),
         "scores " + best_score + ", not the 99999 it says"},
        {"the best score out of range and sealed again",
         edited(good, part, best_line, best_line.substr(0, best_line.rfind(' ')) + " 99999999999", true),
         "damaged checkpoint"},
        {"the stage edited", edited(good, part, "at 0 restarts", "at 0 chains", false), "its checksum does not match"},
        {"the stage edited and sealed again", edited(good, part, "at 0 restarts", "at 0 chains", true),
         "not one that candidate 1's searches take"},
        {"copied from another run's folder", other_checkpoint, "written in another folder"},
    };
    const auto files_before = folder_files(folder / "part");
    for (const Damage& damage : damages) {
        ASSERT_FALSE(damage.text.empty()) << damage.name;
        write_file(checkpoint, damage.text);
        const ProgramResult refused = run_solve({"--resume", "part"}, folder.path, true);
        EXPECT_EQ(refused.status, 1) << damage.name << ": " << refused.output;
        EXPECT_NE(refused.output.find(std::string("purple-solve: --resume: ")), std::string::npos) << damage.name;
        EXPECT_NE(refused.output.find(damage.refusal), std::string::npos) << damage.name << ": " << refused.output;
        EXPECT_EQ(read_file(checkpoint), damage.text) << damage.name << ": the checkpoint was rewritten";
        write_file(checkpoint, good);
        EXPECT_TRUE(folder_files(folder / "part") == files_before) << damage.name << ": the folder changed";
    }

    // A twenties report cut since: refused, never padded out again.
    const fs::path report = folder / "other/short_cipher_20_m123.txt";
    const std::string kept_report = read_file(report);
    ASSERT_NE(other_checkpoint.find("\nat 0 twenties\n"), std::string::npos) << other_checkpoint;
    write_file(report, kept_report.substr(0, 10));
    const ProgramResult cut = run_solve({"--resume", "other"}, folder.path, true);
    EXPECT_EQ(cut.status, 1) << cut.output;
    EXPECT_NE(cut.output.find("short_cipher_20_m123.txt holds 10 bytes, the checkpoint says"), std::string::npos)
        << cut.output;
    EXPECT_EQ(fs::file_size(report), 10u);

    // The whole folder copied: the copy is another folder. Moved: the solve goes on where it is
    // now, and the temporary files of writers killed before their rename go, a live one's stay.
    fs::copy(folder / "part", folder / "copy");
    const ProgramResult copied = run_solve({"--resume", "copy"}, folder.path, true);
    EXPECT_EQ(copied.status, 1) << copied.output;
    EXPECT_NE(copied.output.find("written in another folder"), std::string::npos) << copied.output;
    fs::rename(folder / "part", folder / "moved");
    const std::string stale = std::string(CHECKPOINT_FILE) + "." + std::to_string(ENDED_PID) + ".tmp";
    const std::string live = std::string(CHECKPOINT_FILE) + "." + std::to_string(getpid()) + ".tmp";
    write_file(folder / "moved" / stale, "half");
    write_file(folder / "moved" / live, "half");
    const ProgramResult moved = run_solve({"--resume", "moved", "-q"}, folder.path, true);
    ASSERT_EQ(moved.status, 0) << moved.output;
    EXPECT_FALSE(fs::exists(folder / "part")) << "the old folder was made again";
    EXPECT_FALSE(fs::exists(folder / "moved" / stale));
    ASSERT_TRUE(fs::exists(folder / "moved" / live));
    fs::remove(folder / "moved" / live);
    expect_same_folders(folder / "whole", folder / "moved", "moved");
}

}  // namespace
