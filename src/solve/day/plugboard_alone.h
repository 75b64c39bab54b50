// The first plugboard from one message of the day solved alone, as purple-solve -i solves it,
// with the sixes letters of every message together.
#pragma once

#include <atomic>

#include "engine/reporter.h"
#include "solve/day/day_state.h"

namespace purple {

// Solves the attempt's message (alone_order) alone and takes its key's plugboard and
// settings. The first attempt solves it as purple-solve -i does (from --switch1-from, with the
// day's candidates, its own checkpoint and, when the pooled letters are clear, more restart
// rounds); a later one takes the best letters at their best position only, searches every
// start position of switch 1 and runs no restart search (each message adds its twenties stage,
// which reaches the key at the right setting about as often as another message's). The key of
// `from_crib` (when it has a message) is taken instead unless the key found holds the
// message's cribs and scores a larger share. False when the solve fails on a file.
bool plugboard_alone(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter,
                     const MessageKey& from_crib);

}  // namespace purple
