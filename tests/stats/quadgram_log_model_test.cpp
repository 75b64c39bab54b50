#include "stats/quadgram_log_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace purple;

namespace {

std::vector<std::uint8_t> numbers(const std::string& text) {
    std::vector<std::uint8_t> letters;
    for (const char c : text) letters.push_back(static_cast<std::uint8_t>(c - 'A'));
    return letters;
}

std::int32_t weight(const QuadgramLogModel& model, const std::string& group) {
    const std::vector<std::uint8_t> g = numbers(group);
    return model.weights[static_cast<std::size_t>(17576 * g[0] + 676 * g[1] + 26 * g[2] + g[3])];
}

std::int32_t expected(double probability) {
    return static_cast<std::int32_t>(std::lround(100 * std::log2(probability)));
}

}  // namespace

// The sample ABCDABCE, counted by hand: D follows ABC once in two, BC once in two, C once in
// two; D is 1 of its 8 letters. After letters the sample never shows leading a group, their
// shares go to the single letter's. A text's sum is that of its quadruples in turn.
TEST(QuadgramLogModelTest, WeighsEachLetterByTheThreeBeforeIt) {
    SourceText source;
    const std::string text = "ABCDABCE";
    source.letters.assign(text.begin(), text.end());
    QuadgramLogModel model;
    build_quadgram_log_model(source, model);
    ASSERT_EQ(model.weights.size(), static_cast<std::size_t>(QUADGRAM_ENTRIES));

    const double d = 1.5 / 21;  // (1 + 0.5) / (8 + 0.5 * 26)
    EXPECT_EQ(weight(model, "ABCD"), expected(0.4 * 0.5 + 0.4 * 0.5 + 0.15 * 0.5 + 0.05 * d));
    EXPECT_EQ(weight(model, "ABCE"), weight(model, "ABCD"));
    // A always follows BCD, CD and D; A is 2 of the 8 letters.
    EXPECT_EQ(weight(model, "BCDA"), expected(0.4 + 0.4 + 0.15 + 0.05 * 2.5 / 21));
    // ZBC was never seen: its share goes to D's; D follows BC and C once in two.
    EXPECT_EQ(weight(model, "ZBCD"), expected(0.4 * 0.5 + 0.15 * 0.5 + 0.45 * d));
    EXPECT_EQ(weight(model, "ZZZD"), expected(d));

    const std::vector<std::uint8_t> letters = numbers(text);
    EXPECT_EQ(quadgram_log_sum(model, letters.data(), 8),
              weight(model, "ABCD") + weight(model, "BCDA") + weight(model, "CDAB") + weight(model, "DABC") +
                  weight(model, "ABCE"));
    EXPECT_EQ(quadgram_log_sum(model, letters.data(), 3), 0);
}
