// The climb shared by the searches of the six letters: exchanges within the six, then
// replacements of one of them by another letter, each kept when it raises the likelihood,
// until a round keeps none.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "machine/machine.h"

namespace purple {

// `likelihood(sixes)` weighs six letter codes in contact order. Leaves the top reached in
// `sixes` and returns its likelihood.
template <typename Likelihood>
double climb_six_letters(std::uint8_t* sixes, const Likelihood& likelihood) {
    double best = likelihood(sixes);
    auto keep_if_better = [&]() {
        const double score = likelihood(sixes);
        if (score <= best) return false;
        best = score;
        return true;
    };
    for (bool improved = true; improved;) {
        improved = false;
        for (int k = 0; k < SIXES_LETTERS; ++k) {
            for (int l = k + 1; l < SIXES_LETTERS; ++l) {
                std::swap(sixes[k], sixes[l]);
                if (keep_if_better()) improved = true;
                else std::swap(sixes[k], sixes[l]);
            }
        }
        for (int k = 0; k < SIXES_LETTERS; ++k) {
            for (std::uint8_t letter = 'A'; letter <= 'Z'; ++letter) {
                if (std::find(sixes, sixes + SIXES_LETTERS, letter) != sixes + SIXES_LETTERS) continue;
                const std::uint8_t old = sixes[k];
                sixes[k] = letter;
                if (keep_if_better()) improved = true;
                else sixes[k] = old;
            }
        }
    }
    return best;
}

}  // namespace purple
