/*
 * Each draw advances two multiplicative generators by one step and mixes them through a table of
 * earlier outputs, then scales the result to an index. Seeding only stores the seed; a state of 0
 * or less makes the next draw fill the table first. All state lives in the caller's RandomSource,
 * which is changed without a lock.
 */
#include "engine/random_source.h"

namespace purple {

namespace {

constexpr std::int64_t MAIN_MULTIPLIER = 40014;
constexpr std::int64_t MAIN_MODULUS = 2147483563;
constexpr std::int64_t SECOND_MULTIPLIER = 40692;
constexpr std::int64_t SECOND_MODULUS = 2147483399;
constexpr int DISCARDED_STEPS = 8;
// Rounded up so that the largest output still gives a valid slot: 2147483562 / 67108862 is 31.
constexpr std::int32_t SLOT_DIVISOR = 1 + static_cast<std::int32_t>((MAIN_MODULUS - 1) / RANDOM_SHUFFLE_SIZE);
constexpr std::int32_t WRAP_ADDEND = static_cast<std::int32_t>(MAIN_MODULUS - 1);
constexpr double SCALE = 1.0 / static_cast<double>(MAIN_MODULUS);
constexpr double CEILING = 0.99999988;

std::int32_t step_main(std::int32_t state) {
    return static_cast<std::int32_t>(MAIN_MULTIPLIER * state % MAIN_MODULUS);
}

std::int32_t step_second(std::int32_t state) {
    return static_cast<std::int32_t>(SECOND_MULTIPLIER * state % SECOND_MODULUS);
}

void initialise(RandomSource& source) {
    // Negating the seed in 64 bits: the most negative value does not fit in 32.
    const std::int64_t negated = -static_cast<std::int64_t>(source.main_state);
    source.main_state = negated >= 1 && negated <= INT32_MAX ? static_cast<std::int32_t>(negated) : 1;
    source.second_state = source.main_state;
    for (int step = 0; step < DISCARDED_STEPS + RANDOM_SHUFFLE_SIZE; ++step) {
        source.main_state = step_main(source.main_state);
        // Filled from the top down: step 8 writes slot 31 and step 39 writes slot 0.
        if (step >= DISCARDED_STEPS) source.shuffle_table[RANDOM_SHUFFLE_SIZE - 1 - (step - DISCARDED_STEPS)] = source.main_state;
    }
    source.last_output = source.shuffle_table[0];
}

}  // namespace

void seed_random_source(RandomSource& source, std::int32_t seed) {
    source.main_state = seed;
}

std::int32_t next_random_index(RandomSource& source, std::int32_t n) {
    if (source.main_state <= 0) initialise(source);
    source.main_state = step_main(source.main_state);
    source.second_state = step_second(source.second_state);
    const std::int32_t slot = source.last_output / SLOT_DIVISOR;
    source.last_output = source.shuffle_table[slot] - source.second_state;
    source.shuffle_table[slot] = source.main_state;
    // The difference can be zero or negative; the addend brings it back to 1 .. MAIN_MODULUS - 1,
    // as the next slot division needs.
    if (source.last_output < 1) source.last_output += WRAP_ADDEND;
    double u = source.last_output * SCALE;
    // With n = 26 the cap gives 25.99999688, cut to 25.
    if (u > CEILING) u = CEILING;
    return static_cast<std::int32_t>(n * u);
}

}  // namespace purple
