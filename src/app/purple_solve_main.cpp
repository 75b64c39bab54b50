// purple-solve: from ciphertext to key and plaintext in one command.
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "app/solve_options.h"
#include "solve/solve_command.h"

namespace {

// Set by Ctrl-C; the solve's loops check it. A signal handler can reach nothing else.
std::atomic<bool> stop_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void request_stop(int) {
    stop_requested.store(true);
}

void catch_stop_signals() {
    struct sigaction action = {};
    action.sa_handler = request_stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second Ctrl-C ends the program at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    purple::SolveOptions options;
    std::string error;
    if (!purple::parse_solve_options(argc, argv, options, error)) {
        std::fprintf(stderr, "purple-solve: %s\nTry purple-solve --help\n", error.c_str());
        return 1;
    }
    if (options.help) {
        std::fputs(purple::solve_help_text(), stdout);
        return 0;
    }
    catch_stop_signals();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // progress shows at once, also through a pipe
    const int status = purple::run_solve_command(options.settings, stop_requested, purple::console_reporter(stdout));
    std::fflush(stdout);
    return status;
}
