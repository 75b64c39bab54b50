// The rounds of a day: the plugboard climbed given every message's settings.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "machine/settings_text.h"
#include "solve/day/day_rounds.h"
#include "stats/trigram_log_model.h"
#include "support/english_tables.h"
#include "support/program_run.h"
#include "support/text_reporter.h"

using namespace purple;

namespace {

constexpr const char* KEY_PLUGBOARD = "GMETJIDCYVHUQNWLPSFKOBRXAZ";

}  // namespace

// crib_rounds_cipher.txt, 100 letters under a known key with the crib VOCADOSNUM at letter 90:
// a round's climb from the key's plugboard, given the key's settings, reaches one that scores
// more (326 against 315) and reads other letters at the crib's place. With the crib given, the
// key's plugboard stays; without one, the climb's is taken.
TEST(DayRoundsTest, KeepsThePlugboardWhenTheClimbWouldLoseACrib) {
    std::vector<std::uint8_t> cipher;
    ASSERT_TRUE(read_message_letters(fixture_path("solve/crib_rounds_cipher.txt").c_str(), cipher));
    MachineSettings settings;
    std::string error;
    ASSERT_TRUE(parse_positions("20,25,20,19", settings, error));
    ASSERT_TRUE(parse_motion("213", settings.motion, error));
    for (const bool with_crib : {true, false}) {
        SolveSettings solve;
        solve.threads = 1;
        DayState state;
        state.settings = &solve;
        state.source = english_tables().source;
        state.trigrams = english_tables().trigrams;
        state.score_per_group = english_tables().score_per_group;
        build_trigram_log_model(state.source, state.log_model);
        TrafficMessage known;
        known.cipher_path = "crib_rounds_cipher.txt";
        known.positions_known = known.motion_known = true;
        known.settings = settings;
        if (with_crib) known.cribs.push_back(Crib{"VOCADOSNUM", 90});
        DayMessage message;
        message.known = &known;
        message.searched = cipher;
        message.given = message.has_settings = true;
        message.settings = settings;
        state.messages.push_back(std::move(message));
        std::memcpy(state.plugboard, KEY_PLUGBOARD, ALPHABET_LETTERS);
        const TextReporter console;
        std::atomic<bool> stop{false};
        solve_rounds(state, stop, console.reporter());
        const std::string plugboard(reinterpret_cast<const char*>(state.plugboard), ALPHABET_LETTERS);
        if (with_crib) {
            EXPECT_EQ(plugboard, KEY_PLUGBOARD);
            EXPECT_NE(console.text().find("(score 326) loses a crib: the plugboard stays " + plugboard + "\n"),
                      std::string::npos)
                << console.text();
        } else {
            EXPECT_NE(plugboard, KEY_PLUGBOARD);
            EXPECT_NE(console.text().find("plugboard: " + plugboard + " (score 326 over 1 message)\n"),
                      std::string::npos)
                << console.text();
        }
    }
}
