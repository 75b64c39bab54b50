// How long a whole solve has left: the work of the step under way and of the steps that may
// follow it, counted in one measure, at the pace the solve has kept so far. The steps that
// follow run only when no key reads before them, so an estimate that counts them is an upper
// bound, and says so.
#pragma once

#include <chrono>
#include <string>

namespace purple {

// A solve's work in work units (one unit: what the twenties attack's climb at one combination
// of start positions under one motion costs; message/work_plan.h prices the other steps).
struct SolveTime {
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::time_point::max();  // when its time limit ends it
    double done_work = 0;                    // the steps finished
    double done_seconds = 0;                 // the time they took
    double step_work = 0;                    // the step under way, all of it
    Clock::time_point step_began = Clock::now();
    double later_work = 0;                   // the steps that follow it when no key reads before them
    double closing_work = 0;                 // what every solve does after its last step (the verdict's measurement)
    std::string label = "whole solve";       // what the text calls the time left
};

// Ends the step under way (its work counted as done) and begins one of `step_work` units,
// `later_work` and `closing_work` to follow.
void begin_step(SolveTime& time, double step_work, double later_work, double closing_work);

// The time the whole solve has left when the step under way has done `step_share` (0-1) of its
// work: its own rest at its own pace, the rest at the pace of all the work done so far.
// Negative when nothing has been done yet to measure a pace by.
double solve_seconds_left(const SolveTime& time, double step_share);

// " | LABEL: about 1m20s", " | LABEL: at most about 12m30s, if no key reads sooner",
// " | LABEL: at most about 2m00s, the time limit" (where the limit ends it first), or
// " | LABEL: unknown".
std::string whole_solve_text(const SolveTime& time, double step_share);

}  // namespace purple
