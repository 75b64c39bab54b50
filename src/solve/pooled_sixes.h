// The sixes letters of several messages enciphered under one plugboard, each message with its
// own sixes start position: every message adds its letters to the evidence for the six letters
// and their order. A guess is weighed by the triple likelihood of each message at its best
// start position, summed over the messages.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/machine.h"
#include "solve/sixes_triples.h"
#include "stats/source_text.h"

namespace purple {

struct PooledSixes {
    std::uint8_t sixes[SIXES_LETTERS] = {};  // contact order
    std::vector<int> positions;               // each message's best sixes start position, 1-based
    double likelihood = 0;
};

// The summed likelihood of six letters over the messages (codes 'A'..'Z'), with each message's
// best start position in `positions` when given.
double pooled_sixes_likelihood(const TripleModel& model, const std::vector<const std::vector<std::uint8_t>*>& messages,
                               const std::uint8_t sixes[SIXES_LETTERS], std::vector<int>* positions = nullptr);

using SixLetters = std::array<std::uint8_t, SIXES_LETTERS>;

// Climbs six letters and their order (exchanges within the six, replacements by other letters)
// from each of `seeds` and from `random_starts` fixed random guesses, and returns the best
// `count` results with distinct letter sets, best first. The same on any number of threads.
std::vector<PooledSixes> climb_pooled_sixes(const TripleModel& model,
                                            const std::vector<const std::vector<std::uint8_t>*>& messages,
                                            const std::vector<SixLetters>& seeds, int random_starts, int count,
                                            int threads = 0);

constexpr int POOLED_SEEDS_PER_MESSAGE = 10;  // each message's own best guesses climbed again over all
constexpr int POOLED_RANDOM_STARTS = 64;

// The best `count` guesses for the messages (codes 'A'..'Z', at most 3000 letters each) from
// the sample's statistics: each message's own likeliest six letters (sixes_likelihood.h,
// sixes_triples.h) and fixed random guesses, climbed over all the messages.
std::vector<PooledSixes> pooled_sixes_candidates(const SourceText& source,
                                                 const std::vector<const std::vector<std::uint8_t>*>& messages,
                                                 int count, int threads = 0);

}  // namespace purple
