// The vector path of a trial of the incremental climb, for processors with AVX-512 (with VBMI
// and VBMI2). Elsewhere processor_has_vector_trials() is false and the others are never called.
#pragma once

#include <cstdint>

#include "engine/climb_state.h"

namespace purple {

bool processor_has_vector_trials();

// Exchanges places i and j, keeps the trial positions as a set and deciphers every position.
void decipher_trial_vector(IncrementalClimb& climb, int i, int j);

// The change of the sum that the deciphered trial brings, from the kept weights of its groups.
std::int32_t trial_change_vector(IncrementalClimb& climb);

}  // namespace purple
