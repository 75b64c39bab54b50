// The dealer of one process: every unit's result in its place, and progress while units remain.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/unit_dealer.h"

using namespace purple;

namespace {

TEST(LocalUnitDealerTest, PutsResultsInPlaceAndTicksWhileUnitsRemain) {
    UnitBatch batch;
    for (int k = 0; k < 12; ++k) batch.inputs.push_back(std::string(static_cast<std::size_t>(k), 'x'));
    std::vector<int> ticks;
    batch.tick = [&](int done) { ticks.push_back(done); };
    batch.tick_seconds = 0.01;
    const RunUnit run = [](const std::string& input) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        return std::to_string(input.size());
    };
    std::vector<std::string> results;
    local_unit_dealer(2).deal(batch, run, results);
    ASSERT_EQ(results.size(), 12u);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(results[static_cast<std::size_t>(k)], std::to_string(k));
    ASSERT_FALSE(ticks.empty()) << "90 ms of units and a tick every 10 ms";
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        EXPECT_LE(ticks[k], 12);
        if (k > 0) {
            EXPECT_GE(ticks[k], ticks[k - 1]);
        }
    }
}

}  // namespace
