// Seeded source of random indices: two combined congruential generators with a
// 32-entry shuffle table. The sequence depends on the seed alone.
#pragma once

#include <cstdint>

namespace purple {

constexpr int RANDOM_SHUFFLE_SIZE = 32;

struct RandomSource {
    std::int32_t main_state = 0;  // 0 or less: a seed, taken up by the next draw
    std::int32_t second_state = 0;
    std::int32_t shuffle_table[RANDOM_SHUFFLE_SIZE] = {};
    std::int32_t last_output = 0;
};

// Seed must be 0 or less; the source initialises itself at the next draw.
void seed_random_source(RandomSource& source, std::int32_t seed);

// Index in [0, n), n >= 1.
std::int32_t next_random_index(RandomSource& source, std::int32_t n);

}  // namespace purple
