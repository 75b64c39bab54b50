// Chains of climbs for short messages, whose few letter triples leave a climb many local tops:
// a chain goes on from the top a climb stops at, three of the twenty letters rotated at random,
// one more pass from there, and so on, the best arrangement seen kept (how often it reaches the
// key: docs/tuning.md, "Chains").
#pragma once

#include <cstdint>

#include "engine/climb_state.h"
#include "solve/plan/length_plan.h"

namespace purple {

struct ChainLimits {
    int passes = 0;  // passes after the first climb, at most; 0: no chain (a single climb)
    int stale = 0;   // passes in a row without a new best that end the chain
    // The sixes letters (places 0-5) are climbed and rotated with the twenties letters: the
    // chain searches the whole plugboard at its combination, the sixes letters it starts from
    // only a guess. A single climb keeps them.
    bool whole_alphabet = false;
};

// Climbs the twenties places (6-25) of `alphabet` (26 codes 'A'..'Z', sixes letters at 0-5,
// not moved unless limits.whole_alphabet) to the top under the climb's step table, then goes
// on with up to limits.passes passes, each after a random rotation of three of those letters
// (drawn from `seed` alone). Leaves the best arrangement seen, climbed to its top, in
// `alphabet` and returns its score: never less than the first climb's.
std::int32_t chain_climb(IncrementalClimb& climb, std::uint8_t* alphabet, std::uint64_t seed,
                         const ChainLimits& limits);

// The chain limits for the restart search of a message of n letters: none where the length
// plan gives none, unless `chains` asks for them all the same. The chains keep their sixes letters; a probe's search
// (message/candidate_search.cpp) sets whole_alphabet.
ChainLimits chain_limits_for(int n, bool chains = false);

}  // namespace purple
