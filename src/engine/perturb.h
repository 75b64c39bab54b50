// The random change made between climbs: three letters rotated by three draws.
#pragma once

#include "engine/random_source.h"

namespace purple {

// Draws a, b, c in that order; the letter at a goes to b, the one at b to c, the one at c to a.
// Coinciding indices give an exchange or no change.
template <typename Code>
void perturb_letters(RandomSource& random, Code* letters, int n) {
    const int a = next_random_index(random, n);
    const int b = next_random_index(random, n);
    const int c = next_random_index(random, n);
    const Code saved = letters[b];
    letters[b] = letters[a];
    letters[a] = letters[c];
    letters[c] = saved;
}

}  // namespace purple
