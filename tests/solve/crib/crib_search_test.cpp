// The crib menu (which settings and placements a crib at a known place lets through) and the
// search that completes a key from it, on the fixture day's m2.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "machine/step_table.h"
#include "solve/crib/crib_menu.h"
#include "solve/crib/crib_stages.h"
#include "solve/crib/switch_permutations.h"
#include "solve/crib/crib_search.h"
#include "solve/crib/crib_units.h"
#include "solve/crib/letter_model.h"
#include "solve/key/motions.h"
#include "support/cipher_file.h"
#include "support/english_tables.h"
#include "support/program_run.h"
#include "support/unit_dealers.h"

using namespace purple;

namespace {

constexpr const char* PLUGBOARD = "PSKMDGZTJQWLBYNCAUIXHFOVER";  // the fixture day's

MachineSettings m2_settings() {  // positions 4,17,9,22, motion 213
    MachineSettings settings;
    settings.sixes_start = 3;
    settings.twenties_start[0] = 16;
    settings.twenties_start[1] = 8;
    settings.twenties_start[2] = 21;
    settings.motion = Motion{1, 0, 2};
    return settings;
}

// True when every letter the placement places sits where the plugboard has it.
bool agrees_with_plugboard(const MenuPlacement& placement) {
    for (int x = 0; x < ALPHABET_LETTERS; ++x)
        if (placement.place[x] >= 0 && PLUGBOARD[placement.place[x]] != 'A' + x) return false;
    return true;
}

// The menu's rows are the step table's permutations at the crib's letters, wherever the crib
// starts and whatever the switches do there (the sixes switch at 24 and 25 moves the medium
// and slow switches instead of the fast one).
TEST(CribMenuTest, RowsAreTheMachinesPermutationsAtTheCrib) {
    const std::vector<std::uint8_t> cipher(200, 'A');
    const std::string crib(MAX_MENU_LETTERS, 'E');
    const int starts[][4] = {{3, 16, 8, 21}, {22, 24, 24, 0}, {23, 5, 24, 24}, {0, 0, 0, 0}};
    auto table = std::make_unique<StepTable>();
    for (const int first : {0, 37, 130}) {
        const CribMenu menu = make_crib_menu(cipher, crib, first);
        for (const auto& start : starts) {
            for (const Motion& motion : {Motion{0, 1, 2}, Motion{2, 1, 0}}) {
                MachineSettings settings;
                settings.sixes_start = start[0];
                for (int s = 0; s < TWENTIES_SWITCHES; ++s) settings.twenties_start[s] = start[1 + s];
                settings.motion = motion;
                compute_step_table(settings, first + menu.length, *table);
                MenuRows rows;
                compute_menu_rows(menu, settings, rows);
                for (int i = 0; i < menu.length; ++i) {
                    ASSERT_EQ(0, std::memcmp(rows.forward[i], table->place[first + i], ALPHABET_LETTERS))
                        << "first " << first << " letter " << i;
                    for (int k = 0; k < ALPHABET_LETTERS; ++k) ASSERT_EQ(rows.inverse[i][rows.forward[i][k]], k);
                }
            }
        }
    }
}

// Under the key's settings the key's own placement is let through; a crib with one letter
// wrong, or the right crib under another motion, lets no placement through.
TEST(CribMenuTest, RightSettingsSurviveAndContradictionsRuleOut) {
    const std::vector<std::uint8_t> cipher = day_m2_letters();
    const std::string plain = day_p2_text();
    std::string wrong_letter = plain.substr(40, 40);
    wrong_letter[17] = wrong_letter[17] == 'Q' ? 'Z' : 'Q';
    MachineSettings other_motion = m2_settings();
    other_motion.motion = Motion{0, 1, 2};
    struct Case {
        const char* what;
        std::string crib;
        int first;
        MachineSettings settings;
        bool key_placement;  // the key's placement is among those let through
        bool any;            // some placement is let through
    };
    const Case cases[] = {
        {"15 letters at letter 1", plain.substr(0, 15), 0, m2_settings(), true, true},
        {"40 letters at letter 41", plain.substr(40, 40), 40, m2_settings(), true, true},
        {"one letter wrong", wrong_letter, 40, m2_settings(), false, false},
        {"another motion", plain.substr(40, 40), 40, other_motion, false, false},
    };
    for (const Case& c : cases) {
        const CribMenu menu = make_crib_menu(cipher, c.crib, c.first);
        MenuRows rows;
        compute_menu_rows(menu, c.settings, rows);
        std::vector<MenuPlacement> placements;
        menu_placements(menu, rows, placements);
        bool key_found = false;
        for (const MenuPlacement& placement : placements) key_found = key_found || agrees_with_plugboard(placement);
        EXPECT_EQ(key_found, c.key_placement) << c.what;
        EXPECT_EQ(!placements.empty(), c.any) << c.what;
        if (c.key_placement) {
            int placed = 0;
            for (const std::int8_t place : placements.front().place) placed += place >= 0;
            EXPECT_GE(placed, menu_limits(static_cast<int>(cipher.size())).letters) << c.what;
        }
    }
}

// The whole search from a 15-letter crib finds the key, the same on one thread, on two and
// with its units run from their bytes alone. The motion and switch 1 are given so that the
// search stays short; with no score good enough to stop early, every key is climbed.
// The placement measure from its definition, letter by letter through the machine's wiring.
double placement_score_by_definition(const CribWork& work, const LetterModel& model, const MachineSettings& settings,
                                     const MenuPlacement& placement) {
    int letter_at[ALPHABET_LETTERS];
    std::fill(std::begin(letter_at), std::end(letter_at), -1);
    for (int x = 0; x < ALPHABET_LETTERS; ++x)
        if (placement.place[x] >= 0) letter_at[placement.place[x]] = x;
    StepTable steps;
    compute_step_table(settings, work.window_end, steps);
    const int crib_end = work.menu->first + static_cast<int>(work.crib->text.size());
    double score = 0;
    int previous = -1;
    for (int t = work.window_first; t < work.window_end; ++t) {
        const int from = placement.place[(*work.cipher)[static_cast<std::size_t>(t)] - 'A'];
        const int letter = from < 0 ? -1 : letter_at[steps.place[t][from]];
        if (letter >= 0 && (t < work.menu->first || t >= crib_end))
            score += previous >= 0 ? model.after[previous][letter] : model.alone[letter];
        previous = letter;
    }
    return score;
}

// The measure as the stages compute it, bit for bit its definition: random placements of 0 to
// 26 letters at random settings, a crib at the start, inside and at the end of the window.
TEST(CribMenuTest, PlacementScoreIsItsDefinitionBitForBit) {
    const std::vector<std::uint8_t> cipher = day_m2_letters();
    const LetterModel model = make_letter_model(english_tables().source);
    const PairMeasure measure = pair_measure(model);
    auto steps = std::make_unique<WindowSteps>();
    std::uint64_t state = 12345;
    const auto draw = [&](int n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    for (const int first : {0, 40, static_cast<int>(cipher.size()) - 12}) {
        Crib crib;
        crib.position = first + 1;
        crib.text.assign(cipher.begin() + first, cipher.begin() + first + 12);  // any letters will do
        const CribMenu menu = make_crib_menu(cipher, crib.text, first);
        CribWork work;
        work.cipher = &cipher, work.crib = &crib, work.menu = &menu, work.measure = &measure;
        set_window(work);
        for (int k = 0; k < 200; ++k) {
            MachineSettings settings;
            settings.sixes_start = draw(SWITCH_POSITIONS);
            for (int& start : settings.twenties_start) start = draw(SWITCH_POSITIONS);
            settings.motion = stage_motion(draw(MOTION_COUNT));
            int places[ALPHABET_LETTERS];
            for (int p = 0; p < ALPHABET_LETTERS; ++p) places[p] = p;
            for (int p = ALPHABET_LETTERS - 1; p > 0; --p) std::swap(places[p], places[draw(p + 1)]);
            const int placed = draw(ALPHABET_LETTERS + 1);
            MenuPlacement placement;
            for (int x = 0; x < ALPHABET_LETTERS; ++x)
                placement.place[x] = static_cast<std::int8_t>(x < placed ? places[x] : -1);
            compute_window_steps(settings, work.window_first, work.window_end, *steps);
            const double made = placement_score(work, *steps, placement);
            const double defined = placement_score_by_definition(work, model, settings, placement);
            EXPECT_EQ(std::memcmp(&made, &defined, sizeof made), 0)
                << first << ", " << k << ": " << made << " against " << defined;
        }
    }
}

TEST(CribSearchTest, FindsTheKeyFromACribTheSameOnAnyThreadsAndAsUnits) {
    const std::vector<std::uint8_t> cipher = day_m2_letters();
    TrafficMessage known;
    known.motion_known = true;
    known.settings.motion = m2_settings().motion;
    const UnitDealer elsewhere = elsewhere_dealer();
    std::vector<std::string> found;
    for (const int threads : {1, 2, 0}) {
        CribSearch search;
        if (threads == 0) search.workers.dealer = &elsewhere;
        search.cipher = &cipher;
        search.crib = Crib{day_p2_text().substr(0, 15), 1};
        search.known = &known;
        search.switch1_from = 16;  // switch 1 from 17, the key's
        search.source = &english_tables().source;
        search.trigrams = &english_tables().trigrams;
        search.workers.threads = threads;
        search.wide_beam = search.beam;  // one pass, all of whose keys are climbed
        const CribOutcome outcome = search_crib(search);
        ASSERT_EQ(outcome.keys.size(), static_cast<std::size_t>(CRIB_CLIMBS));
        const FullKey& key = outcome.keys.front();
        EXPECT_EQ(key_arguments(key),
                  "--sixes PSKMDG --twenties ZTJQWLBYNCAUIXHFOVER --positions 4,17,9,22 --motion 213");
        std::string all;
        for (const FullKey& k : outcome.keys) all += key_arguments(k) + " " + std::to_string(k.score) + "\n";
        found.push_back(all + std::to_string(outcome.settings_left) + " " + std::to_string(outcome.placements));
    }
    EXPECT_EQ(found[0], found[1]);
    EXPECT_EQ(found[0], found[2]);
}

// The menu places enough letters to decipher about 14 of the message's: 8 from about 148
// letters up (no fewer on longer ones), more and with more placements per setting below.
TEST(CribMenuTest, PlacesMoreLettersOnShorterMessages) {
    const struct {
        int letters;
        int placed;
        double options;
    } cases[] = {{80, 11, MENU_SHORT_MAX_OPTIONS}, {100, 10, MENU_SHORT_MAX_OPTIONS}, {147, 9, MENU_SHORT_MAX_OPTIONS},
                 {148, 8, MENU_MAX_OPTIONS},        {150, 8, MENU_MAX_OPTIONS},        {3000, 8, MENU_MAX_OPTIONS}};
    for (const auto& c : cases) {
        EXPECT_EQ(menu_limits(c.letters).letters, c.placed) << c.letters;
        EXPECT_EQ(menu_limits(c.letters).options, c.options) << c.letters;
    }
}

// A 10-letter crib at letter 5 of a 100-letter message, nothing else known but switch 1's start
// (crib_hundred_cipher.txt). Under the limits of longer messages (8 letters or 100 placements
// per setting) its menu places 7 letters, which decipher about seven of the other letters: the
// key's placement ranks below the best 100,000 of the 1.6 million let through. With 10 placed
// the search gives the key.
TEST(CribSearchTest, TenCribLettersGiveTheKeyOfAHundredLetterMessage) {
    std::vector<std::uint8_t> cipher;
    ASSERT_TRUE(read_message_letters(fixture_path("solve/crib_hundred_cipher.txt").c_str(), cipher));
    CribSearch search;
    search.cipher = &cipher;
    search.crib = Crib{"ERSONISINV", 5};
    search.switch1_from = 24;  // switch 1 from 25, the key's
    search.source = &english_tables().source;
    search.trigrams = &english_tables().trigrams;
    const CribOutcome outcome = search_crib(search);
    EXPECT_EQ(outcome.menu_letters, 10);
    ASSERT_FALSE(outcome.keys.empty());
    EXPECT_EQ(key_arguments(outcome.keys.front()),
              "--sixes CRIFAS --twenties PODZGKUJYQLWNMXHEVTB --positions 7,25,23,9 --motion 312");
}

// A unit of the menu run from its bytes: it finds the key's setting's placements, finds nothing
// once the stop is set, and gives "" for an input that does not read; a context that does not
// read gives no runner.
TEST(CribUnitsTest, MenuUnitHonoursStopAndRefusesBadBytes) {
    const std::vector<std::uint8_t> cipher = day_m2_letters();
    const Crib crib{day_p2_text().substr(0, 15), 1};
    MenuPlan plan;
    plan.motions = {2};  // stage_motion(2): 213, the key's
    plan.sixes = {3, 3};
    plan.ranges[0] = {16, 16};
    const std::string context = crib_units_context(cipher, crib, plan, make_letter_model(english_tables().source),
                                                   CRIB_BEAM, english_tables().trigrams);
    ASSERT_EQ(stage_motion(2), m2_settings().motion);
    std::atomic<bool> stop{false};
    const RunUnit run = CRIB_UNITS.runner(context, &stop);
    ASSERT_TRUE(run);
    const MenuFound found = read_menu_result(run(menu_unit_input(0)));
    EXPECT_GT(found.left, 0);
    bool key_found = false;
    for (const CribEntry& entry : found.kept) key_found = key_found || agrees_with_plugboard(entry.placement);
    EXPECT_TRUE(key_found);
    stop = true;
    const MenuFound stopped = read_menu_result(run(menu_unit_input(0)));
    EXPECT_EQ(stopped.left, 0);
    EXPECT_TRUE(stopped.kept.empty());
    stop = false;
    for (const std::string& input : {std::string(), std::string("m"), menu_unit_input(1), menu_unit_input(-1),
                                     std::string("q") + menu_unit_input(0).substr(1), climb_unit_input(FullKey()) + "x"})
        EXPECT_EQ(run(input), "") << input.size() << " bytes";
    EXPECT_FALSE(CRIB_UNITS.runner(context.substr(0, context.size() - 1), nullptr));
    EXPECT_FALSE(CRIB_UNITS.runner(context + "x", nullptr));
}

// A crib the search cannot use: at an unknown place, or past the letters.
TEST(CribSearchTest, AppliesOnlyToACribInsideTheLetters) {
    EXPECT_TRUE(crib_search_applies(Crib{"THE", 1}, 3));
    EXPECT_FALSE(crib_search_applies(Crib{"THE", 2}, 3));
    EXPECT_FALSE(crib_search_applies(Crib{"THE", UNKNOWN_CRIB_PLACE}, 100));
}

}  // namespace
