#include "solve/twenties/chain_climb.h"

#include <cstring>

#include "engine/fixed_sequence.h"
#include "engine/incremental_climb.h"
#include "machine/machine.h"

namespace purple {

namespace {

constexpr ChainLimits SHORT_MESSAGE_CHAIN = {CHAIN_PASSES, CHAIN_STALE};

// The letter at place a goes to b, the one at b to c, the one at c to a (all places from
// `first` on); coinciding places give an exchange or no change.
void rotate_three(std::uint8_t* alphabet, int first, std::uint64_t& state) {
    const auto count = static_cast<std::uint64_t>(ALPHABET_LETTERS - first);
    auto place = [&] { return first + static_cast<int>(next_fixed_value(state) % count); };
    const int a = place();
    const int b = place();
    const int c = place();
    const std::uint8_t saved = alphabet[b];
    alphabet[b] = alphabet[a];
    alphabet[a] = alphabet[c];
    alphabet[c] = saved;
}

}  // namespace

std::int32_t chain_climb(IncrementalClimb& climb, std::uint8_t* alphabet, std::uint64_t seed,
                         const ChainLimits& limits) {
    if (limits.passes <= 0) return climb_to_top(climb, alphabet, SIXES_LETTERS);
    const int first = limits.whole_alphabet ? 0 : SIXES_LETTERS;
    std::int32_t top = climb_to_top(climb, alphabet, first);
    std::uint8_t best[ALPHABET_LETTERS];
    std::memcpy(best, alphabet, ALPHABET_LETTERS);
    std::uint64_t state = seed;
    for (int pass = 0, stale = 0; pass < limits.passes && stale < limits.stale; ++pass) {
        // The chain walks on from where the last pass left it, better than the best or not.
        rotate_three(alphabet, first, state);
        const std::int32_t score = incremental_climb_pass(climb, alphabet, first);
        if (score > top) {
            top = score;
            stale = 0;
            std::memcpy(best, alphabet, ALPHABET_LETTERS);
        } else {
            ++stale;
        }
    }
    std::memcpy(alphabet, best, ALPHABET_LETTERS);
    return climb_to_top(climb, alphabet, first);
}

ChainLimits chain_limits_for(int n, bool chains) {
    return chains || plan_for_length(n).chains ? SHORT_MESSAGE_CHAIN : ChainLimits{};
}

}  // namespace purple
