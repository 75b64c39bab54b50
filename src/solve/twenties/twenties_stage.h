// The twenties stage of the solver: the twenties attack for all six motions with one sixes
// candidate, each motion a run of its own with its own report, side by side on the cores.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "attacks/intake.h"
#include "engine/reporter.h"
#include "solve/key/candidate.h"
#include "solve/work/units.h"
#include "solve/twenties/motion_state.h"
#include "solve/key/motions.h"
#include "stats/ngram.h"

namespace purple {

struct TwentiesStage {
    const char* cipher_path = nullptr;  // as given: each report head names them
    const char* source_path = nullptr;
    const NgramTable* trigrams = nullptr;
    SixesCandidate candidate;
    int switch1_from = 1;  // 1-based, as purple-climb's -t
    std::string report_paths[MOTION_COUNT];
    int progress_seconds = 10;                // between two progress reports
    // A record scoring this ends the stage at the end of the round in which it was written
    // (0: every motion sweeps every combination).
    std::int32_t good_enough = 0;
    // Each motion's state at the end of an earlier round to go on from, its report cut back to
    // that length (null: a new stage).
    const MotionState* resume = nullptr;
    // Where the rounds' units run; the stop is checked before every combination.
    Workers workers;
    // Called after every whole round with each motion's state then.
    std::function<void(const MotionState states[MOTION_COUNT])> round_done;
    // When set, what the progress lines add for the share of the stage done (the whole solve's time left).
    std::function<std::string(double share)> whole_left;
};

// Combinations each motion goes through in one round; the motions go through the combinations
// round by round, side by side, so that where the stage ends does not depend on the threads.
constexpr int TWENTIES_ROUND_COMBINATIONS = 25;
// Rounds a unit of work goes through on more than one worker (docs/performance.md).
constexpr int TWENTIES_UNIT_ROUNDS = 4;

// Runs the six attacks on the ciphertext the solve holds, each exactly as purple-climb runs it
// with the same cipher path, source path, sixes letters, sixes position, -t and report, except
// that each reads the prebuilt trigram table and stops early when `stop` is set. Reports
// progress every `progress_seconds`; the runs' own console lines are not shown (the reports
// hold their records). Returns the motion (index) whose record reached `good_enough`, the best
// of those when several did in the same round, or -1 when none did.
int run_twenties_stage(const TwentiesStage& stage, const Ciphertext& ciphertext, MotionOutcome outcomes[MOTION_COUNT],
                        const Reporter& reporter);

}  // namespace purple
