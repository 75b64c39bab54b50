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

// A motion's rounds dealt ahead of the round the stage takes next: each one's piece of a unit's
// result, its state and the records it adds to the report (ok: the result read).
struct RoundAhead {
    TwentiesPiece piece;
    bool ok = false;
};

// A motion still going, as the stage has taken its rounds.
bool going(const MotionOutcome& outcome) {
    return !outcome.failed && !outcome.complete;
}

// The most rounds ahead that a motion has dealt.
std::size_t most_ahead(const std::vector<RoundAhead> ahead[MOTION_COUNT]) {
    std::size_t most = 0;
    for (int m = 0; m < MOTION_COUNT; ++m) most = std::max(most, ahead[m].size());
    return most;
}

// One batch: a unit of rounds for each motion that the next round to take (ending at `end`)
// waits for, in motion order, at most one per worker; when fewer wait than there are workers,
// the motions least far ahead fill the batch with their next rounds (never a motion twice,
// never past its last combination), so that six motions keep four or five workers busy. On
// more than one worker a unit goes through TWENTIES_UNIT_ROUNDS rounds, so that the batch's
// units end closer together. The results wait in `ahead` until the stage takes their round.
void deal_rounds(const TwentiesStage& stage, const OpenUnits& open, int end, const MotionState states[MOTION_COUNT],
                 MotionOutcome outcomes[MOTION_COUNT], std::vector<RoundAhead> ahead[MOTION_COUNT]) {
    const int per_motion = stage_combinations(stage.switch1_from);
    const int workers = worker_count(stage.workers);
    const int unit_rounds = workers == 1 ? 1 : TWENTIES_UNIT_ROUNDS;
    std::vector<int> motions;
    bool chosen[MOTION_COUNT] = {};
    const auto can_go_on = [&](int m) {
        if (chosen[m] || !going(outcomes[m])) return false;
        return ahead[m].empty() || (ahead[m].back().ok && !ahead[m].back().piece.state.outcome.complete);
    };
    const std::size_t most = most_ahead(ahead);
    for (std::size_t lead = 0; lead <= most; ++lead)
        for (int m = 0; m < MOTION_COUNT && static_cast<int>(motions.size()) < workers; ++m) {
            if (ahead[m].size() != lead || !can_go_on(m)) continue;
            if (lead > 0 && motions.empty()) break;  // nothing waits: the stage takes its round first
            if (!states[m].started &&
                !write_report_head(stage.report_paths[m].c_str(), stage.cipher_path, stage.source_path)) {
                outcomes[m].failed = true;
                continue;
            }
            chosen[m] = true;
            motions.push_back(m);
        }
    if (motions.empty()) return;  // every motion holds the round the stage takes next
    std::vector<std::string> inputs;
    for (const int m : motions) {
        const MotionState& from = ahead[m].empty() ? states[m] : ahead[m].back().piece.state;
        const int unit_end = end + TWENTIES_ROUND_COMBINATIONS * (static_cast<int>(ahead[m].size()) + unit_rounds - 1);
        inputs.push_back(twenties_unit_input(m, unit_end, TWENTIES_ROUND_COMBINATIONS, from));
    }
    const std::vector<std::string> results = deal_units(stage.workers, open, std::move(inputs));
    std::vector<TwentiesPiece> pieces;
    for (std::size_t k = 0; k < motions.size(); ++k) {
        if (k >= results.size() || !read_twenties_unit_result(results[k], per_motion, pieces)) {
            ahead[motions[k]].push_back(RoundAhead{});
            continue;
        }
        for (TwentiesPiece& piece : pieces)
            ahead[motions[k]].push_back(RoundAhead{std::move(piece), true});
    }
}

// Whether every motion still going has its round ending at the stage's next end dealt.
bool round_dealt(const MotionOutcome outcomes[MOTION_COUNT], const std::vector<RoundAhead> ahead[MOTION_COUNT]) {
    for (int m = 0; m < MOTION_COUNT; ++m)
        if (going(outcomes[m]) && ahead[m].empty()) return false;
    return true;
}

// Takes each motion's next round dealt (its records added to its report), in motion order.
void take_round(const TwentiesStage& stage, MotionState states[MOTION_COUNT], MotionOutcome outcomes[MOTION_COUNT],
                std::vector<RoundAhead> ahead[MOTION_COUNT]) {
    for (int m = 0; m < MOTION_COUNT; ++m) {
        if (!going(outcomes[m]) || ahead[m].empty()) continue;
        RoundAhead round = std::move(ahead[m].front());
        ahead[m].erase(ahead[m].begin());
        if (!round.ok || !append_to_report(stage.report_paths[m], round.piece.records)) {
            outcomes[m].failed = true;
            ahead[m].clear();
            continue;
        }
        std::error_code error;
        round.piece.state.report_bytes = std::filesystem::file_size(stage.report_paths[m], error);
        states[m] = round.piece.state;
        outcomes[m] = round.piece.state.outcome;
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
    std::vector<RoundAhead> ahead[MOTION_COUNT];
    for (int end = done + TWENTIES_ROUND_COMBINATIONS;; end += TWENTIES_ROUND_COMBINATIONS) {
        do {
            deal_rounds(stage, open, end, states, outcomes, ahead);
            if (stop_requested(stage.workers.stop)) {
                // Stopped: every motion as far as its units went.
                for (std::size_t round = most_ahead(ahead); round > 0; --round) take_round(stage, states, outcomes, ahead);
                return -1;
            }
        } while (!round_dealt(outcomes, ahead));
        take_round(stage, states, outcomes, ahead);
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
