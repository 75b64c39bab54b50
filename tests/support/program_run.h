// Running a built program in a scratch folder, for end-to-end tests.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace purple {

struct ProgramResult {
    int status = -1;
    std::string output;  // standard output (and standard error when asked)
};

// A fresh empty folder under the system's temporary directory, removed by the destructor.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

// Runs `program` with `arguments` in `folder`; standard input is `input_file` (empty by default).
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder, bool merge_stderr = false,
                          const std::filesystem::path& input_file = "/dev/null");

// How start_program runs a program.
struct LaunchOptions {
    bool merge_stderr = false;
    // Subject to file permissions even when the tests run as root, who may otherwise write
    // anywhere: read-only files and folders then refuse the program as they refuse any user.
    bool obey_permissions = false;
};

// A program running in the background in its own process group; its standard output
// collects in a temporary file. Killed by the destructor if it was never finished.
struct RunningProgram {
    pid_t pid = -1;
    std::FILE* output = nullptr;
    bool ended = false;
    int status = -1;
    RunningProgram() = default;
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram();
};

// Starts `program` with `arguments` in `folder`; standard input is empty.
void start_program(RunningProgram& running, const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, const LaunchOptions& launch = {});

// Checks `ready` every millisecond; true once it holds, false when the program ends first.
bool wait_until(RunningProgram& running, const std::function<bool()>& ready);

// Stops and resumes the whole process group, so that a test can change files between two records.
void pause_program(const RunningProgram& running);
void resume_program(const RunningProgram& running);

// Waits for the end and collects status and output. A program still running after `limit`
// is killed and gets status -1, so that a hang fails the test instead of blocking it.
ProgramResult finish_program(RunningProgram& running, std::chrono::seconds limit = std::chrono::seconds(120));

// Runs `command_line` with bash in `folder` (e.g. to hand the program a process substitution).
ProgramResult run_bash(const std::string& command_line, const std::filesystem::path& folder,
                       const LaunchOptions& launch = {});

// `text` as one single-quoted shell word.
std::string shell_quote(const std::string& text);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& contents);

// Folder of the test fixtures and paths of the built programs.
std::filesystem::path fixture_path(const std::string& name);
std::filesystem::path example_path(const std::string& name);  // the bundled example in examples/
std::string purple_climb_program();
std::string purple_machine_program();
std::string purple_solve_program();

// run_program for each of the three programs.
ProgramResult run_climb(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                        bool merge_stderr = false);
ProgramResult run_machine(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                          bool merge_stderr = false, const std::filesystem::path& input_file = "/dev/null");
ProgramResult run_solve(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                        bool merge_stderr = false);

}  // namespace purple
