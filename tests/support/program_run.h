// Running a built program in a scratch folder, for end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

// Runs `program` with `arguments` in `folder`; standard input is empty.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder, bool merge_stderr = false);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& contents);

// Folder of the test fixtures and paths of the built programs.
std::filesystem::path fixture_path(const std::string& name);
std::string purple_climb_program();
