#include "engine/incremental_climb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <random>

#include "support/cipher_file.h"
#include "support/english_tables.h"
#include "support/program_run.h"

using namespace purple;

namespace {

// climb_to_top_above against passes run one by one: no floor climbs to the top, a floor after
// the first or second pass stops it there, and a floor the climb clears changes nothing.
TEST(ClimbFloorsTest, StopsWhereAFloorIsMissedAndClimbsOnOtherwise) {
    const std::unique_ptr<Ciphertext> cipher = read_cipher_file(fixture_path("solve/long_cipher.txt"));
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, cipher->letters, cipher->n, english_tables().trigrams);
    MachineSettings settings;
    settings.sixes_start = 3;
    settings.twenties_start[0] = 7;
    settings.twenties_start[1] = 11;
    settings.twenties_start[2] = 19;
    set_incremental_settings(*climb, settings);
    std::mt19937_64 random(5);
    for (int start = 0; start < 6; ++start) {
        std::uint8_t from[ALPHABET_LETTERS];
        for (int k = 0; k < ALPHABET_LETTERS; ++k) from[k] = static_cast<std::uint8_t>('A' + k);
        std::shuffle(from, from + ALPHABET_LETTERS, random);
        // The first pass, the second (a pass that does not raise the score changes no letter),
        // and the climb to the top.
        std::uint8_t one[ALPHABET_LETTERS], two[ALPHABET_LETTERS], top[ALPHABET_LETTERS];
        std::memcpy(one, from, sizeof one);
        const std::int32_t first = incremental_climb_pass(*climb, one, SIXES_LETTERS);
        std::memcpy(two, one, sizeof two);
        const std::int32_t second = std::max(first, incremental_climb_pass(*climb, two, SIXES_LETTERS));
        std::memcpy(top, from, sizeof top);
        const std::int32_t highest = climb_to_top(*climb, top, SIXES_LETTERS);
        const struct {
            std::int32_t floors[2];
            const std::uint8_t* letters;
            std::int32_t score;
        } cases[] = {
            {{0, 0}, top, highest},
            {{first, second}, top, highest},  // a score on its floor goes on
            {{first + 1, 0}, one, first},
            {{0, second + 1}, two, second},
        };
        for (const auto& c : cases) {
            std::uint8_t alphabet[ALPHABET_LETTERS];
            std::memcpy(alphabet, from, sizeof alphabet);
            EXPECT_EQ(climb_to_top_above(*climb, alphabet, SIXES_LETTERS, c.floors), c.score) << "start " << start;
            EXPECT_EQ(std::memcmp(alphabet, c.letters, sizeof alphabet), 0) << "start " << start;
        }
    }
}

}  // namespace
