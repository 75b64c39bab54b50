// Step tables looked up in the switches' rows against those that follow each letter through
// the switches.
#include "machine/step_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

using namespace purple;

// Every motion, start positions drawn at random, the longest table: the same bytes.
TEST(StepTableTest, LookedUpRowsGiveTheSameTable) {
    auto rows = std::make_unique<SwitchRows>();
    compute_switch_rows(*rows);
    auto plain = std::make_unique<StepTable>();
    auto looked_up = std::make_unique<StepTable>();
    std::mt19937 random(7);
    const Motion motions[] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const Motion& motion : motions) {
        for (int draw = 0; draw < 20; ++draw) {
            MachineSettings settings;
            settings.sixes_start = static_cast<int>(random() % SWITCH_POSITIONS);
            for (int& start : settings.twenties_start) start = static_cast<int>(random() % SWITCH_POSITIONS);
            settings.motion = motion;
            compute_step_table(settings, MAX_STEP_TABLE_LETTERS, *plain);
            look_up_step_table(*rows, settings, MAX_STEP_TABLE_LETTERS, *looked_up);
            ASSERT_EQ(looked_up->n, MAX_STEP_TABLE_LETTERS);
            ASSERT_EQ(std::memcmp(plain->place, looked_up->place, sizeof plain->place), 0)
                << "motion " << motion.fast << motion.medium << motion.slow << ", draw " << draw;
        }
    }
}
