// A day's traffic solved together: the plugboard from every message, each message's motion and
// start positions from its own letters given the plugboard, known settings and cribs used as
// they are. Writes a solution file for every message and traffic_solution.txt.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/reporter.h"
#include "solve/resume/day_checkpoint.h"
#include "solve/message/solve_run.h"
#include "solve/plan/traffic.h"

namespace purple {

// Runs the solve of `day` (read from settings.traffic_path, or one message with its cribs).
// Returns 0 after a solve (also one whose time ran out), 1 when an input cannot be read or a
// file written, and SOLVE_STOPPED_STATUS when interrupted. A day from a traffic file keeps a
// checkpoint (day_checkpoint.h) in its output folder while it runs and removes it once the day
// has ended by itself; with `resume` it goes on from that checkpoint of the same inputs.
int run_traffic_solve(const SolveSettings& settings, const TrafficDay& day, const std::string& traffic_name,
                      const SolveStop& halt, const Reporter& reporter, const DayCheckpoint* resume = nullptr);

}  // namespace purple
