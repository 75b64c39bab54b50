// The six motions the solver searches, and how far one motion's search got.
#pragma once

#include "attacks/twenties_attack.h"
#include "machine/machine.h"

namespace purple {

constexpr int MOTION_COUNT = 6;

// The six motions in the order the stages take them: 123, 132, 213, 231, 312, 321.
Motion stage_motion(int index);

// How far one motion's run got and the best record it wrote.
struct MotionOutcome {
    bool failed = false;    // its report could not be written
    bool complete = false;  // every combination done
    int combinations = 0;
    bool has_record = false;
    TwentiesRecord best;
};

// Combinations one motion's run goes through from switch-1 position `switch1_from` on.
int stage_combinations(int switch1_from);

}  // namespace purple
