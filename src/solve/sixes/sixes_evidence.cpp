/*
 * Runs the pooled sixes search on a single message and turns its two best results into a verdict:
 * the best letters and position, and how far they stand above the runner-up.
 */
#include "solve/sixes/sixes_evidence.h"

#include <algorithm>

#include "attacks/intake.h"
#include "solve/plan/length_plan.h"
#include "solve/sixes/pooled_sixes.h"

namespace purple {

SixesEvidence sixes_evidence(const SourceText& model_source, const std::vector<std::uint8_t>& letters,
                             const Workers& workers) {
    const std::vector<std::uint8_t> searched(
        letters.begin(), letters.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(letters.size(), MAX_CIPHER_LETTERS)));
    PooledSearch search;
    // Two results, as the margin is the first's likelihood less the second's.
    search.count = 2;
    search.workers = workers;
    search.searches = WIDE_SIXES_SEARCHES;
    const std::vector<PooledSixes> found = pooled_sixes_candidates(model_source, {&searched}, search);
    SixesEvidence evidence;
    // Without a runner-up, as after an early stop, the defaults stand: not clear, margin 0.
    if (found.size() < 2 || found[0].positions.empty()) return evidence;
    std::copy(found[0].sixes, found[0].sixes + SIXES_LETTERS, evidence.best.sixes);
    evidence.best.position = found[0].positions[0];
    evidence.best.by_likelihood = true;
    evidence.margin = found[0].likelihood - found[1].likelihood;
    evidence.clear = pooled_sixes_clear(found);
    return evidence;
}

}  // namespace purple
