// A sixes candidate: what the sixes stage hands on to the searches of the twenties letters.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace purple {

// Six letters in contact order at a sixes start position (1-based), with the bigram score of
// the sixes attack's climb that found them (0 when the likelihood search found them).
struct SixesCandidate {
    std::uint8_t sixes[SIXES_LETTERS] = {};
    int position = 1;
    std::int32_t score = 0;
    bool by_likelihood = false;
};

// True when the two hold the same six letters, in any order.
bool same_sixes_letters(const std::uint8_t* a, const std::uint8_t* b);

// True when the two hold the same six letters at the same position.
bool same_candidate(const SixesCandidate& a, const SixesCandidate& b);

// Appends `candidate` unless `list` already holds the same one or holds `count`.
void add_new_candidate(std::vector<SixesCandidate>& list, const SixesCandidate& candidate, int count);

}  // namespace purple
