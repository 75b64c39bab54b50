// What each step of a single message's solve costs, in the work units of work/time_left.h (the
// twenties attack's climb at one combination and motion), so that the whole solve's time left
// can be told from the pace of the steps already run. The prices were measured on one thread
// at 150-1000 letters (docs/purple-solve.md tells how the estimates held).
#pragma once

#include <cstddef>
#include <vector>

#include "solve/plan/solve_settings.h"
#include "solve/resume/checkpoint.h"

namespace purple {

// Step `step` of candidate `index` of a message of n letters, its refinement included.
double step_work(const SolveSettings& settings, int n, int index, CandidateStep step);

// The steps after step `s` of candidate `index`, through those of the last of `candidates`.
double later_work(const SolveSettings& settings, int n, int index, std::size_t s, int candidates);

// What follows the last step: the measurement of what wrong keys reach, the refinement at the
// settings next to the key's, and (where no key is found) the sixes letters' own search.
double closing_work();

}  // namespace purple
