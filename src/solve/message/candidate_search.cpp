#include "solve/message/candidate_search.h"

#include <algorithm>

#include "solve/message/candidate_plan.h"
#include "solve/message/work_plan.h"
#include "solve/outcome/verdict.h"
#include "solve/twenties/chance.h"
#include "solve/twenties/refine.h"
#include "solve/twenties/restarts.h"
#include "solve/twenties/twenties_stage.h"
#include "solve/work/stop.h"

namespace purple {

const ChanceBar& measure_chance(SolveState& state) {
    const int searched = std::max(1, state.candidates_searched);
    if (state.chance_candidates == searched && state.chance_key.score == state.best.score &&
        key_arguments(state.chance_key) == key_arguments(state.best))
        return state.chance;
    const SolveSettings& settings = *state.settings;
    const int n = state.ciphertext->n;
    const Workers workers{settings.dealer, settings.threads, nullptr};
    state.chance = chance_bar(wrong_key_scores(state.best, *state.ciphertext, state.trigrams, workers,
                                               chance_combinations(n)),
                              keys_compared(settings, n, searched));
    state.chance_key = state.best;
    state.chance_candidates = searched;
    return state.chance;
}

namespace {

// The refinement of every motion's best record of a candidate's twenties stage; the best key of
// them becomes the state's best when it scores higher.
void refine_records(SolveState& state, const SixesCandidate& candidate, const MotionOutcome outcomes[MOTION_COUNT],
                    const std::string report_paths[MOTION_COUNT], const std::atomic<bool>& stop,
                    const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    say(reporter, "\n== refinement ==\n");
    std::vector<FullKey> keys;
    std::vector<int> motions;
    for (int m = 0; m < MOTION_COUNT; ++m) {
        if (outcomes[m].failed)
            say(reporter, "motion %s: cannot write %s\n", motion_digits(stage_motion(m)).c_str(),
                report_paths[m].c_str());
        if (!outcomes[m].has_record) continue;
        keys.push_back(key_from_twenties_record(outcomes[m].best, candidate.position, stage_motion(m)));
        motions.push_back(m);
    }
    // Stopped: the records as they are, scored as the solution file shows them.
    if (stop.load()) {
        for (FullKey& key : keys) key.score = score_key(key, *state.ciphertext, state.trigrams);
    } else {
        refine_keys(keys, *state.ciphertext, state.trigrams, workers_of(settings, stop));
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const MotionOutcome& outcome = outcomes[motions[k]];
        say(reporter, "motion %s: %s%ld -> %ld\n", motion_digits(stage_motion(motions[k])).c_str(),
            outcome.complete ? "" : "(partial) ", static_cast<long>(outcome.best.score), static_cast<long>(keys[k].score));
        if (keys[k].score > state.best.score) state.best = keys[k];
    }
}


// One candidate's twenties stage, then the refinement of every motion's best record. Makes
// the best key of it the state's best when it scores higher.
void solve_candidate(SolveState& state, const SixesCandidate& candidate, int index, const std::atomic<bool>& stop,
                     const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    say(reporter, "\n== twenties stage, candidate %d: %s ==\n", index + 1, candidate_text(candidate).c_str());
    TwentiesStage stage;
    stage.cipher_path = settings.cipher_path.c_str();
    stage.source_path = settings.source_path.c_str();
    stage.trigrams = &state.trigrams;
    stage.candidate = candidate;
    stage.switch1_from = settings.switch1_from;
    stage.workers = workers_of(settings, stop);
    stage.progress_seconds = settings.progress_seconds;
    stage.whole_left = [&state](double share) { return whole_solve_text(state.time, share); };
    for (int m = 0; m < MOTION_COUNT; ++m) stage.report_paths[m] = twenties_report_path(state.paths, index, m);
    // A record that reads far beyond chance ends the stage; too short a message has no such bar.
    const int n = state.ciphertext->n;
    const double sixes_share = sixes_share_of(state, candidate.sixes);
    if (!settings.exhaustive && verdict_possible(n, 0))
        stage.good_enough = search_goal(state.score_per_group, n, sixes_share);
    const bool resumed =
        state.resume && state.resume->candidate == index && state.resume->step == CandidateStep::twenties;
    if (resumed) stage.resume = state.resume->motions;
    Checkpoint& checkpoint = state.checkpoint;
    checkpoint.candidate = index;
    checkpoint.step = CandidateStep::twenties;
    checkpoint.best = state.best;
    checkpoint.progress = state.progress;
    for (int m = 0; m < MOTION_COUNT; ++m) checkpoint.motions[m] = resumed ? stage.resume[m] : MotionState{};
    save_checkpoint(state, true);
    stage.round_done = [&state](const MotionState states[MOTION_COUNT]) {
        for (int m = 0; m < MOTION_COUNT; ++m) state.checkpoint.motions[m] = states[m];
        save_checkpoint(state, false);
    };
    MotionOutcome outcomes[MOTION_COUNT];
    const int reached = run_twenties_stage(stage, *state.ciphertext, outcomes, reporter);
    if (reached >= 0)
        say(reporter,
            "motion %s scores %ld after %d of %d combinations, where a wrong key reaches about %ld: the other "
            "motions stop here (--exhaustive sweeps them all)\n",
            motion_digits(stage_motion(reached)).c_str(), static_cast<long>(outcomes[reached].best.score),
            outcomes[reached].combinations, stage_combinations(settings.switch1_from),
            static_cast<long>(chance_score(state.score_per_group, n, sixes_share)));

    refine_records(state, candidate, outcomes, stage.report_paths, stop, reporter);
}

// The console line that says how the restart search of candidate `index` climbs.
void describe_restart_search(const RestartSearch& search, const SolveSettings& settings, int index, bool chains,
                             const Reporter& reporter) {
    if (is_probe(settings, index)) {
        say(reporter, "probe %d: %d rounds of chains, %d keeping the sixes letters and %d climbing them with the others\n",
            index + 1 - settings.candidates, search.rounds, search.kept_sixes_rounds,
            search.rounds - search.kept_sixes_rounds);
    } else if (chains)
        say(reporter,
            "%d letters, under %d: the single climbs and the twenties attack missed, so each climb goes on as a "
            "chain of up to %d passes, %d rounds\n",
            search.ciphertext->n, CHAIN_FALLBACK_LETTERS, search.chain.passes, search.rounds);
    else if (search.chain.passes > 0)
        say(reporter,
            "%d letters, under %d: each climb goes on as a chain of up to %d passes, %d rounds (on short messages "
            "single climbs seldom reach the key)\n",
            search.ciphertext->n, CHAIN_MESSAGE_LETTERS, search.chain.passes, search.rounds);
    else
        say(reporter, "%d letters: single climbs, up to %d rounds\n", search.ciphertext->n,
            search.rounds);
}

// The restart search for a candidate (step restarts, or chains for its climbs continued as
// chains whatever the length), its best key refined as the records' keys are.
void search_with_restarts(SolveState& state, const SixesCandidate& candidate, int index, CandidateStep step,
                          const std::atomic<bool>& stop, const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    const bool chains = step == CandidateStep::chains;
    say(reporter, "\n== restart search%s, candidate: %s ==\n", chains ? " with chains" : "",
        candidate_text(candidate).c_str());
    RestartSearch search;
    search.ciphertext = state.ciphertext.get();
    search.trigrams = &state.trigrams;
    search.candidate = candidate;
    search.switch1_from = settings.switch1_from;
    search.workers = workers_of(settings, stop);
    search.good_enough =
        search_goal(state.score_per_group, state.ciphertext->n, sixes_share_of(state, candidate.sixes));
    fit_restart_search(search, state.ciphertext->n, chains);
    search.rounds = restart_rounds(settings, state.ciphertext->n, index, chains);
    // A probe's letters are a weaker guess than a candidate's: after rounds that keep them, its
    // chains climb them too, and can reach the key at its combination from letters the sixes
    // stage got partly wrong.
    search.chain.whole_alphabet = is_probe(settings, index);
    search.kept_sixes_rounds = kept_sixes_rounds(settings, state.ciphertext->n, index, chains);
    describe_restart_search(search, settings, index, chains, reporter);
    search.progress_seconds = settings.progress_seconds;
    search.whole_left = [&state](double share) { return whole_solve_text(state.time, share); };
    Checkpoint& checkpoint = state.checkpoint;
    if (state.resume && state.resume->candidate == index && state.resume->step == step) {
        search.first_sweep = state.resume->restart_sweeps;
        search.resume_best = state.resume->restart_best;
    }
    checkpoint.candidate = index;
    checkpoint.step = step;
    checkpoint.best = state.best;
    checkpoint.progress = state.progress;
    checkpoint.restart_sweeps = search.first_sweep;
    // Before its first sweep the search's best is the key it starts from.
    checkpoint.restart_best = search.resume_best;
    if (search.first_sweep == 0) {
        checkpoint.restart_best = key_from_sixes_letters(candidate.sixes, candidate.position);
        checkpoint.restart_best.score = score_key(checkpoint.restart_best, *state.ciphertext, state.trigrams);
    }
    save_checkpoint(state, true);
    search.sweep_done = [&state](int sweeps, const FullKey& best) {
        state.checkpoint.restart_sweeps = sweeps;
        state.checkpoint.restart_best = best;
        save_checkpoint(state, false);
    };
    FullKey key = run_restart_search(search, reporter);
    const std::int32_t found = key.score;
    if (!stop.load()) refine_key(key, *state.ciphertext, state.trigrams, workers_of(settings, stop));
    say(reporter, "restart search: %ld -> %ld (motion %s)\n", static_cast<long>(found), static_cast<long>(key.score),
        motion_digits(key.settings.motion).c_str());
    if (key.score > state.best.score) state.best = key;
}

// The best score now, after `stage`, in the run's record.
void note_stage(SolveState& state, const std::string& stage) {
    state.progress.push_back(StageScore{stage, state.best.score});
}

const char* step_name(CandidateStep step) {
    switch (step) {
        case CandidateStep::twenties: return "twenties stage and refinement";
        case CandidateStep::restarts: return "restart search";
        case CandidateStep::chains: return "restart search with chains";
    }
    return "";
}

// The state's best key refined at the settings next to its own (twenties/refine.h), once for
// each best key, with a console line when it changed; below NEARBY_LETTERS, where a climb
// fits such a key to most of the plaintext.
constexpr int NEARBY_LETTERS = 600;
void settle_nearby(SolveState& state, const std::atomic<bool>& stop, const Reporter& reporter) {
    if (stop.load() || state.ciphertext->n >= NEARBY_LETTERS || key_arguments(state.best) == state.settled_key) return;
    const std::int32_t before = state.best.score;
    if (refine_nearby_settings(state.best, *state.ciphertext, state.trigrams, workers_of(*state.settings, stop))) {
        say(reporter, "\nsettings next to the key's: %ld -> %ld (%s)\n", static_cast<long>(before),
            static_cast<long>(state.best.score), key_arguments(state.best).c_str());
        note_stage(state, "settings next to the key's");
    }
    state.settled_key = key_arguments(state.best);
}

}  // namespace

// Twenties stage, refinement and, when needed, the restart search for each candidate in turn
// until a key reads as text.
void search_candidates(SolveState& state, const std::vector<SixesCandidate>& candidates, const std::atomic<bool>& stop,
                       const Reporter& reporter) {
    const int n = state.ciphertext->n;
    state.best = key_from_sixes_letters(candidates[0].sixes, candidates[0].position);
    state.best.score = score_key(state.best, *state.ciphertext, state.trigrams);
    const Checkpoint* resume = state.resume;
    // A resumed solve goes on with the record its checkpoint kept, which begins with this
    // once a stage has begun.
    if (resume && !resume->progress.empty())
        state.progress = resume->progress;
    else
        note_stage(state, "the first candidate's sixes letters alone");
    if (resume) state.best = resume->best;
    const std::vector<CandidateStep> steps = candidate_steps(*state.settings, n, 0);
    if (steps[0] == CandidateStep::restarts)
        say(reporter,
            "%d letters, %d or more: the restart search comes first for each candidate, as its single climbs reach "
            "the key sooner than the twenties attack at this length%s (--exhaustive: the attack first)\n",
            n, CHAIN_MESSAGE_LETTERS, steps.back() == CandidateStep::chains ? ", and chains come last" : "");
    for (int k = resume ? resume->candidate : 0; k < static_cast<int>(candidates.size()) && !stop.load(); ++k) {
        state.candidates_searched = k + 1;
        // A resumed candidate goes on at its checkpoint's step; the steps before it are done.
        const std::vector<CandidateStep> steps = candidate_steps(*state.settings, n, k);
        std::size_t first = 0;
        if (resume && k == resume->candidate)
            first = static_cast<std::size_t>(std::find(steps.begin(), steps.end(), resume->step) - steps.begin());
        for (std::size_t s = first; s < steps.size() && !stop.load(); ++s) {
            const int count = static_cast<int>(candidates.size());
            begin_step(state.time, step_work(*state.settings, n, k, steps[s]),
                       later_work(*state.settings, n, k, s, count), closing_work());
            if (steps[s] == CandidateStep::twenties)
                solve_candidate(state, candidates[k], k, stop, reporter);
            else
                search_with_restarts(state, candidates[k], k, steps[s], stop, reporter);
            note_stage(state, (is_probe(*state.settings, k) ? "probe " + std::to_string(k + 1 - state.settings->candidates)
                                                            : "candidate " + std::to_string(k + 1)) +
                                  ": " + step_name(steps[s]));
            // A key that reaches the goal reads somewhat: it may be the key at settings next to
            // its own. Below the bar measured on the message it is a wrong key: the search goes on.
            if (state.best.score >= search_goal(state.score_per_group, n, sixes_share_of(state, state.best.alphabet))) {
                settle_nearby(state, stop, reporter);
                if (state.best.score >= measure_chance(state).bar) return;
            }
        }
    }
    settle_nearby(state, stop, reporter);
}

}  // namespace purple
