/*
 * Scores a plugboard by the best settings search it allows on each checking message, as a share of
 * real text. measure_screen_chance must run first: it stores in each message the chance level that
 * screen_plugboard then reads as its bar.
 */
#include "solve/day/key_screen.h"

#include <algorithm>
#include <utility>

#include "engine/fixed_sequence.h"
#include "solve/key/key.h"
#include "solve/day/settings_search.h"
#include "solve/outcome/solution.h"
#include "solve/outcome/verdict.h"

namespace purple {

namespace {

// Fixed, so the same sixes letters give the same shuffled orders, and so the same bars, on every
// run.
constexpr std::uint64_t CHANCE_SEED = 0x6a09e667;

// The best share of real text that the message's settings search reaches under `alphabet`.
double best_settings_share(const KeyScreen& screen, const ScreenMessage& message, const std::uint8_t* alphabet) {
    const TrafficMessage nothing_known;
    SettingsSearch search;
    search.cipher = message.cipher;
    search.alphabet = alphabet;
    search.known = &nothing_known;
    search.sixes_starts = &message.sixes_starts;
    search.trigrams = screen.trigrams;
    search.workers = screen.workers;
    const SettingsFound found = search_settings(search);
    const int n = static_cast<int>(message.cipher->size());
    // The floor of 1 keeps the division sound when a very short message has an expected score of
    // zero or less.
    return found.score / std::max(1.0, static_cast<double>(expected_text_score(screen.score_per_group, n)));
}

}  // namespace

void measure_screen_chance(KeyScreen& screen, const std::uint8_t sixes[SIXES_LETTERS]) {
    // The sixes letters, the others in alphabetical order, then shuffled.
    FullKey shuffled = key_from_sixes_letters(sixes, 1);
    std::uint8_t* alphabet = shuffled.alphabet;
    // Starting from 0 also means a negative share never lowers the bar.
    for (ScreenMessage& message : screen.messages) message.chance_share = 0;
    std::uint64_t value = CHANCE_SEED;
    for (int order = 0; order < SCREEN_NULL_ORDERS; ++order) {
        // Only the places after the sixes letters move; `value` carries over, so each order
        // continues the sequence instead of repeating the first shuffle.
        shuffle_letters(alphabet + SIXES_LETTERS, TWENTIES_LETTERS, value);
        for (ScreenMessage& message : screen.messages)
            message.chance_share = std::max(message.chance_share, best_settings_share(screen, message, alphabet));
    }
}

bool screen_plugboard(KeyScreen& screen, const std::uint8_t alphabet[ALPHABET_LETTERS]) {
    // Cleared up front because an early return would otherwise leave later messages with the
    // previous key's shares.
    for (ScreenMessage& message : screen.messages) message.share = 0;
    for (ScreenMessage& message : screen.messages) {
        message.share = best_settings_share(screen, message, alphabet);
        // With a chance share of 0.05 the bar is 0.15: a share of 0.12 fails, 0.40 passes.
        if (message.share < message.chance_share + SCREEN_EXCESS) return false;
    }
    // With no messages to check, nothing confirms the key, so it is refused.
    return !screen.messages.empty();
}

}  // namespace purple
