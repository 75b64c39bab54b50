/*
 * Pins the random index source to fixed numbers, so that a change in its arithmetic shows up as a
 * changed sequence. Seeding comes first in each test, and every draw then moves the same source
 * on, so the expected values hold only for the exact order of calls written here.
 */
#include "engine/random_source.h"

#include <gtest/gtest.h>

#include <vector>

using namespace purple;

namespace {

// Advances the caller's source by count draws, so a second call goes on where the first stopped.
std::vector<int> draws(RandomSource& source, int n, int count) {
    std::vector<int> result;
    for (int k = 0; k < count; ++k) result.push_back(next_random_index(source, n));
    return result;
}

TEST(RandomSourceTest, SequencesOfBothAttackSeeds) {
    struct Case {
        std::int32_t seed;
        int first;
        int later_n;
        std::vector<int> later;
    };
    const Case cases[] = {
        {-1, 7, 26, {6, 2, 15, 23, 5, 12, 24, 3, 10, 13, 2, 10}},
        {-123456, 13, 20, {15, 4, 0, 14, 13, 15, 13, 9, 18, 8, 16, 6}},
        {0, 7, 26, {6, 2, 15, 23, 5, 12, 24, 3, 10, 13, 2, 10}},  // 0 acts as -1
    };
    for (const Case& c : cases) {
        RandomSource source;
        seed_random_source(source, c.seed);
        // This draw is over 26 even where the later ones are over 20, and it has to come first:
        // the later list starts at the second draw.
        EXPECT_EQ(next_random_index(source, 26), c.first) << c.seed;
        EXPECT_EQ(draws(source, c.later_n, static_cast<int>(c.later.size())), c.later) << c.seed;
    }
}

TEST(RandomSourceTest, InternalStatesAfterInitialisationAndFirstDraw) {
    RandomSource source;
    seed_random_source(source, -1);
    next_random_index(source, 26);
    EXPECT_EQ(source.main_state, 1454538876);
    EXPECT_EQ(source.second_state, 40692);
    // As a share of 2^31 this is about 0.285, and 0.285 * 26 is about 7.4, which agrees with the
    // first index 7 expected for seed -1.
    EXPECT_EQ(source.last_output, 612850790);
    // The first draw reads and replaces entry 25, so both ends of the table still hold
    // what the initialisation stored.
    EXPECT_EQ(source.shuffle_table[0], 1720212868);
    EXPECT_EQ(source.shuffle_table[31], 1860990862);
}

TEST(RandomSourceTest, ReseedingRestartsTheSequence) {
    RandomSource source;
    seed_random_source(source, -7);
    const std::vector<int> first = draws(source, 26, 50);
    // Moves the source off by 33 draws over another range, so the match below depends on reseeding
    // alone.
    draws(source, 20, 33);
    seed_random_source(source, -7);
    EXPECT_EQ(draws(source, 26, 50), first);
}

TEST(RandomSourceTest, EdgeSeedsAndRanges) {
    RandomSource most_negative, one;
    seed_random_source(most_negative, INT32_MIN);  // its negation does not fit: acts as 1
    seed_random_source(one, -1);
    EXPECT_EQ(draws(most_negative, 26, 20), draws(one, 26, 20));

    RandomSource source;
    seed_random_source(source, -99);
    for (int k = 0; k < 1000; ++k) {
        EXPECT_EQ(next_random_index(source, 1), 0);
        const int index = next_random_index(source, 26);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 26);
    }
}

}  // namespace
