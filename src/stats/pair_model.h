// Probabilities of letter pairs in a plaintext sample.
#pragma once

#include "machine/machine.h"
#include "stats/source_text.h"

namespace purple {

// Probability of each letter pair in the sample, smoothed so that none is 0.
struct PairModel {
    double probability[ALPHABET_LETTERS][ALPHABET_LETTERS];
    double log_probability[ALPHABET_LETTERS][ALPHABET_LETTERS];
};

void build_pair_model(const SourceText& source, PairModel& model);

}  // namespace purple
