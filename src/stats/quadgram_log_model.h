// Weights of letter quadruples as the log probability of each letter given the three before
// it: the sample's quadruple, triple, pair and letter frequencies mixed (interpolated), as the
// trigram log model mixes three. Over letters too few for a verdict, annealing runs under the
// trigram log model reach many tops; summed over each top's plaintext, these weights pick the
// key among them more often than the weights the runs followed (docs/tuning.md, "Tops judged
// by letter quadruples").
#pragma once

#include <cstdint>
#include <vector>

#include "stats/source_text.h"

namespace purple {

constexpr int QUADGRAM_ENTRIES = 26 * 26 * 26 * 26;

// The shares of the mix: the quadruple's, the triple's, the pair's; the single letter's is the
// rest. A share whose leading letters the sample never shows goes to the single letter's.
constexpr double QUADGRAM_MODEL_SHARE = 0.4;
constexpr double QUADGRAM_MODEL_TRIPLE_SHARE = 0.4;
constexpr double QUADGRAM_MODEL_PAIR_SHARE = 0.15;

// Indexed 17576*w + 676*x + 26*y + z for the letters w, x, y, z (0-25): 100 * log2 of the
// mixed probability of z after w, x, y, rounded (at most 0; about -2,600 at the least).
struct QuadgramLogModel {
    std::vector<std::int32_t> weights;
};

void build_quadgram_log_model(const SourceText& source, QuadgramLogModel& model);

// The sum of the weights of the n - 3 quadruples of `letters` (letter numbers 0-25; n <= 3000,
// so the sum fits); 0 for fewer than four letters.
std::int32_t quadgram_log_sum(const QuadgramLogModel& model, const std::uint8_t* letters, int n);

}  // namespace purple
