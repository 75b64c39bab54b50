// When a solve may call its key found, by message length and by how many of its letters are
// the key's sixes letters: never where chance reaches real text's score, and only well clear
// of chance elsewhere, the same for any statistics source.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solve/outcome/verdict.h"

using namespace purple;

namespace {

struct VerdictCase {
    int letters;
    double share;        // of what real text of that length scores
    double sixes_share;  // of the cipher letters that are the key's sixes letters
    SolveStatus status;
    const char* why;
};

// A share of sixes letters of 0.23 is what six letters of average frequency give.
const VerdictCase CASES[] = {
    {2, 1.0, 0.23, SolveStatus::too_short, "no letter groups at all"},
    {5, 1.5, 0.23, SolveStatus::too_short, "a word: any key reads as text"},
    {60, 1.0, 0.23, SolveStatus::too_short, "random letters reach 0.97 here"},
    {100, 0.97, 0.23, SolveStatus::too_short, "random letters reach 0.79, a tenth of real text stays below 0.75"},
    {150, 0.85, 0.23, SolveStatus::solved, "real text of 150 letters, median"},
    {150, 0.71, 0.23, SolveStatus::solved, "real text of 150 letters, lowest slices"},
    {150, 0.66, 0.23, SolveStatus::not_solved, "above the most random letters reach (0.63)"},
    {150, 0.71, 0.29, SolveStatus::solved, "sixes letters a little more common than average: wrong keys reached 0.59"},
    {150, 0.73, 0.32, SolveStatus::solved, "sixes letters more common still: a little higher bar"},
    {150, 0.71, 0.32, SolveStatus::not_solved, "enough for sixes letters of average frequency, not for these"},
    {150, 0.79, 0.41, SolveStatus::too_short,
     "wrong twenties letters under right sixes letters this common reached 0.69-0.71"},
    {150, 0.90, 0.51, SolveStatus::too_short, "wrong twenties letters under such sixes letters reached 0.79"},
    {200, 0.71, 0.23, SolveStatus::solved, "real text, lowest slices"},
    {200, 0.60, 0.23, SolveStatus::not_solved, "above what random letters reach (0.53)"},
    {200, 0.75, 0.49, SolveStatus::too_short, "wrong twenties letters under such sixes letters reached 0.71"},
    {300, 0.66, 0.23, SolveStatus::solved, "the floor holds from 200 letters on"},
    {300, 0.71, 0.45, SolveStatus::solved, "well above the 0.57 such sixes letters give a wrong key"},
    {300, 0.67, 0.45, SolveStatus::not_solved, "too near what such sixes letters give a wrong key"},
    {1000, 0.65, 0.23, SolveStatus::solved, "long message: the floor"},
    {1000, 0.64, 0.23, SolveStatus::not_solved, "long message: below the floor"},
    {1000, 0.65, 0.50, SolveStatus::solved, "long message: the floor, whatever the sixes letters"},
};

// The verdict follows the share of real text, whatever the source's score per group.
TEST(VerdictTest, ByLengthShareOfRealTextAndShareOfSixesLetters) {
    for (const double per_group : {5.056, 2.5, 9.0}) {
        for (const VerdictCase& c : CASES) {
            const std::int32_t expected = expected_text_score(per_group, c.letters);
            const auto score = static_cast<std::int32_t>(std::ceil(c.share * expected));
            EXPECT_EQ(judge_score(score, c.letters, per_group, c.sixes_share), c.status)
                << c.letters << " letters, share " << c.share << ", sixes letters " << c.sixes_share << ", per group "
                << per_group << ": " << c.why;
        }
    }
}

TEST(VerdictTest, RequiredShareFallsWithLengthToTheFlatShare) {
    for (const double sixes_share : {0.0, 0.23, 0.45}) {
        const int shortest = min_verdict_letters(sixes_share);
        EXPECT_FALSE(verdict_possible(shortest - 1, sixes_share));
        EXPECT_TRUE(verdict_possible(shortest, sixes_share));
        EXPECT_LE(required_share(shortest, sixes_share), MAX_REQUIRED_SHARE);
        for (int n = shortest; n < 3000; ++n) {
            ASSERT_TRUE(verdict_possible(n, sixes_share)) << n;
            ASSERT_LE(required_share(n + 1, sixes_share), required_share(n, sixes_share)) << n;
            ASSERT_GE(required_share(n, sixes_share), READABLE_SHARE) << n;
        }
        EXPECT_EQ(required_share(3000, sixes_share), READABLE_SHARE);
    }
    // Sixes letters of average frequency or rarer leave the bar where chance on random letters sets it.
    EXPECT_EQ(min_verdict_letters(0.0), 139);
    EXPECT_EQ(min_verdict_letters(0.30), 139);
    EXPECT_GT(min_verdict_letters(0.45), 139);
    // Five letters all of them sixes letters: the length stated is that of the most common six.
    EXPECT_EQ(min_verdict_letters(1.0), min_verdict_letters(MOST_SIXES_SHARE));
    EXPECT_LT(min_verdict_letters(1.0), 400);
}

TEST(VerdictTest, ShareOfSixesLetters) {
    const std::uint8_t sixes[SIXES_LETTERS] = {'E', 'T', 'A', 'O', 'I', 'N'};
    const std::string letters = "ETAOINXXXXQQ";
    const auto* codes = reinterpret_cast<const std::uint8_t*>(letters.data());
    EXPECT_DOUBLE_EQ(sixes_letter_share(sixes, codes, 12), 0.5);
    EXPECT_DOUBLE_EQ(sixes_letter_share(sixes, codes, 6), 1.0);
    EXPECT_DOUBLE_EQ(sixes_letter_share(sixes, codes + 6, 6), 0.0);
    EXPECT_DOUBLE_EQ(sixes_letter_share(sixes, codes, 0), 0.0);
}

// The search goes on while no key is good enough; too short for a verdict, it settles for
// text-like keys rather than fit chance longer.
TEST(VerdictTest, SearchGoesOnUntilAKeyCanBeCalledSolved) {
    const double per_group = 5.0;
    for (const double sixes_share : {0.23, 0.5}) {
        for (const int n : {5, 60, 90, 100, 1000}) {
            if (verdict_possible(n, sixes_share))
                EXPECT_EQ(search_goal(per_group, n, sixes_share), solved_score(per_group, n, sixes_share)) << n;
            else
                EXPECT_EQ(search_goal(per_group, n, sixes_share), readable_score(per_group, n)) << n;
        }
    }
    // Too short only for such common sixes letters: the search goes on for a key that scores what
    // one would need, well above the 0.72 wrong keys reach under them, not for one that reads.
    const std::int32_t real = expected_text_score(per_group, 150);
    EXPECT_EQ(judge_score(search_goal(per_group, 150, 0.45), 150, per_group, 0.45), SolveStatus::too_short);
    EXPECT_GE(search_goal(per_group, 150, 0.45), std::ceil(0.85 * real));
    EXPECT_EQ(search_goal(per_group, 150, 0.9), real);
}

// The bar measured on a message: for scores drawn from a Gumbel law, the best of m wrong keys
// stays below it but with chance CHANCE_RISK, so it sits at the law's 1 - risk / m quantile.
TEST(ChanceBarTest, QuantileOfTheBestOfTheKeysCompared) {
    const double mode = 500, scale = 15;
    std::vector<std::int32_t> scores;
    for (int k = 0; k < 400; ++k)
        scores.push_back(static_cast<std::int32_t>(std::lround(mode - scale * std::log(-std::log((k + 0.5) / 400)))));
    for (const double compared : {1.0, 1000.0, 131250.0}) {
        const ChanceBar chance = chance_bar(scores, compared);
        const double quantile = mode + scale * std::log(compared / CHANCE_RISK);
        EXPECT_NEAR(chance.bar, quantile, 0.02 * (quantile - mode)) << compared;
        EXPECT_GT(chance.bar, chance.high);
        EXPECT_EQ(chance.samples, 400);
        EXPECT_EQ(chance.low, scores.front());
        EXPECT_EQ(chance.high, scores.back());
    }
    // Too few scores give no bar; scores all alike give one just above them.
    EXPECT_EQ(chance_bar({612}, 100).samples, 0);
    EXPECT_EQ(chance_bar({600, 600, 600}, 1e6).bar, 601);
}

// Scores with an exponential tail: the bar is the tail's 1 - risk / compared quantile.
TEST(ChanceBarTest, TailOfScoresNotClimbed) {
    const double mean_excess = 12;
    std::vector<std::int32_t> scores;
    for (int k = 0; k < 20000; ++k)
        scores.push_back(static_cast<std::int32_t>(std::lround(100 - mean_excess * std::log((k + 0.5) / 20000))));
    const double compared = 2343750;
    const ChanceBar chance = tail_bar(scores, compared);
    const double quantile = 100 + mean_excess * std::log(compared / CHANCE_RISK);
    EXPECT_NEAR(chance.bar, quantile, 0.03 * (quantile - 100));
    EXPECT_EQ(chance.samples, 20000);
    EXPECT_EQ(tail_bar(std::vector<std::int32_t>(150, 40), compared).samples, 0) << "too few for a tail";
}

TEST(ChanceBarTest, StatusAgainstTheBar) {
    ChanceBar chance;
    chance.samples = 200;
    chance.bar = 640;
    struct Case {
        std::int32_t score, expected;
        SolveStatus status;
    };
    const Case cases[] = {
        {640, 1000, SolveStatus::solved},      // at the bar
        {639, 1000, SolveStatus::not_solved},  // below it, where real text would clear it
        {700, 700, SolveStatus::solved},       // above it, though the bar is near real text
        {639, 700, SolveStatus::too_short},    // below it, and real text itself may fall short
    };
    for (const Case& c : cases) EXPECT_EQ(judge_against_chance(c.score, chance, c.expected), c.status) << c.score;
    chance.low = 470;
    chance.high = 520;
    chance.compared = 112500;
    EXPECT_EQ(chance_text(798, chance),
              "score 798; wrong keys of this length under this sample reach 470-520 (200 measured); clear of chance "
              "from 640 among 112500 compared");
}

}  // namespace
