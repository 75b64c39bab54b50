// The twenties stage of the solver: the twenties attack for all six motions with one sixes
// candidate, each motion a run of its own with its own report, side by side on the cores.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "attacks/intake.h"
#include "solve/sixes_stage.h"
#include "attacks/twenties_attack.h"
#include "stats/ngram.h"

namespace purple {

constexpr int MOTION_COUNT = 6;

// The six motions in the order the stage starts them: 123, 132, 213, 231, 312, 321.
Motion stage_motion(int index);

struct TwentiesStage {
    const char* cipher_path = nullptr;  // as given: each report head names them
    const char* source_path = nullptr;
    const NgramTable* trigrams = nullptr;
    SixesCandidate candidate;
    int switch1_from = 1;  // 1-based, as purple-climb's -t
    int threads = 0;       // 0: one per core
    std::string report_paths[MOTION_COUNT];
    const std::atomic<bool>* stop = nullptr;  // checked before every combination
    int progress_seconds = 10;                // between two progress prints
};

// How far one motion's run got and the best record it wrote.
struct MotionOutcome {
    bool failed = false;    // its report or the cipher file could not be opened
    bool complete = false;  // every combination done
    int combinations = 0;
    bool has_record = false;
    TwentiesRecord best;
};

// Combinations one motion's run goes through from switch-1 position `switch1_from` on.
int stage_combinations(int switch1_from);

// Runs the six attacks, each exactly as purple-climb runs it with the same cipher path,
// source path, sixes letters, sixes position, -t and report, except that each reads the
// prebuilt trigram table and stops early when `stop` is set. Prints progress lines to
// `console` every `progress_seconds`.
void run_twenties_stage(const TwentiesStage& stage, const Ciphertext& ciphertext, MotionOutcome outcomes[MOTION_COUNT],
                        std::FILE* console);

}  // namespace purple
