/*
 * Reads the command line, then runs the solve with signal handling and a console set up for it. A
 * stop signal travels through one atomic flag: the handler sets it, and run_solve_command, which
 * gets a reference to it, passes it on to the solve. Help, version and a bad option return before
 * the handlers are installed or a dealer is made.
 */
#include "app/solve_front.h"

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "app/solve_options.h"
#include "app/solve_command.h"
#include "app/version.h"

namespace purple {

namespace {

// Set by Ctrl-C or SIGTERM; the solve's loops check it. A signal handler can reach nothing else.
std::atomic<bool> stop_requested{false};
// A handler may touch an atomic only when it is lock-free: a lock held by the interrupted thread
// would hang it.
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

int run_solve_program(int argc, char** argv, MakeDealer make_dealer) {
    SolveOptions options;
    std::string error;
    if (!parse_solve_options(argc, argv, options, error)) {
        std::fprintf(stderr, "purple-solve: %s\nTry purple-solve --help\n", error.c_str());
        return 1;
    }
    if (options.help) {
        std::fputs(solve_help_text(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(version_line("purple-solve").c_str(), stdout);
        return 0;
    }
    catch_stop_signals();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // progress shows at once, also through a pipe
    Reporter console = console_reporter(stdout, stderr, "purple-solve");
    // -v wins when both -q and -v are given.
    const bool quiet = options.settings.quiet && !options.settings.verbose;
    if (!options.settings.verbose) console.detail = [](std::string_view) {};
    if (quiet) console.progress = [](std::string_view) {};
    UnitDealer dealer;
    if (make_dealer) {
        dealer = make_dealer(options.settings.threads, console);
        // The settings hold only the dealer's address, so `dealer` has to live until
        // run_solve_command returns.
        options.settings.dealer = &dealer;
        if (dealer.alone_threads > 0) options.settings.threads = dealer.alone_threads;
    }
    const int status = run_solve_command(options.settings, stop_requested, console);
    std::fflush(stdout);
    return status;
}

}  // namespace purple
