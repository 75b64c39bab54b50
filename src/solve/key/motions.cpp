/*
 * Gives the solver's motions by index and the size of one motion's sweep.
 */
#include "solve/key/motions.h"

namespace purple {

// `index` must be 0 to 5; 1 gives motion 132.
Motion stage_motion(int index) {
    static constexpr int ORDER[MOTION_COUNT][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    return Motion{ORDER[index][0], ORDER[index][1], ORDER[index][2]};
}

int stage_combinations(int switch1_from) {
    return (SWITCH_POSITIONS - switch1_from + 1) * SWITCH_POSITIONS * SWITCH_POSITIONS;
}

}  // namespace purple
