#include "solve/message/work_plan.h"

#include <algorithm>

#include "solve/key/motions.h"
#include "solve/message/candidate_plan.h"
#include "solve/message/solve_state.h"
#include "solve/twenties/chain_climb.h"

namespace purple {

namespace {

// Measured against the twenties stage at the same length, per combination and motion: a round
// of single restart climbs (most give up below the floors early), a round of chains, a round
// of a probe's chains that climb the sixes letters too.
constexpr double RESTART_ROUND_WORK = 0.07;
constexpr double CHAIN_ROUND_WORK = 2.4;
constexpr double PROBE_CHAIN_ROUND_WORK = 4.0;
// Work that does not grow with the switch-1 positions searched, in twenties stages of one
// position (ONE_POSITION units): the refinement of the stage's six records
// grows with the length; the closing measurements take about three such stages.
constexpr double ONE_POSITION = 625.0 * MOTION_COUNT;
constexpr double CLOSING_STAGES = 3.0;

double refinement_stages(int n) { return std::min(1.0, 0.3 + n / 2000.0); }

}  // namespace

double step_work(const SolveSettings& settings, int n, int index, CandidateStep step) {
    const double combinations = static_cast<double>(stage_combinations(settings.switch1_from)) * MOTION_COUNT;
    const double refinement = refinement_stages(n) * ONE_POSITION;
    if (step == CandidateStep::twenties) return combinations + refinement;
    const bool chains = step == CandidateStep::chains;
    const int rounds = restart_rounds(settings, n, index, chains);
    double round_work = 0;
    if (is_probe(settings, index)) {
        const int kept = kept_sixes_rounds(settings, n, index, chains);
        round_work = kept * CHAIN_ROUND_WORK + (rounds - kept) * PROBE_CHAIN_ROUND_WORK;
    } else {
        round_work = rounds * (chain_limits_for(n, chains).passes > 0 ? CHAIN_ROUND_WORK : RESTART_ROUND_WORK);
    }
    return combinations * round_work + refinement / MOTION_COUNT;
}

double later_work(const SolveSettings& settings, int n, int index, std::size_t s, int candidates) {
    double work = 0;
    for (int k = index; k < candidates; ++k) {
        const std::vector<CandidateStep> steps = candidate_steps(settings, n, k);
        for (std::size_t t = k == index ? s + 1 : 0; t < steps.size(); ++t) work += step_work(settings, n, k, steps[t]);
    }
    return work;
}

double closing_work() {
    return CLOSING_STAGES * ONE_POSITION;
}

}  // namespace purple
