/*
 * Tells sixes candidates apart by position and set of letters, leaving score and origin aside, and
 * uses that to keep a list free of repeats.
 */
#include "solve/key/candidate.h"

#include <algorithm>

namespace purple {

// Sorts copies, since the callers' arrays hold the letters in contact order.
bool same_sixes_letters(const std::uint8_t* a, const std::uint8_t* b) {
    std::uint8_t sorted_a[SIXES_LETTERS], sorted_b[SIXES_LETTERS];
    std::copy(a, a + SIXES_LETTERS, sorted_a);
    std::copy(b, b + SIXES_LETTERS, sorted_b);
    std::sort(sorted_a, sorted_a + SIXES_LETTERS);
    std::sort(sorted_b, sorted_b + SIXES_LETTERS);
    return std::equal(sorted_a, sorted_a + SIXES_LETTERS, sorted_b);
}

bool same_candidate(const SixesCandidate& a, const SixesCandidate& b) {
    return a.position == b.position && same_sixes_letters(a.sixes, b.sixes);
}

// The earlier of two equal candidates stays, with its own score and letter order.
void add_new_candidate(std::vector<SixesCandidate>& list, const SixesCandidate& candidate, int count) {
    if (static_cast<int>(list.size()) >= count) return;
    for (const SixesCandidate& earlier : list)
        if (same_candidate(earlier, candidate)) return;
    list.push_back(candidate);
}

}  // namespace purple
