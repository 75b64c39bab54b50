// A plugboard found on one short message, checked on other messages of its day. On a message
// too short to tell a key from chance, a climb fits many wrong keys as well as the right one;
// under the right plugboard, though, another message of the day deciphers as text at its own
// settings, which a search of those settings finds, while under a wrong one the best of its
// settings reads no better than under letters in random order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "solve/plan/traffic.h"
#include "solve/work/units.h"
#include "stats/ngram.h"

namespace purple {

// A key must lift the best settings of every checking message this much above the most the
// same search reaches under random twenties orders, as a share of real text of its length
// (measured at 100 letters: the right plugboard lifts them 0.3-0.4, wrong ones stay within
// 0.02).
constexpr double SCREEN_EXCESS = 0.10;
// Random twenties orders that measure where a checking message's settings search ends by chance.
constexpr int SCREEN_NULL_ORDERS = 2;

struct ScreenMessage {
    const std::vector<std::uint8_t>* cipher = nullptr;  // codes 'A'..'Z'
    std::vector<int> sixes_starts;                      // 0-based sixes positions to try; empty: all 25
    std::string label;
    double chance_share = 0;  // set by measure_screen_chance
    double share = 0;         // under the last key screened
};

struct KeyScreen {
    std::vector<ScreenMessage> messages;
    const NgramTable* trigrams = nullptr;
    double score_per_group = 0;
    Workers workers;  // where the settings searches run
};

// Where each checking message's settings search ends under random twenties orders with the
// given sixes letters (codes 'A'..'Z').
void measure_screen_chance(KeyScreen& screen, const std::uint8_t sixes[SIXES_LETTERS]);

// True when the plugboard of `alphabet` lifts every checking message's best settings
// SCREEN_EXCESS above chance; each message's share under it is left in `share`. Messages are
// checked in turn, and the first that falls short ends the check.
bool screen_plugboard(KeyScreen& screen, const std::uint8_t alphabet[ALPHABET_LETTERS]);

}  // namespace purple
