// How a solve is asked to end before its search does: by Ctrl-C, or by its time budget.
#pragma once

#include <atomic>
#include <chrono>

#include "solve/outcome/solution.h"

namespace purple {

struct SolveStop {
    std::atomic<bool> stop{false};         // every stage checks it and ends with its best so far
    std::atomic<bool> out_of_time{false};  // set before `stop` when the time budget is spent
    // When the time budget is spent (none: the clock's last time).
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// True when the solve was stopped from outside (Ctrl-C), not by its time budget.
inline bool interrupted(const SolveStop& halt) {
    return halt.stop.load() && !halt.out_of_time.load();
}

// The status of a solve whose best key was judged `judged`: stopped when it was interrupted; a
// key that does not read when the time ran out is out_of_time.
inline SolveStatus ending_status(const SolveStop& halt, SolveStatus judged) {
    if (interrupted(halt)) return SolveStatus::stopped;
    if (halt.out_of_time.load() && judged == SolveStatus::not_solved) return SolveStatus::out_of_time;
    return judged;
}

}  // namespace purple
