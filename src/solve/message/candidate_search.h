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

// Climbs per combination and motion of the restart search of candidate `index` (`chains`: the
// chains step) for a message of n letters.
int restart_rounds(const SolveSettings& settings, int n, int index, bool chains);

// Of those rounds, the first ones whose chains keep the sixes letters where a probe's climb
// them too: SIXES_PROBE_KEPT_ROUNDS at most for a probe, 0 for a candidate (whose chains keep
// them in every round).
int kept_sixes_rounds(const SolveSettings& settings, int n, int index, bool chains);

// The keys the searches of the first `candidates` candidates weigh, counted as climbs: every
// combination and motion of switch 1's positions searched once for the twenties stage, and
// once a round for each restart search. The verdict's bar rises with it (outcome/verdict.h).
double keys_compared(const SolveSettings& settings, int n, int candidates);

// The state's `chance` for its best key and the candidates searched so far: measured
// (twenties/chance.h) unless it already holds them. Runs whole even when the stop is set.
const ChanceBar& measure_chance(SolveState& state);

// Every candidate's searches in turn (from the checkpoint's candidate and step, when resumed)
// until the state's best key reaches the solve's goal and stands clear of chance, or `stop`
// is set; the state counts the candidates whose searches began.
void search_candidates(SolveState& state, const std::vector<SixesCandidate>& candidates, const std::atomic<bool>& stop,
                       const Reporter& reporter);

}  // namespace purple
