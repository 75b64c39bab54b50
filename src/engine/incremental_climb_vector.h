// The vector paths of a trial of the incremental climb: AVX2, and AVX-512 with VBMI and VBMI2.
// A trial exchanges two places, keeps its positions as a set and deciphers every position of
// the text; a rejected trial leaves nothing to undo. Called only for a path the processor runs.
#pragma once

#include <cstdint>

#include "engine/climb_state.h"

namespace purple {

// True when this processor (and build) can run the path; always for the portable one.
bool processor_runs(TrialPath path);

// The fastest path the processor runs: AVX-512, then AVX2, then the portable one.
TrialPath widest_trial_path();

// Exchanges places i and j, keeps the trial positions as a set and deciphers every position,
// on climb.trial_path (a vector path).
void decipher_trial_vector(IncrementalClimb& climb, int i, int j);

// The change of the sum that the deciphered trial brings, from the kept weights of its groups.
std::int32_t trial_change_vector(IncrementalClimb& climb);

}  // namespace purple
