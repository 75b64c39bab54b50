#include "solve/twenties_stage.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "solve/progress.h"
#include "engine/thread_pool.h"

namespace purple {

namespace {

// What the workers share with the thread that prints progress.
struct StageShared {
    std::mutex mutex;
    std::condition_variable changed;
    MotionOutcome* outcomes = nullptr;
    int finished = 0;
};

void finish_motion(StageShared& shared) {
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        ++shared.finished;
    }
    shared.changed.notify_all();
}

bool stop_requested(const TwentiesStage& stage) {
    return stage.stop && stage.stop->load();
}

// One motion's run, as run_twenties_climb goes through it, publishing each new record.
void sweep_motion(const TwentiesStage& stage, int index, StageShared& shared, std::FILE* sink) {
    MotionOutcome& outcome = shared.outcomes[index];
    if (stop_requested(stage)) return;
    RandomSource random;
    seed_random_source(random, TWENTIES_SEED);
    next_random_index(random, ALPHABET_LETTERS);

    const char* report_path = stage.report_paths[index].c_str();
    auto ciphertext = std::make_unique<Ciphertext>();
    if (!twenties_intake(stage.cipher_path, report_path, stage.source_path, *ciphertext, sink)) {
        std::lock_guard<std::mutex> lock(shared.mutex);
        outcome.failed = true;
        return;
    }
    TwentiesRun run;
    prepare_twenties_run(run, *ciphertext, *stage.trigrams, report_path, stage.candidate.position,
                         stage_motion(index), sink, SearchEngine::fast);
    char sixes_text[SIXES_LETTERS + 1] = {};
    for (int i = 0; i < SIXES_LETTERS; ++i) sixes_text[i] = static_cast<char>(stage.candidate.sixes[i]);

    std::int32_t published = 0;
    for (int first = stage.switch1_from - 1; first < SWITCH_POSITIONS; ++first) {
        for (int second = 0; second < SWITCH_POSITIONS; ++second) {
            for (int third = 0; third < SWITCH_POSITIONS; ++third) {
                if (stop_requested(stage)) return;
                const int start[TWENTIES_SWITCHES] = {first, second, third};
                run_twenties_combination(run, sixes_text, ciphertext->n, random, start);
                std::lock_guard<std::mutex> lock(shared.mutex);
                ++outcome.combinations;
                if (run.best.score != published) {
                    published = run.best.score;
                    outcome.best = run.best;
                    outcome.has_record = true;
                }
            }
        }
    }
    std::lock_guard<std::mutex> lock(shared.mutex);
    outcome.complete = true;
}

}  // namespace

Motion stage_motion(int index) {
    static constexpr int ORDER[MOTION_COUNT][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    return Motion{ORDER[index][0], ORDER[index][1], ORDER[index][2]};
}

int stage_combinations(int switch1_from) {
    return (SWITCH_POSITIONS - switch1_from + 1) * SWITCH_POSITIONS * SWITCH_POSITIONS;
}

void run_twenties_stage(const TwentiesStage& stage, const Ciphertext& ciphertext, MotionOutcome outcomes[MOTION_COUNT],
                        std::FILE* console) {
    for (int m = 0; m < MOTION_COUNT; ++m) outcomes[m] = MotionOutcome{};
    // The runs' own console lines are not shown: the reports hold their records.
    std::FILE* null_sink = std::fopen("/dev/null", "w");
    std::FILE* sink = null_sink ? null_sink : console;

    StageShared shared;
    shared.outcomes = outcomes;
    const int threads = std::min(thread_count(stage.threads), MOTION_COUNT);
    std::atomic<int> next_motion{0};
    auto worker = [&] {
        for (int m = next_motion++; m < MOTION_COUNT; m = next_motion++) {
            sweep_motion(stage, m, shared, sink);
            finish_motion(shared);
        }
    };
    const auto begin = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int w = 0; w < threads; ++w) pool.emplace_back(worker);

    const int per_motion = stage_combinations(stage.switch1_from);
    std::unique_lock<std::mutex> lock(shared.mutex);
    while (!shared.changed.wait_for(lock, std::chrono::seconds(stage.progress_seconds),
                                    [&] { return shared.finished == MOTION_COUNT; })) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::fputs(twenties_progress_lines(outcomes, per_motion, elapsed, stage.candidate.position, ciphertext).c_str(),
                   console);
        std::fflush(console);
    }
    lock.unlock();
    for (std::thread& thread : pool) thread.join();
    if (null_sink) std::fclose(null_sink);
}

}  // namespace purple
