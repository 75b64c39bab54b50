// The rounds of a day: the plugboard climbed given every message's settings.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "machine/settings_text.h"
#include "solve/day/day_rounds.h"
#include "solve/day/first_plugboard.h"
#include "stats/quadgram_log_model.h"
#include "stats/trigram_log_model.h"
#include "support/english_tables.h"
#include "support/program_run.h"
#include "support/text_reporter.h"

using namespace purple;

namespace {

constexpr const char* KEY_PLUGBOARD = "GMETJIDCYVHUQNWLPSFKOBRXAZ";
// Where a round's climb from the key's plugboard ends without the crib (score 326).
constexpr const char* CLIMBED_PLUGBOARD = "RQCDBYFJLTVKWNPHAOEIXMGZSU";
constexpr int NO_CRIB = -1;

// crib_rounds_cipher.txt as the one message of a day, its settings given, with a crib of its
// plaintext (none when `place` is NO_CRIB; UNKNOWN_CRIB_PLACE: at an unknown place).
struct CribRoundsDay {
    SolveSettings solve;
    TrafficMessage known;
    DayState state;

    CribRoundsDay(const char* crib, int place) {
        std::vector<std::uint8_t> cipher;
        EXPECT_TRUE(read_message_letters(fixture_path("solve/crib_rounds_cipher.txt").c_str(), cipher));
        MachineSettings settings;
        std::string error;
        EXPECT_TRUE(parse_positions("20,25,20,19", settings, error));
        EXPECT_TRUE(parse_motion("213", settings.motion, error));
        solve.threads = 1;
        state.settings = &solve;
        state.source = english_tables().source;
        state.model_source = state.source;
        state.trigrams = english_tables().trigrams;
        state.score_per_group = english_tables().score_per_group;
        build_trigram_log_model(state.source, state.log_model);
        build_quadgram_log_model(state.source, state.judge_model);
        known.cipher_path = "crib_rounds_cipher.txt";
        known.positions_known = known.motion_known = true;
        known.settings = settings;
        if (place != NO_CRIB) known.cribs.push_back(Crib{crib, place});
        DayMessage message;
        message.known = &known;
        message.searched = cipher;
        message.given = message.has_settings = true;
        message.settings = settings;
        state.messages.push_back(std::move(message));
    }
    CribRoundsDay(const CribRoundsDay&) = delete;

    std::string plugboard() const { return std::string(reinterpret_cast<const char*>(state.plugboard), ALPHABET_LETTERS); }
};

// The first plugboard of the given settings, when the message loses its crib under it (the
// climb's above, which reads none of the plaintext): the crib searched at those settings gives
// the key's plugboard. Under the key's plugboard, which holds the crib, nothing is searched.
void expect_crib_key_where_the_plugboard_loses_the_crib(const char* text, int place, const std::string& given) {
    for (const char* start : {CLIMBED_PLUGBOARD, KEY_PLUGBOARD}) {
        CribRoundsDay day(text, place);
        std::memcpy(day.state.plugboard, start, ALPHABET_LETTERS);
        const TextReporter console;
        std::atomic<bool> stop{false};
        keep_given_cribs(day.state, stop, console.reporter());
        EXPECT_EQ(day.plugboard(), KEY_PLUGBOARD) << console.text();
        const bool searched = console.text().find(std::string("plugboard: ") + CLIMBED_PLUGBOARD +
                                                  " loses a crib: searching the crib " + given +
                                                  " under the given settings\n") != std::string::npos;
        EXPECT_EQ(searched, start == CLIMBED_PLUGBOARD) << console.text();
    }
}

}  // namespace

// crib_rounds_cipher.txt, 100 letters under a known key with the crib VOCADOSNUM at letter 90:
// a round's climb from the key's plugboard, given the key's settings, reaches one that the log
// model it follows scores higher, and that reads other letters at the crib's place (326 against
// the key's 315 by the trigrams). Its tops judged by the log model: with the crib given, the
// key's plugboard stays; without one, the climb's is taken. Judged by letter quadruples, the
// key's plugboard is the best of the climb's tops.
TEST(DayRoundsTest, KeepsThePlugboardWhenTheClimbWouldLoseACrib) {
    struct Case {
        bool crib, judged;
        const char* plugboard;
        const char* line;
    };
    const Case cases[] = {
        {true, false, KEY_PLUGBOARD, "(score 326) loses a crib: the plugboard stays "},
        {false, false, CLIMBED_PLUGBOARD, "plugboard: "},
        {false, true, KEY_PLUGBOARD, "plugboard: "},
    };
    for (const Case& c : cases) {
        CribRoundsDay day("VOCADOSNUM", c.crib ? 90 : NO_CRIB);
        if (!c.judged) day.state.judge_model.weights.clear();
        std::memcpy(day.state.plugboard, KEY_PLUGBOARD, ALPHABET_LETTERS);
        const TextReporter console;
        std::atomic<bool> stop{false};
        solve_rounds(day.state, stop, console.reporter());
        const std::string plugboard = day.plugboard();
        EXPECT_EQ(plugboard, c.plugboard) << (c.crib ? "crib" : "no crib") << (c.judged ? ", judged" : "");
        const std::string score = c.judged ? "315" : "326";
        const std::string line =
            c.crib ? c.line + plugboard + "\n" : c.line + plugboard + " (score " + score + " over 1 message)\n";
        EXPECT_NE(console.text().find(line), std::string::npos) << console.text();
    }
}

TEST(DayRoundsTest, GivenSettingsTakeTheKeyOfACribAtItsPlaceWhereTheirPlugboardLosesIt) {
    expect_crib_key_where_the_plugboard_loses_the_crib("VOCADOSNUM", 90, "VOCADOSNUM@90");
}

// At an unknown place, every one of the message's 91 places is searched (LARGEVALUE stands at
// letter 9) before the best key is taken.
TEST(DayRoundsTest, GivenSettingsTakeTheKeyOfACribAtAnUnknownPlaceWhereTheirPlugboardLosesIt) {
    expect_crib_key_where_the_plugboard_loses_the_crib("LARGEVALUE", UNKNOWN_CRIB_PLACE, "LARGEVALUE@?");
}
