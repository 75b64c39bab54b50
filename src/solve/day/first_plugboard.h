// The day's first plugboard, the start of its rounds, found one of four ways: from the
// messages whose settings are given, from a crib at a known place (crib_search.h), from
// keys of the longest message checked on the others (plugboard_screened.h), or from a message
// solved alone (plugboard_alone.h).
#pragma once

#include <atomic>

#include "engine/reporter.h"
#include "solve/day/day_state.h"

namespace purple {

constexpr int PLUGBOARD_RESTARTS = 64;  // annealing runs of the first plugboard climb, at most
// The same when the given messages are too short for a verdict: the climb then goes on until
// its runs' tops show the best clear of chance (PlugboardClimb::evidence), and follows the
// sample's trigram log model (trigram_log_model.h), under which the key stands above wrong
// plugboards more often. On 80 letters its runs reach the key once in 5 to 2,000 on the days
// they reach it at all: 4,096 runs found the key on 25 of 40 days, 1,024 on 20 (docs/tuning.md).
constexpr int PLUGBOARD_EVIDENCE_RESTARTS = 4096;
// The same where a message with given settings has a crib keep_given_cribs can search (at its
// place or at every place), which tells a wrong plugboard at once and then is searched under
// the settings: 1,024 runs found the key of 19 days of 20 with a 10-letter crib on 80 letters.
constexpr int PLUGBOARD_CRIB_EVIDENCE_RESTARTS = 1024;

// After the first plugboard from the messages whose settings are given: when a message loses a
// crib under it, the crib search on the longest crib of those messages at that message's
// settings (at its place; a crib at an unknown place at every place, dragged_crib.h; one at a
// known place first); its key's plugboard is taken when every message holds its cribs under
// it. A climb of letters alone on 80 to 120 letters ends on a wrong plugboard often, and a crib
// tells such a plugboard at once.
void keep_given_cribs(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter);

// Sets state.plugboard, and the settings of the message it came from; with a message solved
// alone, state.alone. False when a solve alone fails on a file.
bool first_plugboard(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter);

}  // namespace purple
