// purple-solve's one entry: a single message, a single message with a crib, or a day's traffic.
#pragma once

#include <atomic>

#include "engine/reporter.h"
#include "solve/message/solve_run.h"

namespace purple {

// Reads the traffic file or the crib when given and runs the matching solve. Returns its exit
// status; 1 with a console line for a bad traffic file or crib. `interrupted` (Ctrl-C) stops
// the solve, and so does the end of settings.time_limit_seconds when one is set.
int run_solve_command(const SolveSettings& settings, const std::atomic<bool>& interrupted, const Reporter& reporter);

}  // namespace purple
