// A crib at an unknown place dragged along the fixture day's m2.txt (sixes PSKMDG at 4): the
// places where it agrees with a guess of the sixes letters, and the known-place search with
// the guess's letters and start fixed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "solve/crib/crib_drag.h"
#include "solve/crib/crib_search.h"
#include "support/cipher_file.h"
#include "support/english_tables.h"
#include "support/program_run.h"
#include "support/unit_dealers.h"

using namespace purple;

namespace {

SixesCandidate guess_of(const char* letters, int position) {
    SixesCandidate guess;
    std::memcpy(guess.sixes, letters, SIXES_LETTERS);
    guess.position = position;
    return guess;
}

}  // namespace

// Under the key's letters the crib agrees at its own place wherever it stands, and that place
// ranks first; few others agree. The same letters in another contact order or at another start
// break the sixes matches there, and a guess with one letter wrong contradicts the crib at its
// own place once the crib holds that letter or stands over it.
TEST(CribDragTest, TheRightGuessAgreesAtTheCribsPlaceOnly) {
    const std::vector<std::uint8_t> cipher = day_m2_letters();
    const std::string plain = day_p2_text();
    const SixesCandidate right = guess_of("PSKMDG", 4);
    for (const int first : {0, 37, 120}) {
        const std::string crib = plain.substr(static_cast<std::size_t>(first), 10);
        const std::vector<DragPlace> places = drag_crib(cipher, crib, {right}, 0);
        ASSERT_FALSE(places.empty()) << first;
        EXPECT_EQ(places.front().position, first + 1) << crib;
        EXPECT_LT(places.size(), 6u) << crib;
        for (const DragPlace& place : places) EXPECT_EQ(place.contradictions, 0);
        // With one contradiction allowed, more places come through, never ranked above it.
        const std::vector<DragPlace> loose = drag_crib(cipher, crib, {right}, 1);
        EXPECT_GE(loose.size(), places.size());
        EXPECT_EQ(loose.front().position, first + 1);
    }
    // A crib with sixes letters in it (E and the like are not: find one that is).
    int first = 0;
    int matches = 0;
    for (; first + 10 <= static_cast<int>(plain.size()); ++first) {
        const std::vector<DragPlace> at = drag_crib(cipher, plain.substr(static_cast<std::size_t>(first), 10), {right}, 0);
        for (const DragPlace& place : at)
            if (place.position == first + 1) matches = place.sixes_matches;
        if (matches >= 2) break;
    }
    ASSERT_GE(matches, 2);
    const std::string crib = plain.substr(static_cast<std::size_t>(first), 10);
    const struct {
        const char* letters;
        int position;
    } wrong[] = {{"SPKMDG", 4}, {"PSKMDG", 5}};
    for (const auto& w : wrong) {
        const std::vector<DragPlace> at = drag_crib(cipher, crib, {guess_of(w.letters, w.position)}, 10);
        for (const DragPlace& place : at)
            if (place.position == first + 1) {
                EXPECT_GT(place.contradictions, 0) << w.letters << " " << w.position;
            }
    }
    // Every guess's places are kept, each marked with its guess.
    const std::vector<DragPlace> both = drag_crib(cipher, crib, {guess_of("ABCXYZ", 1), right}, 0);
    EXPECT_GT(places_of_guess(both, 1), 0);
    EXPECT_EQ(places_of_guess(both, 0) + places_of_guess(both, 1), static_cast<int>(both.size()));
}

// The known-place search with the sixes letters and start of the guess fixed finds the key from
// 10 crib letters, the same on one thread and with its units run from their bytes, among fewer
// placements than with the start alone fixed.
TEST(CribDragTest, SearchWithTheGuessFixedFindsTheKey) {
    const std::vector<std::uint8_t> cipher = day_m2_letters();
    const std::string plain = day_p2_text();
    TrafficMessage known;
    known.motion_known = true;
    known.settings.motion = Motion{1, 0, 2};
    const UnitDealer elsewhere = elsewhere_dealer();
    const std::uint8_t right[] = {'P', 'S', 'K', 'M', 'D', 'G'};
    std::vector<std::string> found;
    for (const int threads : {1, 0}) {
        CribSearch search;
        if (threads == 0) search.workers.dealer = &elsewhere;
        search.workers.threads = 1;
        search.cipher = &cipher;
        search.crib = Crib{plain.substr(40, 10), 41};
        search.known = &known;
        search.switch1_from = 16;
        search.sixes_start = 3;
        search.sixes_letters = right;
        search.source = &english_tables().source;
        search.trigrams = &english_tables().trigrams;
        search.wide_beam = search.beam;
        const CribOutcome outcome = search_crib(search);
        ASSERT_FALSE(outcome.keys.empty());
        EXPECT_EQ(key_arguments(outcome.keys.front()),
                  "--sixes PSKMDG --twenties ZTJQWLBYNCAUIXHFOVER --positions 4,17,9,22 --motion 213");
        EXPECT_EQ(outcome.settings, 9 * 25 * 25);
        found.push_back(key_arguments(outcome.keys.front()) + std::to_string(outcome.placements));
        if (threads == 1) {
            // The letters fixed rule out placements the start alone lets through.
            search.sixes_letters = nullptr;
            EXPECT_GT(search_crib(search).placements, outcome.placements);
        }
    }
    EXPECT_EQ(found[0], found[1]);
}
