// A plugboard checked on other messages of its day: the day's own plugboard makes them read at
// their best settings, the same letters in another twenties order leave them at chance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "solve/key_screen.h"
#include "support/english_tables.h"
#include "support/program_run.h"

using namespace purple;

namespace {

constexpr const char* PLUGBOARD = "PSKMDGZTJQWLBYNCAUIXHFOVER";  // the fixture day's

// The first 100 letters of a fixture day message: too few for a verdict of their own.
std::vector<std::uint8_t> first_letters(const char* name) {
    std::vector<std::uint8_t> letters;
    EXPECT_TRUE(read_message_letters(fixture_path(std::string("solve/day/") + name).c_str(), letters));
    letters.resize(100);
    return letters;
}

TEST(KeyScreenTest, TakesTheDaysPlugboardAndNotItsLettersInAnotherOrder) {
    const std::vector<std::uint8_t> m2 = first_letters("m2.txt"), m3 = first_letters("m3.txt");
    const EnglishTables& english = english_tables();
    KeyScreen screen;
    screen.trigrams = &english.trigrams;
    screen.score_per_group = english.score_per_group;
    screen.threads = 2;
    screen.messages.push_back({&m2, {3}, "m2.txt"});   // sixes switch at 4
    screen.messages.push_back({&m3, {19}, "m3.txt"});  // and at 20
    std::uint8_t plugboard[ALPHABET_LETTERS];
    std::memcpy(plugboard, PLUGBOARD, ALPHABET_LETTERS);
    measure_screen_chance(screen, plugboard);
    for (const ScreenMessage& message : screen.messages) {
        EXPECT_GT(message.chance_share, 0.2) << message.label;
        EXPECT_LT(message.chance_share, 0.6) << message.label;
    }

    EXPECT_TRUE(screen_plugboard(screen, plugboard));
    for (const ScreenMessage& message : screen.messages)
        EXPECT_GT(message.share, message.chance_share + 0.25) << message.label;

    // The same twenties letters in wrong orders, reversed and rotated by one place. The first
    // message already falls short, so the second is not searched.
    std::uint8_t reversed[ALPHABET_LETTERS], rotated[ALPHABET_LETTERS];
    std::memcpy(reversed, plugboard, ALPHABET_LETTERS);
    std::reverse(reversed + SIXES_LETTERS, reversed + ALPHABET_LETTERS);
    std::memcpy(rotated, plugboard, ALPHABET_LETTERS);
    std::rotate(rotated + SIXES_LETTERS, rotated + SIXES_LETTERS + 1, rotated + ALPHABET_LETTERS);
    for (const std::uint8_t* wrong : {reversed, rotated}) {
        EXPECT_FALSE(screen_plugboard(screen, wrong));
        EXPECT_LT(screen.messages[0].share, screen.messages[0].chance_share + SCREEN_EXCESS);
        EXPECT_EQ(screen.messages[1].share, 0);
    }
}

}  // namespace
