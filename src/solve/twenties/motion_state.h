// One motion's twenties run between two rounds of the twenties stage: enough to take it up
// again where it was, in this process or another, and to keep in a checkpoint.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "engine/random_source.h"
#include "solve/key/motions.h"

namespace purple {

struct MotionState {
    bool started = false;  // its report head is written
    MotionOutcome outcome;
    RandomSource random;
    std::uint64_t report_bytes = 0;  // the report's length at the end of the round
};

// The state as one line of words ending in '\n' (the outcome's `failed` is not kept), and
// back: read_motion_state is false for anything but a consistent state of a motion going
// through `per_motion` combinations.
std::string motion_state_text(const MotionState& state);
bool read_motion_state(std::istringstream& words, MotionState& state, int per_motion);

}  // namespace purple
