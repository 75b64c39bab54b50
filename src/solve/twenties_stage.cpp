#include "solve/twenties_stage.h"

#include <chrono>
#include <mutex>

#include "attacks/twenties_attack.h"
#include "engine/thread_pool.h"
#include "solve/progress.h"

namespace purple {

namespace {

bool stop_requested(const TwentiesStage& stage) {
    return stage.stop && stage.stop->load();
}

// One motion's run, as run_twenties_climb goes through it; each new record is copied into the
// motion's outcome under `mutex`, where the progress reports read it.
void sweep_motion(const TwentiesStage& stage, const Ciphertext& ciphertext, int index, MotionOutcome& outcome,
                  std::mutex& mutex) {
    if (stop_requested(stage)) return;
    const char* report_path = stage.report_paths[index].c_str();
    if (!write_report_head(report_path, stage.cipher_path, stage.source_path)) {
        std::lock_guard<std::mutex> lock(mutex);
        outcome.failed = true;
        return;
    }
    RandomSource random;
    seed_random_source(random, TWENTIES_SEED);
    next_random_index(random, ALPHABET_LETTERS);

    TwentiesRun run;
    Reporter records;
    records.record = [&](std::int32_t) {
        std::lock_guard<std::mutex> lock(mutex);
        outcome.best = run.best;
        outcome.has_record = true;
    };
    prepare_twenties_run(run, ciphertext, *stage.trigrams, report_path, stage.candidate.position, stage_motion(index),
                         records, SearchEngine::fast);
    char sixes_text[SIXES_LETTERS + 1] = {};
    for (int i = 0; i < SIXES_LETTERS; ++i) sixes_text[i] = static_cast<char>(stage.candidate.sixes[i]);

    for (int first = stage.switch1_from - 1; first < SWITCH_POSITIONS; ++first) {
        for (int second = 0; second < SWITCH_POSITIONS; ++second) {
            for (int third = 0; third < SWITCH_POSITIONS; ++third) {
                if (stop_requested(stage)) return;
                const int start[TWENTIES_SWITCHES] = {first, second, third};
                run_twenties_combination(run, sixes_text, ciphertext.n, random, start);
                std::lock_guard<std::mutex> lock(mutex);
                ++outcome.combinations;
            }
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    outcome.complete = true;
}

}  // namespace

void run_twenties_stage(const TwentiesStage& stage, const Ciphertext& ciphertext, MotionOutcome outcomes[MOTION_COUNT],
                        const Reporter& reporter) {
    for (int m = 0; m < MOTION_COUNT; ++m) outcomes[m] = MotionOutcome{};
    std::mutex mutex;
    const auto begin = std::chrono::steady_clock::now();
    const int per_motion = stage_combinations(stage.switch1_from);
    InOrder in_order;
    in_order.tick_seconds = stage.progress_seconds;
    in_order.tick = [&] {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::string lines;
        {
            std::lock_guard<std::mutex> lock(mutex);
            lines = twenties_progress_lines(outcomes, per_motion, elapsed, stage.candidate.position, ciphertext);
        }
        report_progress(reporter, lines);
    };
    parallel_for_in_order(
        MOTION_COUNT, stage.threads, [&](int m, int) { sweep_motion(stage, ciphertext, m, outcomes[m], mutex); },
        in_order);
}

}  // namespace purple
