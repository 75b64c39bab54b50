#include "solve/twenties_stage.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>

#include "attacks/twenties_attack.h"
#include "engine/thread_pool.h"
#include "solve/progress.h"

namespace purple {

namespace {

bool stop_requested(const TwentiesStage& stage) {
    return stage.stop && stage.stop->load();
}

// One motion's run, carried from round to round: the attack's state and random source, as
// run_twenties_climb carries them from one combination to the next.
struct MotionSweep {
    bool started = false;
    TwentiesRun run;
    RandomSource random;
};

// Prepares a motion's run with its record callback, which copies each new record into the
// motion's outcome under `mutex`, where the progress reports read it.
void prepare_motion(const TwentiesStage& stage, const Ciphertext& ciphertext, int index, MotionSweep& sweep,
                    MotionOutcome& outcome, std::mutex& mutex) {
    const char* report_path = stage.report_paths[index].c_str();
    Reporter records;
    TwentiesRun& run = sweep.run;
    records.record = [&run, &outcome, &mutex](std::int32_t) {
        std::lock_guard<std::mutex> lock(mutex);
        outcome.best = run.best;
        outcome.has_record = true;
    };
    prepare_twenties_run(run, ciphertext, *stage.trigrams, report_path, stage.candidate.position, stage_motion(index),
                         records, SearchEngine::fast);
    sweep.started = true;
}

// Starts a motion's run: its report head and its random source. False when the report cannot
// be written.
bool start_motion(const TwentiesStage& stage, const Ciphertext& ciphertext, int index, MotionSweep& sweep,
                  MotionOutcome& outcome, std::mutex& mutex) {
    if (!write_report_head(stage.report_paths[index].c_str(), stage.cipher_path, stage.source_path)) return false;
    seed_random_source(sweep.random, TWENTIES_SEED);
    next_random_index(sweep.random, ALPHABET_LETTERS);
    prepare_motion(stage, ciphertext, index, sweep, outcome, mutex);
    return true;
}

// Takes a motion's run up at the state it had at the end of a round, its report cut back to
// its length then. False when the report is shorter than that or cannot be cut.
bool resume_motion(const TwentiesStage& stage, const Ciphertext& ciphertext, int index, const MotionState& state,
                   MotionSweep& sweep, MotionOutcome& outcome, std::mutex& mutex) {
    outcome = state.outcome;
    if (!state.started) return true;
    std::error_code error;
    const std::string& report = stage.report_paths[index];
    if (std::filesystem::file_size(report, error) < state.report_bytes || error) return false;
    std::filesystem::resize_file(report, state.report_bytes, error);
    if (error) return false;
    prepare_motion(stage, ciphertext, index, sweep, outcome, mutex);
    sweep.run.best = state.outcome.best;
    sweep.random = state.random;
    return true;
}

// Each motion's state at the end of a round.
void round_states(const TwentiesStage& stage, const MotionSweep* sweeps, const MotionOutcome* outcomes,
                  MotionState states[MOTION_COUNT]) {
    for (int m = 0; m < MOTION_COUNT; ++m) {
        states[m] = MotionState{};
        states[m].started = sweeps[m].started;
        states[m].outcome = outcomes[m];
        states[m].random = sweeps[m].random;
        std::error_code error;
        if (sweeps[m].started) states[m].report_bytes = std::filesystem::file_size(stage.report_paths[m], error);
    }
}

// Takes a motion's run on to `end` combinations (counted from switch-1 position
// switch1_from, switch 3 fastest), as run_twenties_climb goes through them.
void advance_motion(const TwentiesStage& stage, const Ciphertext& ciphertext, int index, int end, MotionSweep& sweep,
                    MotionOutcome& outcome, std::mutex& mutex) {
    if (outcome.failed || outcome.complete || stop_requested(stage)) return;
    if (!sweep.started && !start_motion(stage, ciphertext, index, sweep, outcome, mutex)) {
        std::lock_guard<std::mutex> lock(mutex);
        outcome.failed = true;
        return;
    }
    char sixes_text[SIXES_LETTERS + 1] = {};
    for (int i = 0; i < SIXES_LETTERS; ++i) sixes_text[i] = static_cast<char>(stage.candidate.sixes[i]);
    const int per_motion = stage_combinations(stage.switch1_from);
    constexpr int PER_FIRST = SWITCH_POSITIONS * SWITCH_POSITIONS;
    for (int k = outcome.combinations; k < end && k < per_motion; ++k) {
        if (stop_requested(stage)) return;
        const int start[TWENTIES_SWITCHES] = {stage.switch1_from - 1 + k / PER_FIRST,
                                              (k / SWITCH_POSITIONS) % SWITCH_POSITIONS, k % SWITCH_POSITIONS};
        run_twenties_combination(sweep.run, sixes_text, ciphertext.n, sweep.random, start);
        std::lock_guard<std::mutex> lock(mutex);
        ++outcome.combinations;
    }
    std::lock_guard<std::mutex> lock(mutex);
    outcome.complete = outcome.combinations == per_motion;
}

// The motion whose record reaches `good_enough` with the highest score, or -1.
int motion_reaching(const TwentiesStage& stage, const MotionOutcome outcomes[MOTION_COUNT]) {
    if (stage.good_enough <= 0) return -1;
    int found = -1;
    for (int m = 0; m < MOTION_COUNT; ++m) {
        if (!outcomes[m].has_record || outcomes[m].best.score < stage.good_enough) continue;
        if (found < 0 || outcomes[m].best.score > outcomes[found].best.score) found = m;
    }
    return found;
}

}  // namespace

int run_twenties_stage(const TwentiesStage& stage, const Ciphertext& ciphertext, MotionOutcome outcomes[MOTION_COUNT],
                       const Reporter& reporter) {
    for (int m = 0; m < MOTION_COUNT; ++m) outcomes[m] = MotionOutcome{};
    auto sweeps = std::make_unique<MotionSweep[]>(MOTION_COUNT);
    std::mutex mutex;
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    const auto period = std::chrono::duration<double>(stage.progress_seconds);
    auto next_report = begin + std::chrono::duration_cast<Clock::duration>(period);
    const int per_motion = stage_combinations(stage.switch1_from);
    int done = 0;  // combinations each motion had gone through when the stage was taken up
    for (int m = 0; m < MOTION_COUNT && stage.resume; ++m) {
        if (!resume_motion(stage, ciphertext, m, stage.resume[m], sweeps[m], outcomes[m], mutex))
            outcomes[m].failed = true;
        done = std::max(done, outcomes[m].combinations);
    }
    for (int end = done + TWENTIES_ROUND_COMBINATIONS;; end += TWENTIES_ROUND_COMBINATIONS) {
        parallel_for(MOTION_COUNT, stage.threads, [&](int m, int) {
            advance_motion(stage, ciphertext, m, end, sweeps[m], outcomes[m], mutex);
        });
        if (stop_requested(stage)) return -1;
        if (stage.round_done) {
            MotionState states[MOTION_COUNT];
            round_states(stage, sweeps.get(), outcomes, states);
            stage.round_done(states);
        }
        const int reached = motion_reaching(stage, outcomes);
        if (reached >= 0 || end >= per_motion) return reached;
        if (Clock::now() >= next_report) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
            report_progress(reporter,
                            twenties_progress_lines(outcomes, per_motion, elapsed, stage.candidate.position, ciphertext));
            next_report = Clock::now() + std::chrono::duration_cast<Clock::duration>(period);
        }
    }
}

}  // namespace purple
