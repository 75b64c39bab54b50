#include "engine/annealing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace purple;

namespace {

// A worse trial is kept exactly when its chance is under exp(change / temperature), also where
// the rule answers without the power: around the power's fall under the least chance above 0
// (2^-53, at an exponent of about -36.7) and where the power is 0.
TEST(AnnealingTest, KeepsAWorseTrialExactlyWhenItsChanceIsUnderThePower) {
    const double least = 0x1.0p-53;
    const struct {
        double change, temperature, chance;
    } cases[] = {
        {-36.5, 1, least},      // the power still above the least chance
        {-36.8, 1, least},      // just under it
        {-370, 10, least},      // -37 itself
        {-40, 1, 0},            // a chance of 0 falls under any power above 0
        {-800, 1, 0},           // the power is 0
        {-1, 1, 0.3},  {-1, 1, 0.4},  {-3000, 30, 0.5},  {-10, 800, 0.9875},
    };
    for (const auto& c : cases)
        EXPECT_EQ(anneal_keeps_worse(c.change, c.temperature, c.chance), c.chance < std::exp(c.change / c.temperature))
            << c.change << " / " << c.temperature << ", chance " << c.chance;
}

}  // namespace
