// The step table laid out by place, sixteen positions at a time, against the byte-by-byte
// reference.
#include "engine/step_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

using namespace purple;

namespace {
struct PlaceRows {
    std::uint8_t rows[ALPHABET_LETTERS + 1][POSITION_ROOM];
};
}  // namespace

// Lengths around the blocks of sixteen and the longest text: the same bytes, and nothing written
// past the text.
TEST(StepRowsTest, BlocksGiveTheSameRowsAsTheReference) {
    auto steps = std::make_unique<StepTable>();
    std::mt19937 random(11);
    for (auto& line : steps->place)
        for (std::uint8_t& place : line) place = static_cast<std::uint8_t>(random() % ALPHABET_LETTERS);
    auto fast = std::make_unique<PlaceRows>();
    auto plain = std::make_unique<PlaceRows>();
    for (const int n : {0, 1, 15, 16, 17, 31, 33, 1000, MAX_STEP_TABLE_LETTERS - 1, MAX_STEP_TABLE_LETTERS}) {
        std::memset(fast->rows, 0xee, sizeof fast->rows);
        std::memset(plain->rows, 0xee, sizeof plain->rows);
        transpose_step_table(*steps, n, fast->rows);
        transpose_step_table_plain(*steps, n, plain->rows);
        ASSERT_EQ(std::memcmp(fast->rows, plain->rows, sizeof fast->rows), 0) << n << " letters";
        if (n == 0) continue;
        for (int place = 0; place < ALPHABET_LETTERS; ++place)
            ASSERT_EQ(plain->rows[place][n - 1], steps->place[n - 1][place]);
    }
}
