// The searches of a day's traffic: one message's settings given the plugboard, the plugboard
// given every message's settings, and a plugboard checked on other messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "attacks/intake.h"
#include "solve/day/key_screen.h"
#include "solve/day/plugboard.h"
#include "solve/day/settings_search.h"
#include "stats/quadgram_log_model.h"
#include "stats/trigram_log_model.h"
#include "support/english_tables.h"
#include "support/program_run.h"
#include "support/unit_dealers.h"

using namespace purple;

namespace {

constexpr const char* PLUGBOARD = "PSKMDGZTJQWLBYNCAUIXHFOVER";  // the fixture day's

std::vector<std::uint8_t> message_letters(const char* name) {
    std::vector<std::uint8_t> letters;
    EXPECT_TRUE(read_message_letters(fixture_path(std::string("solve/day/") + name).c_str(), letters));
    return letters;
}

MachineSettings settings_of(int sixes, int a, int b, int c, const Motion& motion) {
    MachineSettings settings;
    settings.sixes_start = sixes - 1;
    settings.twenties_start[0] = a - 1;
    settings.twenties_start[1] = b - 1;
    settings.twenties_start[2] = c - 1;
    settings.motion = motion;
    return settings;
}

bool same(const MachineSettings& a, const MachineSettings& b) {
    return a.sixes_start == b.sixes_start && std::memcmp(a.twenties_start, b.twenties_start, sizeof a.twenties_start) == 0 &&
           a.motion.fast == b.motion.fast && a.motion.medium == b.motion.medium && a.motion.slow == b.motion.slow;
}

// m2.txt: positions 4,17,9,22, motion 213; its plaintext begins ESSIONDEEPENS. The motion is
// given so that the search stays short.
TEST(SettingsSearchTest, FindsTheSettingsAndHonoursCribs) {
    const std::vector<std::uint8_t> cipher = message_letters("m2.txt");
    const MachineSettings truth = settings_of(4, 17, 9, 22, Motion{1, 0, 2});
    struct Case {
        std::vector<Crib> cribs;
        bool found;
    };
    const Case cases[] = {
        {{}, true},
        {{{"ESSIONDEEPENS", 1}}, true},
        {{{"DEEPENS", UNKNOWN_CRIB_PLACE}}, true},
        {{{"ESSIONDEEPENS", 2}}, false},
        {{{"QQQQQQ", UNKNOWN_CRIB_PLACE}}, false},
    };
    for (const Case& c : cases) {
        TrafficMessage known;
        known.motion_known = true;
        known.settings.motion = truth.motion;
        known.cribs = c.cribs;
        for (const int threads : {1, 2}) {
            if (threads == 1 && !c.cribs.empty()) continue;  // one thread against two once is enough
            SettingsSearch search;
            search.cipher = &cipher;
            search.alphabet = reinterpret_cast<const std::uint8_t*>(PLUGBOARD);
            search.known = &known;
            search.trigrams = &english_tables().trigrams;
            search.workers.threads = threads;
            const SettingsFound found = search_settings(search);
            EXPECT_EQ(found.found, c.found) << threads << " threads";
            if (c.found) {
                EXPECT_TRUE(same(found.settings, truth)) << threads << " threads";
            }
        }
    }
}

// From one 150-letter message with its settings given, the annealing runs find the whole
// plugboard, the same on one thread and on two, and so do runs that follow the trigram log
// model, their tops judged by it or by letter quadruples; the score is the trigrams' each way.
TEST(PlugboardClimbTest, FindsThePlugboardFromOneMessageWithGivenSettings) {
    const std::vector<std::uint8_t> cipher = message_letters("m1.txt");
    NgramTable log_model;
    build_trigram_log_model(english_tables().source, log_model);
    QuadgramLogModel judge;
    build_quadgram_log_model(english_tables().source, judge);
    const std::pair<const NgramTable*, const QuadgramLogModel*> ways[] = {
        {nullptr, nullptr}, {&log_model, nullptr}, {&log_model, &judge}};
    for (const auto& [search_weights, judged_by] : ways) {
        PlugboardClimb climb;
        climb.pieces.push_back({&cipher, settings_of(13, 1, 24, 6, Motion{0, 2, 1})});
        climb.trigrams = &english_tables().trigrams;
        climb.search_weights = search_weights;
        climb.judge = judged_by;
        climb.restarts = 16;
        climb.good_enough = 700;  // the key scores 724
        std::string found[2];
        for (const int threads : {1, 2}) {
            climb.workers.threads = threads;
            std::uint8_t alphabet[ALPHABET_LETTERS];
            for (int k = 0; k < ALPHABET_LETTERS; ++k) alphabet[k] = static_cast<std::uint8_t>('A' + k);
            EXPECT_EQ(climb_plugboard(climb, alphabet), 724)
                << (search_weights ? "log model" : "trigrams") << (judged_by ? ", judged by quadruples" : "");
            found[threads - 1].assign(reinterpret_cast<const char*>(alphabet), ALPHABET_LETTERS);
        }
        EXPECT_EQ(found[0], PLUGBOARD);
        EXPECT_EQ(found[1], found[0]);
    }
}

// A climb's starts end it once their best top stands clear of the others: reached three times
// and far enough above the others' median, or at their chance bar; a top met only twice does
// not, nor a wrong top met three times among tops near it, nor a best met once among a crowd.
// The best is the top judged highest (by a log sum, below 0), which may not score highest. Among
// many runs it must be met three times for every 1,024 runs: more runs meet a wrong top three
// times more often.
TEST(PlugboardClimbTest, BestTopClearOnlyWhenMetAgainFarAboveTheOthersOrAboveChance) {
    const auto top = [](char first, std::int32_t score) {
        PlugboardTop made;
        for (int k = 0; k < ALPHABET_LETTERS; ++k) made.letters[k] = static_cast<std::uint8_t>('A' + k);
        made.letters[0] = static_cast<std::uint8_t>(first);  // tops of the same `first` share their letters
        made.score = score;
        made.search_score = score;
        made.judged = score;
        return made;
    };
    const auto judged = [&](char first, std::int32_t score, std::int32_t judged_score) {
        PlugboardTop made = top(first, score);
        made.judged = judged_score;
        return made;
    };
    // `others` tops of 20 other alphabets spread from 200 to 390 (their chance bar lies far
    // above 400), and the best, 400, met `met` times.
    const auto many = [&](int others, int met) {
        std::vector<PlugboardTop> made;
        for (int k = 0; k < others; ++k) made.push_back(top(static_cast<char>('C' + k % 20), 200 + (k * 37) % 191));
        for (int k = 0; k < met; ++k) made.push_back(top('A', 400));
        return made;
    };
    struct Case {
        const char* what;
        std::vector<PlugboardTop> tops;
        bool clear;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, false},
        // The others spread widely: their chance bar lies above 400.
        {"met three times, 30 % above",
         {top('K', 400), top('B', 200), top('C', 390), top('K', 400), top('D', 300), top('K', 400)}, true},
        {"met twice, 30 % above", {top('K', 400), top('B', 200), top('C', 390), top('K', 400), top('D', 300)}, false},
        {"met three times, 10 % above",
         {top('K', 330), top('B', 300), top('C', 310), top('K', 330), top('D', 290), top('K', 330)}, false},
        {"judged highest, 30 % above",
         {judged('K', 400, -500), judged('B', 300, -700), judged('C', 410, -600), judged('K', 400, -500),
          judged('D', 290, -800), judged('K', 400, -500)},
         true},
        {"scores highest, not judged highest",
         {judged('K', 400, -600), judged('B', 300, -700), judged('C', 310, -500), judged('K', 400, -600),
          judged('D', 290, -800), judged('K', 400, -600)},
         false},
        {"met once among a crowd", {top('K', 330), top('B', 300), top('C', 310), top('E', 320), top('D', 290)}, false},
        {"met once far above", {top('K', 900), top('B', 300), top('C', 310), top('E', 320), top('D', 290)}, true},
        {"the best not the one met twice",
         {top('K', 400), top('B', 300), top('C', 310), top('B', 300), top('D', 410)}, false},
        {"starts not run left out",
         {top('K', 400), top('B', 300), top('C', 310), top('K', 400), top('D', -1), top('K', 400)}, true},
        {"no others to compare", {top('K', 400), top('K', 400)}, false},
        {"met 3 times in 1,024 runs", many(1021, 3), true},
        {"met 3 times in 1,025 runs", many(1022, 3), false},
        {"met 5 times in 2,048 runs", many(2043, 5), false},
        {"met 6 times in 2,048 runs", many(2042, 6), true},
        {"met 6 times in 2,049 runs", many(2043, 6), false},
        {"met 12 times in 4,096 runs", many(4084, 12), true},
    };
    for (const Case& c : cases) EXPECT_EQ(plugboard_clear(c.tops), c.clear) << c.what;
}

// The annealing runs score each exchange incrementally; scored whole, every trial gives the
// same sums and so the same alphabets. Under wrong settings no run reaches a key and the best
// is wherever the annealing left it (one exchange kept where it should not be, and it differs).
TEST(PlugboardClimbTest, IncrementalAnnealingMatchesWholeTrials) {
    const std::vector<std::uint8_t> cipher = message_letters("m1.txt");
    PlugboardClimb climb;
    climb.pieces.push_back({&cipher, settings_of(2, 9, 4, 17, Motion{2, 1, 0})});
    climb.trigrams = &english_tables().trigrams;
    climb.restarts = 2;
    climb.seed = 5;
    climb.workers.threads = 2;
    std::string found[2];
    std::int32_t scores[2] = {};
    for (const bool whole : {true, false}) {
        climb.whole_trials = whole;
        std::uint8_t alphabet[ALPHABET_LETTERS];
        for (int k = 0; k < ALPHABET_LETTERS; ++k) alphabet[k] = static_cast<std::uint8_t>('A' + k);
        scores[whole] = climb_plugboard(climb, alphabet);
        found[whole].assign(reinterpret_cast<const char*>(alphabet), ALPHABET_LETTERS);
    }
    EXPECT_EQ(found[0], found[1]);
    EXPECT_EQ(scores[0], scores[1]);
}

// The day's two searches dealt as units give what they give on this process's threads.
TEST(DaySearchUnitsTest, DealtUnitsGiveTheSameResults) {
    const UnitDealer dealers[] = {local_unit_dealer(2), elsewhere_dealer()};
    const std::vector<std::uint8_t> cipher = message_letters("m2.txt");
    TrafficMessage known;
    known.motion_known = true;
    known.settings.motion = Motion{1, 0, 2};
    known.cribs = {{"DEEPENS", UNKNOWN_CRIB_PLACE}};
    const std::vector<int> starts = {2, 3, 9};
    SettingsSearch search;
    search.cipher = &cipher;
    search.alphabet = reinterpret_cast<const std::uint8_t*>(PLUGBOARD);
    search.known = &known;
    search.sixes_starts = &starts;
    search.trigrams = &english_tables().trigrams;
    const SettingsFound here = search_settings(search);
    ASSERT_TRUE(here.found);
    EXPECT_TRUE(same(here.settings, settings_of(4, 17, 9, 22, Motion{1, 0, 2})));

    const std::vector<std::uint8_t> first = message_letters("m1.txt");
    PlugboardClimb climb;
    climb.pieces.push_back({&first, settings_of(13, 1, 24, 6, Motion{0, 2, 1})});
    climb.pieces.push_back({&cipher, settings_of(4, 17, 9, 22, Motion{1, 0, 2})});
    climb.trigrams = &english_tables().trigrams;
    climb.restarts = 3;
    climb.seed = 2;
    std::uint8_t climbed[ALPHABET_LETTERS];
    for (int k = 0; k < ALPHABET_LETTERS; ++k) climbed[k] = static_cast<std::uint8_t>('A' + k);
    const std::int32_t score = climb_plugboard(climb, climbed);

    for (const UnitDealer& dealer : dealers) {
        search.workers.dealer = &dealer;
        const SettingsFound dealt = search_settings(search);
        EXPECT_TRUE(dealt.found);
        EXPECT_TRUE(same(dealt.settings, here.settings));
        EXPECT_EQ(dealt.score, here.score);
        climb.workers.dealer = &dealer;
        std::uint8_t alphabet[ALPHABET_LETTERS];
        for (int k = 0; k < ALPHABET_LETTERS; ++k) alphabet[k] = static_cast<std::uint8_t>('A' + k);
        EXPECT_EQ(climb_plugboard(climb, alphabet), score);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(alphabet), 26), std::string(reinterpret_cast<const char*>(climbed), 26));
    }
}

// A stop already set ends every unit before its first setting, here and as dealt units: the
// search finds nothing rather than running to its end.
TEST(SettingsSearchTest, EndsAtOnceWhenStopped) {
    const std::vector<std::uint8_t> cipher = message_letters("m2.txt");
    const TrafficMessage known;
    const std::atomic<bool> stop{true};
    SettingsSearch search;
    search.cipher = &cipher;
    search.alphabet = reinterpret_cast<const std::uint8_t*>(PLUGBOARD);
    search.known = &known;
    search.trigrams = &english_tables().trigrams;
    search.workers.threads = 2;
    search.workers.stop = &stop;
    EXPECT_FALSE(search_settings(search).found);
}

// A plugboard checked on other messages of its day: the day's own makes them read at their best
// settings, its letters in other twenties orders leave them at chance.
TEST(KeyScreenTest, TakesTheDaysPlugboardAndNotItsLettersInAnotherOrder) {
    // Their first 100 letters: too few for a verdict of their own.
    std::vector<std::uint8_t> m2 = message_letters("m2.txt"), m3 = message_letters("m3.txt");
    m2.resize(100);
    m3.resize(100);
    const EnglishTables& english = english_tables();
    KeyScreen screen;
    screen.trigrams = &english.trigrams;
    screen.score_per_group = english.score_per_group;
    screen.workers.threads = 2;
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
