// A sharper judge of the sixes letters for short messages. The likelihood search weighs each
// pair of neighbouring letters; where the six letters are mostly rare, too few positions
// decipher to known letters for pairs to tell the key from its neighbours. Here each letter is
// weighed given the two before it (known letters, or "one of the twenty others" lumped into
// one state), and the likelihood search's best results are climbed again under that weight.
#pragma once

#include <cstdint>
#include <vector>

#include "attacks/intake.h"
#include "solve/key/candidate.h"
#include "stats/source_text.h"

namespace purple {

// How many of the likelihood search's results are climbed again.
constexpr int TRIPLE_CLIMB_STARTS = 40;

// Smoothed weight of every letter triple in the sample (indexed 676 x + 26 y + z): its count
// plus half of what the pair counts predict, so that no triple the pairs allow is impossible.
struct TripleModel {
    std::vector<double> weight;
    // The weights summed over any letter in any of the three places: 27 x 27 x 27, where
    // ANY_LETTER (26) in a place stands for the sum over all 26.
    std::vector<double> extended;
};
constexpr int ANY_LETTER = ALPHABET_LETTERS;
constexpr int EXTENDED_SIDE = ALPHABET_LETTERS + 1;

// The model of the sample's letters; false when it holds fewer than three letters.
bool build_triple_model(const SourceText& source, TripleModel& model);

// The six letters by place, then "one of the twenty others".
constexpr int TRIPLE_STATES = SIXES_LETTERS + 1;

// Log weight of each state given the two before it, for one set of six letters in contact order.
struct TripleWeights {
    double log_weight[TRIPLE_STATES][TRIPLE_STATES][TRIPLE_STATES];
};

TripleWeights triple_weights(const TripleModel& model, const std::uint8_t sixes[SIXES_LETTERS]);

// Log likelihood of the decipherment of n cipher letters under those weights, the six letters
// and a sixes start position (0-based).
double weighed_triple_likelihood(const TripleWeights& weights, const std::uint8_t* letters, int n,
                                 const std::uint8_t sixes[SIXES_LETTERS], int position);

// The same log likelihood at every sixes start position at once: likelihood[p] is
// weighed_triple_likelihood(..., p), bit for bit (each position's terms are added in the same
// order); the positions are worked side by side, so this takes a fraction of 25 single calls.
void weighed_triple_likelihoods(const TripleWeights& weights, const std::uint8_t* letters, int n,
                                const std::uint8_t sixes[SIXES_LETTERS], double likelihood[SWITCH_POSITIONS]);

// Log likelihood of the decipherment under six letters in contact order at a sixes start
// position (0-based), each letter given the two before it, the other twenty letters unknown.
double sixes_triple_likelihood(const TripleModel& model, const Ciphertext& ciphertext,
                               const std::uint8_t sixes[SIXES_LETTERS], int position);

// Climbs each start (exchanges within the six, replacements by other letters) under the triple
// likelihood and returns the best `count` distinct results, best first. Deterministic for any
// number of threads.
std::vector<SixesCandidate> climb_sixes_by_triples(const TripleModel& model, const Ciphertext& ciphertext,
                                                   const std::vector<SixesCandidate>& starts, int count,
                                                   int threads = 0);

// The candidates taken in turn from the lists, first[0], second[0], ..., first[1], ..., leaving
// out repeats, until there are `count`.
std::vector<SixesCandidate> take_sixes_candidates_in_turn(const std::vector<std::vector<SixesCandidate>>& lists,
                                                          int count);

}  // namespace purple
