/*
 * Works out which searches a candidate goes through, how many rounds they take and how many keys
 * that makes. The other functions build on candidate_steps and restart_rounds, so the count
 * follows the plan by itself when the steps or rounds change.
 */
#include "solve/message/candidate_plan.h"

#include <algorithm>

#include "solve/key/motions.h"
#include "solve/message/solve_state.h"
#include "solve/plan/length_plan.h"
#include "solve/twenties/restarts.h"

namespace purple {

// The length plan orders a candidate's searches (docs/tuning.md has the figures); chains come
// last only where a day's solve has not set the rounds (a message it solves alone: the day's
// next attempt is its fallback).
std::vector<CandidateStep> candidate_steps(const SolveSettings& settings, int n, int index) {
    if (is_probe(settings, index)) return {CandidateStep::restarts};
    // Negative rounds turn the restart search off, 0 keeps the rounds fitted to the length, and a
    // positive number replaces them.
    if (settings.restart_rounds < 0) return {CandidateStep::twenties};
    std::vector<CandidateStep> steps = {CandidateStep::twenties, CandidateStep::restarts};
    const LengthPlan plan = plan_for_length(n);
    if (!plan.restarts_first) return steps;
    if (!settings.exhaustive) std::swap(steps[0], steps[1]);
    if (plan.chains_last && settings.restart_rounds == 0) steps.push_back(CandidateStep::chains);
    return steps;
}

// The order matters: the fitted rounds give way to the setting, and the probe's limit comes last,
// so it also caps a larger setting.
int restart_rounds(const SolveSettings& settings, int n, int index, bool chains) {
    RestartSearch search;
    fit_restart_search(search, n, chains);
    if (settings.restart_rounds > 0) search.rounds = settings.restart_rounds;
    if (is_probe(settings, index)) search.rounds = std::min(search.rounds, SIXES_PROBE_ROUNDS);
    return search.rounds;
}

int kept_sixes_rounds(const SolveSettings& settings, int n, int index, bool chains) {
    // Never more than the probe's rounds in all, so the rounds left over cannot be negative.
    return is_probe(settings, index) ? std::min(restart_rounds(settings, n, index, chains), SIXES_PROBE_KEPT_ROUNDS) : 0;
}

// A candidate with the twenties stage and a restart search of 4 rounds adds 1 + 4 = 5 climbs, each
// counted for every combination of all six motions.
double keys_compared(const SolveSettings& settings, int n, int candidates) {
    const double combinations = static_cast<double>(stage_combinations(settings.switch1_from)) * MOTION_COUNT;
    double climbs = 0;
    for (int k = 0; k < candidates; ++k)
        for (const CandidateStep step : candidate_steps(settings, n, k))
            climbs += step == CandidateStep::twenties
                          ? 1
                          : restart_rounds(settings, n, k, step == CandidateStep::chains);
    return combinations * climbs;
}

}  // namespace purple
