// Progress lines of the solver while its twenties stage runs.
#pragma once

#include <atomic>
#include <string>

#include "attacks/intake.h"
#include "engine/reporter.h"
#include "engine/thread_pool.h"
#include "solve/work/units.h"
#include "solve/key/key.h"
#include "solve/key/motions.h"

namespace purple {

constexpr int PREVIEW_LETTERS = 60;

// "about 3m05s" / "about 40s"; "unknown" for a negative time.
std::string describe_time_left(double seconds);

// "LABEL 40% | time left: about 1m05s\n" for `finished` of `units` equal units of work done
// in `elapsed_seconds`.
std::string units_progress_line(const std::string& label, int finished, int units, double elapsed_seconds);

// parallel_for_in_order's settings for a search of `units` equal units: with a reporter, a
// units_progress_line for LABEL every `seconds`, the units finished counted in `done` and the
// time taken from now. `deliver` is left to the caller.
InOrder units_progress(const Reporter* reporter, const std::string& label, const std::atomic<int>& done, int units,
                       int seconds);

// The same progress lines for a batch of units dealt (deal_units): its ticks count the units
// done into `done`, after the `first` done in earlier batches, and call in_order's tick.
UnitTicks unit_ticks(const InOrder& in_order, std::atomic<int>& done, int first = 0);

// Two lines: each motion's share of its combinations done and the time left, estimated from
// the pace so far, and `whole` (the whole solve's time left, work/time_left.h, or nothing);
// then the best record so far with the first 60 letters of its plaintext.
std::string twenties_progress_lines(const MotionOutcome outcomes[MOTION_COUNT], int combinations_per_motion,
                                    double elapsed_seconds, int sixes_position, const Ciphertext& ciphertext,
                                    const std::string& whole = "");

// Two lines of the restart search: the round, the share of all sweeps done, the time left and
// `whole`; then the best key so far with the first 60 letters of its plaintext.
std::string restart_progress_lines(int round, int rounds, int sweeps_done, int sweeps, double elapsed_seconds,
                                   const FullKey& best, const Ciphertext& ciphertext, const std::string& whole = "");

}  // namespace purple
