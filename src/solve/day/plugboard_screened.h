// The first plugboard of a day of short messages: keys of the longest message checked on the
// others (key_screen.h), since a message this short tells its key by its own score late or not
// at all, while the other messages tell it at once.
#pragma once

#include <atomic>

#include "engine/reporter.h"
#include "solve/day/day_state.h"

namespace purple {

// True when the first plugboard is to come from plugboard_screened: the day has other messages
// to check keys on and its longest message is one that gets chains when solved alone (under
// 139 letters its own score never tells its key).
bool screened_day(const DayState& state);

// Chains at every combination of the longest message, as its restart search runs them, for
// each of its pooled sixes candidates in turn (only those of the best letters when they are
// clear), the rounds shared among them; the best key of each sweep is checked on the next
// messages and taken once they read under it. With none taken, the best-scoring key. Without
// pooled candidates, plugboard_alone. False when that fails on a file.
bool plugboard_screened(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter);

}  // namespace purple
