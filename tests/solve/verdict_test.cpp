// When a solve may call its key found, by message length: never where chance reaches real
// text's score, and only well clear of chance elsewhere, the same for any statistics source.
#include <gtest/gtest.h>

#include <cmath>

#include "solve/verdict.h"

using namespace purple;

namespace {

struct VerdictCase {
    int letters;
    double share;  // of what real text of that length scores
    SolveStatus status;
    const char* why;
};

const VerdictCase CASES[] = {
    {2, 1.0, SolveStatus::too_short, "no letter groups at all"},
    {5, 1.5, SolveStatus::too_short, "a word: any key reads as text"},
    {60, 1.0, SolveStatus::too_short, "random letters reach 0.97 here"},
    {100, 0.97, SolveStatus::too_short, "random letters reach 0.79, a tenth of real text stays below 0.75"},
    {150, 0.85, SolveStatus::solved, "real text of 150 letters, median"},
    {150, 0.71, SolveStatus::solved, "real text of 150 letters, lowest slices"},
    {150, 0.66, SolveStatus::not_solved, "above the most random letters reach (0.63)"},
    {200, 0.71, SolveStatus::solved, "real text, lowest slices"},
    {200, 0.60, SolveStatus::not_solved, "above what random letters reach (0.53)"},
    {300, 0.66, SolveStatus::solved, "the floor holds from 200 letters on"},
    {1000, 0.65, SolveStatus::solved, "long message: the floor"},
    {1000, 0.64, SolveStatus::not_solved, "long message: below the floor"},
};

// The verdict follows the share of real text, whatever the source's score per group.
TEST(VerdictTest, ByLengthAndShareOfRealText) {
    for (const double per_group : {5.056, 2.5, 9.0}) {
        for (const VerdictCase& c : CASES) {
            const std::int32_t expected = expected_text_score(per_group, c.letters);
            const auto score = static_cast<std::int32_t>(std::ceil(c.share * expected));
            EXPECT_EQ(judge_score(score, c.letters, per_group), c.status)
                << c.letters << " letters, share " << c.share << ", per group " << per_group << ": " << c.why;
        }
    }
}

TEST(VerdictTest, RequiredShareFallsWithLengthToTheFlatShare) {
    const int shortest = min_verdict_letters();
    EXPECT_FALSE(verdict_possible(shortest - 1));
    EXPECT_TRUE(verdict_possible(shortest));
    EXPECT_LE(required_share(shortest), MAX_REQUIRED_SHARE);
    for (int n = shortest; n < 3000; ++n) {
        ASSERT_TRUE(verdict_possible(n)) << n;
        ASSERT_LE(required_share(n + 1), required_share(n)) << n;
        ASSERT_GE(required_share(n), READABLE_SHARE) << n;
    }
    EXPECT_EQ(required_share(3000), READABLE_SHARE);
}

// The search goes on while no key is good enough; too short for a verdict, it settles for
// text-like keys rather than fit chance longer.
TEST(VerdictTest, SearchGoesOnUntilAKeyCanBeCalledSolved) {
    const double per_group = 5.0;
    for (const int n : {5, 60, 90, 100, 150, 1000}) {
        if (verdict_possible(n))
            EXPECT_EQ(search_goal(per_group, n), solved_score(per_group, n)) << n;
        else
            EXPECT_EQ(search_goal(per_group, n), readable_score(per_group, n)) << n;
    }
}

}  // namespace
