// The twenties stage of the solver: the twenties attack for all six motions with one sixes
// candidate, each motion a run of its own with its own report, side by side on the cores.
#pragma once

#include <atomic>
#include <string>

#include "attacks/intake.h"
#include "engine/reporter.h"
#include "solve/candidate.h"
#include "solve/motions.h"
#include "stats/ngram.h"

namespace purple {

struct TwentiesStage {
    const char* cipher_path = nullptr;  // as given: each report head names them
    const char* source_path = nullptr;
    const NgramTable* trigrams = nullptr;
    SixesCandidate candidate;
    int switch1_from = 1;  // 1-based, as purple-climb's -t
    int threads = 0;       // 0: one per core
    std::string report_paths[MOTION_COUNT];
    const std::atomic<bool>* stop = nullptr;  // checked before every combination
    int progress_seconds = 10;                // between two progress reports
};

// Runs the six attacks on the ciphertext the solve holds, each exactly as purple-climb runs it
// with the same cipher path, source path, sixes letters, sixes position, -t and report, except
// that each reads the prebuilt trigram table and stops early when `stop` is set. Reports
// progress every `progress_seconds`; the runs' own console lines are not shown (the reports
// hold their records).
void run_twenties_stage(const TwentiesStage& stage, const Ciphertext& ciphertext, MotionOutcome outcomes[MOTION_COUNT],
                        const Reporter& reporter);

}  // namespace purple
