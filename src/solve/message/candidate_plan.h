// What a single message's sixes candidates go through, as pure functions of the settings and
// the length: each candidate's steps in order, the rounds of its restart search, and the keys
// all of them weigh, which the verdict's bar counts. The search (candidate_search.h), its time
// estimate (work_plan.h) and a resumed solve's progress all read them here.
#pragma once

#include <vector>

#include "solve/plan/solve_settings.h"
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

}  // namespace purple
