#include "solve/twenties/twenties_stage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "solve/work/progress.h"
#include "solve/twenties/twenties_units.h"
#include "solve/work/stop.h"

namespace purple {

namespace {

bool append_to_report(const std::string& path, const std::string& records) {
    if (records.empty()) return true;
    std::FILE* report = std::fopen(path.c_str(), "a");
    if (!report) return false;
    const bool written = std::fwrite(records.data(), 1, records.size(), report) == records.size();
    return std::fclose(report) == 0 && written;
}

// Takes up the motions at the states they had at the end of an earlier round, each report
// cut back to its length then; a report shorter than that fails its motion (and is never
// lengthened).
void resume_motions(const TwentiesStage& stage, MotionState states[MOTION_COUNT], MotionOutcome outcomes[MOTION_COUNT]) {
    for (int m = 0; m < MOTION_COUNT; ++m) {
        states[m] = stage.resume[m];
        outcomes[m] = states[m].outcome;
        if (!states[m].started) continue;
        std::error_code error;
        const std::string& report = stage.report_paths[m];
        const std::uintmax_t size = std::filesystem::file_size(report, error);
        if (error || size < states[m].report_bytes) {
            outcomes[m].failed = true;
            continue;
        }
        if (size > states[m].report_bytes) std::filesystem::resize_file(report, states[m].report_bytes, error);
        if (error) outcomes[m].failed = true;
    }
}

// One round: every motion still going taken on to `end` combinations, its new records added
// to its report in motion order.
void run_round(const TwentiesStage& stage, const OpenUnits& open, int end, MotionState states[MOTION_COUNT],
               MotionOutcome outcomes[MOTION_COUNT]) {
    std::vector<std::string> inputs;
    std::vector<int> motions;
    for (int m = 0; m < MOTION_COUNT; ++m) {
        if (outcomes[m].failed || outcomes[m].complete) continue;
        if (!states[m].started && !write_report_head(stage.report_paths[m].c_str(), stage.cipher_path, stage.source_path)) {
            outcomes[m].failed = true;
            continue;
        }
        inputs.push_back(twenties_unit_input(m, end, states[m]));
        motions.push_back(m);
    }
    const std::vector<std::string> results =
        deal_units(stage.workers, open, std::move(inputs));
    const int per_motion = stage_combinations(stage.switch1_from);
    for (std::size_t k = 0; k < motions.size(); ++k) {
        const int m = motions[k];
        std::string records;
        MotionState state;
        if (k >= results.size() || !read_twenties_unit_result(results[k], per_motion, state, records) ||
            !append_to_report(stage.report_paths[m], records)) {
            outcomes[m].failed = true;
            continue;
        }
        std::error_code error;
        state.report_bytes = std::filesystem::file_size(stage.report_paths[m], error);
        states[m] = state;
        outcomes[m] = state.outcome;
    }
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
    MotionState states[MOTION_COUNT];
    for (int m = 0; m < MOTION_COUNT; ++m) outcomes[m] = MotionOutcome{};
    if (stage.resume) resume_motions(stage, states, outcomes);
    const OpenUnits open = open_units(
        TWENTIES_UNITS, twenties_context(ciphertext, *stage.trigrams, stage.candidate, stage.switch1_from), stage.workers.stop);

    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(stage.progress_seconds));
    auto next_report = begin + period;
    const int per_motion = stage_combinations(stage.switch1_from);
    int done = 0;  // combinations each motion had gone through when the stage was taken up
    for (int m = 0; m < MOTION_COUNT; ++m) done = std::max(done, outcomes[m].combinations);
    for (int end = done + TWENTIES_ROUND_COMBINATIONS;; end += TWENTIES_ROUND_COMBINATIONS) {
        run_round(stage, open, end, states, outcomes);
        if (stop_requested(stage.workers.stop)) return -1;
        if (stage.round_done) stage.round_done(states);
        const int reached = motion_reaching(stage, outcomes);
        if (reached >= 0 || end >= per_motion) return reached;
        if (Clock::now() >= next_report) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
            long combinations = 0;
            for (int m = 0; m < MOTION_COUNT; ++m) combinations += outcomes[m].combinations;
            const double share = static_cast<double>(combinations) / (static_cast<double>(per_motion) * MOTION_COUNT);
            report_progress(reporter, twenties_progress_lines(outcomes, per_motion, elapsed, stage.candidate.position,
                                                              ciphertext, stage.whole_left ? stage.whole_left(share) : ""));
            next_report = Clock::now() + period;
        }
    }
}

}  // namespace purple
