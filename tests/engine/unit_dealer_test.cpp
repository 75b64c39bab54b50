// The dealer of one process: every unit's result in its place, and progress while units remain.
#include <gtest/gtest.h>

#include <algorithm>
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

// Units that `follow` adds as results come in: chains of units, each counting down from its
// input to 0, dealt one after the other; every unit runs once, each result is handed to follow
// once and on the calling thread, and the results stand in the order the units were dealt.
TEST(LocalUnitDealerTest, DealsTheUnitsThatFollowAddsAsResultsComeIn) {
    for (const int threads : {1, 3}) {
        UnitBatch batch;
        batch.inputs = {"4", "0", "7", "2"};
        std::vector<std::string> dealt = batch.inputs;
        std::vector<int> handed;
        const std::thread::id caller = std::this_thread::get_id();
        batch.follow = [&](int k, const std::string& result) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            handed.push_back(k);
            EXPECT_EQ(result, "ran " + dealt[static_cast<std::size_t>(k)]);
            std::vector<std::string> more;
            const int left = std::stoi(dealt[static_cast<std::size_t>(k)]);
            if (left > 0) more.push_back(std::to_string(left - 1));
            dealt.insert(dealt.end(), more.begin(), more.end());
            return more;
        };
        const RunUnit run = [](const std::string& input) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return "ran " + input;
        };
        std::vector<std::string> results;
        local_unit_dealer(threads).deal(batch, run, results);
        ASSERT_EQ(results.size(), 4u + 4 + 7 + 2) << threads << " threads";
        ASSERT_EQ(dealt.size(), results.size());
        for (std::size_t k = 0; k < results.size(); ++k) EXPECT_EQ(results[k], "ran " + dealt[k]);
        std::sort(handed.begin(), handed.end());
        for (std::size_t k = 0; k < handed.size(); ++k) EXPECT_EQ(handed[k], static_cast<int>(k));
        EXPECT_EQ(handed.size(), results.size());
    }
}

}  // namespace
