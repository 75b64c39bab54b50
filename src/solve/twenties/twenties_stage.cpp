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
    if (!open.run) {
        for (int m = 0; m < MOTION_COUNT; ++m) outcomes[m].failed = outcomes[m].failed || going(outcomes[m]);
        return -1;
    }

    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(stage.progress_seconds));
    auto next_report = begin + period;
    const int per_motion = stage_combinations(stage.switch1_from);
    int done = 0;  // combinations each motion had gone through when the stage was taken up
    for (int m = 0; m < MOTION_COUNT; ++m) done = std::max(done, outcomes[m].combinations);
    const int unit_rounds = worker_count(stage.workers) == 1 ? 1 : TWENTIES_UNIT_ROUNDS;
    std::vector<RoundAhead> ahead[MOTION_COUNT];
    int end = done + TWENTIES_ROUND_COMBINATIONS;  // the end of the round the stage takes next
    // The end of the first round after which some motion's record reaches `good_enough`, as far
    // as the rounds dealt tell: no motion needs a round past it.
    int enough_end = per_motion;
    bool over = false;  // the stage has taken its last round
    int reached = -1;
    std::vector<int> unit_motions;  // each unit's motion, in the order dealt

    // Each motion goes on by a unit of its own as soon as its last one ends, from the state
    // that one left, until it holds the rounds the stage can take.
    const auto deal_next = [&](int m, std::vector<std::string>& inputs) {
        if (over || stop_requested(stage.workers.stop) || !going(outcomes[m])) return;
        if (!ahead[m].empty() && (!ahead[m].back().ok || ahead[m].back().piece.state.outcome.complete)) return;
        const int dealt = static_cast<int>(ahead[m].size());
        if (end + TWENTIES_ROUND_COMBINATIONS * (dealt - 1) >= enough_end) return;
        if (!states[m].started && dealt == 0 &&
            !write_report_head(stage.report_paths[m].c_str(), stage.cipher_path, stage.source_path)) {
            outcomes[m].failed = true;
            return;
        }
        const MotionState& from = dealt == 0 ? states[m] : ahead[m].back().piece.state;
        const int unit_end = end + TWENTIES_ROUND_COMBINATIONS * (dealt + unit_rounds - 1);
        inputs.push_back(twenties_unit_input(m, unit_end, TWENTIES_ROUND_COMBINATIONS, from));
        unit_motions.push_back(m);
    };
    // Takes every round that each motion still going holds, in turn, until the stage ends.
    const auto take_rounds = [&] {
        while (!over && round_dealt(outcomes, ahead)) {
            take_round(stage, states, outcomes, ahead);
            if (stage.round_done) stage.round_done(states);
            reached = motion_reaching(stage, outcomes);
            if (reached >= 0 || end >= per_motion) {
                over = true;
                return;
            }
            end += TWENTIES_ROUND_COMBINATIONS;
            if (Clock::now() < next_report) continue;
            const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
            long combinations = 0;
            for (int m = 0; m < MOTION_COUNT; ++m) combinations += outcomes[m].combinations;
            const double share = static_cast<double>(combinations) / (static_cast<double>(per_motion) * MOTION_COUNT);
            report_progress(reporter, twenties_progress_lines(outcomes, per_motion, elapsed, stage.candidate.position,
                                                              ciphertext, stage.whole_left ? stage.whole_left(share) : ""));
            next_report = Clock::now() + period;
        }
    };
    const FollowUnits follow = [&](int k, const std::string& result) {
        const int m = unit_motions[static_cast<std::size_t>(k)];
        std::vector<TwentiesPiece> pieces;
        if (!read_twenties_unit_result(result, per_motion, pieces)) {
            ahead[m].push_back(RoundAhead{});
        } else {
            for (TwentiesPiece& piece : pieces) {
                const MotionOutcome& outcome = piece.state.outcome;
                if (stage.good_enough > 0 && outcome.has_record && outcome.best.score >= stage.good_enough)
                    enough_end = std::min(enough_end, outcome.combinations);
                ahead[m].push_back(RoundAhead{std::move(piece), true});
            }
        }
        std::vector<std::string> inputs;
        if (stop_requested(stage.workers.stop)) return inputs;  // the rounds cut short wait for the end
        take_rounds();
        deal_next(m, inputs);
        return inputs;
    };
    std::vector<std::string> inputs;
    for (int m = 0; m < MOTION_COUNT; ++m) deal_next(m, inputs);
    if (!inputs.empty()) deal_units(stage.workers, open, std::move(inputs), {}, follow);
    if (stop_requested(stage.workers.stop) && !over) {
        // Stopped: every motion as far as its units went.
        for (std::size_t round = most_ahead(ahead); round > 0; --round) take_round(stage, states, outcomes, ahead);
        return -1;
    }
    take_rounds();  // what is left when no motion goes on
    return reached;
}

}  // namespace purple
