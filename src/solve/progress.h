// Progress lines of the solver while its twenties stage runs.
#pragma once

#include <string>

#include "attacks/intake.h"
#include "solve/twenties_stage.h"

namespace purple {

constexpr int PREVIEW_LETTERS = 60;

// "about 3m05s" / "about 40s"; "unknown" for a negative time.
std::string describe_time_left(double seconds);

// Two lines: each motion's share of its combinations done and the time left, estimated from
// the pace so far; then the best record so far with the first 60 letters of its plaintext.
std::string twenties_progress_lines(const MotionOutcome outcomes[MOTION_COUNT], int combinations_per_motion,
                                    double elapsed_seconds, int sixes_position, const Ciphertext& ciphertext);

}  // namespace purple
