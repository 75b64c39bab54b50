// What a message of each length gets, at the edges of the table: a length on the wrong side of
// an edge would change which searches a message has.
#include "solve/plan/length_plan.h"

#include <gtest/gtest.h>

#include "solve/outcome/verdict.h"

using namespace purple;

namespace {

TEST(LengthPlanTest, EachEdgeFallsWhereTheTableSays) {
    const int least = min_verdict_letters(0);
    struct Row {
        int n;
        bool chains, restarts_first, chains_last, wide_sixes, probes, screen_day_keys;
    };
    const Row rows[] = {
        {least - 1, true, false, false, true, false, true},
        {least, true, false, false, true, true, true},
        {399, true, false, false, true, true, true},
        {400, false, true, true, true, false, false},
        {599, false, true, true, true, false, false},
        {600, false, true, false, false, false, false},
        {3000, false, true, false, false, false, false},
    };
    for (const Row& row : rows) {
        const LengthPlan plan = plan_for_length(row.n);
        EXPECT_EQ(plan.chains, row.chains) << row.n;
        EXPECT_EQ(plan.restarts_first, row.restarts_first) << row.n;
        EXPECT_EQ(plan.chains_last, row.chains_last) << row.n;
        EXPECT_EQ(plan.wide_sixes, row.wide_sixes) << row.n;
        EXPECT_EQ(plan.probes, row.probes) << row.n;
        EXPECT_EQ(plan.screen_day_keys, row.screen_day_keys) << row.n;
    }
}

}  // namespace
