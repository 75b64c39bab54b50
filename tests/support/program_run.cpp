#include "support/program_run.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace purple {

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "purple-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder, bool merge_stderr,
                          const std::filesystem::path& input_file) {
    std::string command = "cd ";
    command.append(shell_quote(folder.string())).append(" && ").append(shell_quote(program));
    for (const std::string& argument : arguments) command.append(" ").append(shell_quote(argument));
    command.append(" <").append(shell_quote(input_file.string()));
    if (merge_stderr) command += " 2>&1";
    ProgramResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    const int wait_status = pclose(pipe);
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return result;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void write_file(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

std::filesystem::path fixture_path(const std::string& name) {
    return std::filesystem::path(PURPLE_FIXTURES) / name;
}

std::filesystem::path example_path(const std::string& name) {
    return std::filesystem::path(PURPLE_EXAMPLES) / name;
}

std::string purple_climb_program() {
    return PURPLE_CLIMB_PROGRAM;
}

std::string purple_machine_program() {
    return PURPLE_MACHINE_PROGRAM;
}

std::string purple_solve_program() {
    return PURPLE_SOLVE_PROGRAM;
}

ProgramResult run_climb(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                        bool merge_stderr) {
    return run_program(purple_climb_program(), arguments, folder, merge_stderr);
}

ProgramResult run_machine(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                          bool merge_stderr, const std::filesystem::path& input_file) {
    return run_program(purple_machine_program(), arguments, folder, merge_stderr, input_file);
}

ProgramResult run_solve(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                        bool merge_stderr) {
    return run_program(purple_solve_program(), arguments, folder, merge_stderr);
}

namespace {

// In the child, before exec: root keeps every power but the two that bypass file permissions.
bool drop_permission_override() {
    if (geteuid() != 0) return true;
    return prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
           prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0;
}

void child_fails(const char* what) {
    const int ignored = write(STDOUT_FILENO, what, std::strlen(what));
    (void)ignored;
    _exit(125);
}

// Reaps the program if it has ended; true when it has.
bool reap(RunningProgram& running, int options) {
    if (running.ended) return true;
    int wait_status = 0;
    if (waitpid(running.pid, &wait_status, options) != running.pid) return false;
    running.ended = true;
    running.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    kill(-running.pid, SIGKILL);  // helpers it left behind, such as a process substitution
    return true;
}

}  // namespace

RunningProgram::~RunningProgram() {
    if (pid > 0 && !ended) {
        kill(-pid, SIGKILL);
        reap(*this, 0);
    }
    if (output) std::fclose(output);
}

void start_program(RunningProgram& running, const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, const LaunchOptions& launch) {
    running.output = std::tmpfile();
    if (!running.output) throw std::runtime_error("cannot create an output file");
    // Everything the child needs is prepared before fork: after it only system calls are safe.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string directory = folder.string();
    const int output_fd = fileno(running.output);

    running.pid = fork();
    if (running.pid < 0) throw std::runtime_error("cannot start a program");
    if (running.pid == 0) {
        setpgid(0, 0);
        const int input_fd = open("/dev/null", O_RDONLY);
        if (input_fd < 0 || dup2(input_fd, STDIN_FILENO) < 0 || dup2(output_fd, STDOUT_FILENO) < 0)
            child_fails("cannot redirect\n");
        if (launch.merge_stderr && dup2(output_fd, STDERR_FILENO) < 0) child_fails("cannot redirect\n");
        if (input_fd > STDERR_FILENO) close(input_fd);
        if (output_fd > STDERR_FILENO) close(output_fd);
        if (chdir(directory.c_str()) != 0) child_fails("cannot enter the folder\n");
        if (launch.obey_permissions && !drop_permission_override()) child_fails("cannot drop root's file powers\n");
        execv(argv[0], argv.data());
        child_fails("cannot execute the program\n");
    }
    setpgid(running.pid, running.pid);  // also from here, so that signals reach the group at once
}

bool wait_until(RunningProgram& running, const std::function<bool()>& ready) {
    for (;;) {
        if (ready()) return true;
        if (reap(running, WNOHANG)) return ready();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void pause_program(const RunningProgram& running) {
    kill(-running.pid, SIGSTOP);
}

void resume_program(const RunningProgram& running) {
    kill(-running.pid, SIGCONT);
}

ProgramResult finish_program(RunningProgram& running, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!reap(running, WNOHANG)) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-running.pid, SIGKILL);
            reap(running, 0);
            running.status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ProgramResult result;
    result.status = running.status;
    std::rewind(running.output);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, running.output)) > 0) result.output.append(buffer, got);
    return result;
}

ProgramResult run_bash(const std::string& command_line, const std::filesystem::path& folder,
                       const LaunchOptions& launch) {
    RunningProgram running;
    start_program(running, "/bin/bash", {"-c", command_line}, folder, launch);
    return finish_program(running);
}

}  // namespace purple
