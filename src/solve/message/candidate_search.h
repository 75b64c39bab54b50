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

// The state's `chance` for its best key and the candidates searched so far: measured
// (twenties/chance.h) unless it already holds them. Runs whole even when the stop is set.
const ChanceBar& measure_chance(SolveState& state);

// Every candidate's searches in turn (from the checkpoint's candidate and step, when resumed)
// until the state's best key reaches the solve's goal and stands clear of chance, or `stop`
// is set; the state counts the candidates whose searches began.
void search_candidates(SolveState& state, const std::vector<SixesCandidate>& candidates, const std::atomic<bool>& stop,
                       const Reporter& reporter);

}  // namespace purple
