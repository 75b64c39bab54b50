// The searches of a single message's sixes candidates, each in turn until a key reads: the
// twenties stage and the refinement, the restart search, chains, as the length plan orders them.
#pragma once

#include <atomic>
#include <vector>

#include "engine/reporter.h"
#include "solve/key/candidate.h"
#include "solve/message/solve_state.h"
#include "solve/resume/checkpoint.h"

namespace purple {

// The searches candidate `index` goes through, in order, for a message of n letters.
std::vector<CandidateStep> candidate_steps(const SolveSettings& settings, int n, int index);

// Every candidate's searches in turn (from the checkpoint's candidate and step, when resumed)
// until the state's best key reaches the solve's goal or `stop` is set.
void search_candidates(SolveState& state, const std::vector<SixesCandidate>& candidates, const std::atomic<bool>& stop,
                       const Reporter& reporter);

}  // namespace purple
