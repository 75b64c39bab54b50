#include "solve/message/solve_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "attacks/statistics.h"
#include "solve/key/key.h"
#include "solve/message/candidate_plan.h"
#include "solve/message/candidate_search.h"
#include "solve/message/solve_state.h"
#include "solve/outcome/make_solution.h"
#include "solve/outcome/output_files.h"
#include "solve/outcome/solution.h"
#include "solve/outcome/solution_html.h"
#include "solve/outcome/solution_json.h"
#include "solve/outcome/verdict.h"
#include "solve/plan/source_check.h"
#include "solve/sixes/pooled_sixes.h"
#include "solve/sixes/sixes_evidence.h"
#include "solve/sixes/sixes_stage.h"
#include "solve/work/progress.h"
#include "solve/work/stop.h"
#include "stats/source_text.h"

namespace purple {

namespace {

namespace fs = std::filesystem;

// The banner, the output folder and the statistics sample, read once for every stage.
bool start_solve(SolveState& state, const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    say(reporter, "purple-solve: cipher file %s, stats. file %s, output folder %s\n", settings.cipher_path.c_str(),
        settings.source_path.c_str(), state.paths.folder.empty() ? "." : state.paths.folder.c_str());
    // Every input is read before anything is written.
    const MessageRead read = read_whole_message(settings.cipher_path.c_str(), state.message);
    state.message_read = read == MessageRead::ok;
    if (!state.message_read) {
        say_error(reporter, "%s\n", message_read_error(read, settings.cipher_path.c_str()).c_str());
        return false;
    }
    if (state.message.empty()) {
        say_error(reporter, "The cipher file %s holds no letters\n", settings.cipher_path.c_str());
        return false;
    }
    if (!read_attack_source(settings.source_path.c_str(), state.source, reporter) ||
        !source_fit_for_solving(settings.source_path.c_str(), state.source, reporter))
        return false;
    return prepare_folder(state.paths, settings, state.resume != nullptr, reporter);
}

// The sixes stage and its candidates line. False when it cannot run or finds no candidates.
bool find_candidates(SolveState& state, std::vector<SixesCandidate>& candidates, const std::atomic<bool>& stop,
                     const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    say(reporter, "\n== sixes stage ==\n");
    SixesStage sixes;
    sixes.cipher_path = settings.cipher_path.c_str();
    sixes.source_path = settings.source_path.c_str();
    sixes.source = &state.source;
    // Read here, not at the start: a solve given its candidates (a resumed one, a day's message)
    // has no sixes stage.
    read_model_source(settings.source_path.c_str(), state.source, state.model_source);
    sixes.model_source = &state.model_source;
    sixes.message = state.message_read ? &state.message : nullptr;
    sixes.report_path = state.paths.sixes_report;
    sixes.statistics_path = state.paths.bigram_stats;
    sixes.workers = workers_of(settings, stop);
    sixes.candidates = settings.candidates;
    sixes.probes = settings.sixes_probes;
    std::vector<SixesCandidate> probes;
    if (!run_sixes_stage(sixes, *state.ciphertext, candidates, reporter, &probes)) return false;
    // A message without letters was refused before anything was written (start_solve).
    if (candidates.empty()) {
        say_error(reporter, "The sixes stage found no candidates in %s\n", settings.cipher_path.c_str());
        return false;
    }
    const Ciphertext& searched = *state.ciphertext;
    if (state.message.size() > static_cast<std::size_t>(searched.n))
        say(reporter, "\nThe message has %zu letters: the search uses the first %d, the solution deciphers them all.\n",
            state.message.size(), static_cast<int>(searched.n));
    if (searched.n < sixes.wide_below)
        say(reporter,
            "\n%d letters, under %d: the six letters were also searched from random guesses, as the triples' climbs "
            "from the pairs' results alone can miss them\n",
            static_cast<int>(searched.n), sixes.wide_below);
    say(reporter, "\n%s\n", candidates_line(candidates).c_str());
    if (plan_for_length(searched.n).probes && !probes.empty()) {
        candidates.insert(candidates.end(), probes.begin(), probes.end());
        say(reporter,
            "probes, if none of these gives a key that reads, each with %d rounds of chains only (at this length "
            "the sixes statistic can rank the key's letters below wrong ones):%s\n",
            SIXES_PROBE_ROUNDS,
            numbered_candidates(candidates, candidates.size() - probes.size()).c_str());
    }
    say(reporter, "\n");
    return true;
}

// The ciphertext the sixes stage would have read, when it does not run. False when the cipher
// file cannot be read.
bool take_ciphertext(SolveState& state, const Reporter& reporter) {
    if (!state.message_read) {
        say_error(reporter, "Cannot open cipher file %s\n", state.settings->cipher_path.c_str());
        return false;
    }
    const std::size_t n = std::min<std::size_t>(state.message.size(), MAX_CIPHER_LETTERS);
    std::copy(state.message.begin(), state.message.begin() + static_cast<std::ptrdiff_t>(n), state.ciphertext->letters);
    state.ciphertext->n = static_cast<std::int32_t>(n);
    return true;
}

// The checkpoint's step is one its candidate's searches take on this message, and every report
// its motions have written is at least as long as the checkpoint says (the stage cuts a longer
// one back). False with the reason in `error`.
bool resume_fits(const SolveState& state, std::string& error) {
    const Checkpoint& resume = *state.resume;
    const SolveSettings& settings = *state.settings;
    const int n = state.ciphertext->n;
    const std::vector<CandidateStep> steps = candidate_steps(settings, n, resume.candidate);
    if (std::find(steps.begin(), steps.end(), resume.step) == steps.end()) {
        error = "the checkpoint's step is not one that candidate " + std::to_string(resume.candidate + 1) +
                "'s searches take";
        return false;
    }
    if (resume.step != CandidateStep::twenties) {
        const int sweeps = restart_rounds(settings, n, resume.candidate, resume.step == CandidateStep::chains) *
                           (SWITCH_POSITIONS - settings.switch1_from + 1) * MOTION_COUNT;
        if (resume.restart_sweeps > sweeps) {
            error = "the checkpoint's restart search is past its last sweep";
            return false;
        }
        return true;
    }
    for (int m = 0; m < MOTION_COUNT; ++m) {
        const MotionState& motion = resume.motions[m];
        if (!motion.started) continue;
        const std::string report = twenties_report_path(state.paths, resume.candidate, m);
        std::error_code failure;
        const std::uintmax_t size = fs::file_size(report, failure);
        if (failure || size < motion.report_bytes) {
            error = report + (failure ? std::string(" is missing") : " holds " + std::to_string(size) + " bytes") +
                    ", the checkpoint says " + std::to_string(motion.report_bytes) +
                    ": it was cut or removed since; start the solve again";
            return false;
        }
    }
    return true;
}

// The candidates of the checkpoint a solve goes on from. False when the cipher file cannot be
// read or the checkpoint does not fit the files.
bool resume_candidates(SolveState& state, std::vector<SixesCandidate>& candidates, const Reporter& reporter) {
    const Checkpoint& resume = *state.resume;
    if (!take_ciphertext(state, reporter)) return false;
    std::string error;
    if (!resume_fits(state, error)) {
        say_error(reporter, "--resume: %s\n", error.c_str());
        return false;
    }
    candidates = resume.candidates;
    say(reporter, "\nResuming from %s: the sixes stage is done; candidate %d, %s\n",
        checkpoint_path(state.paths.folder, CHECKPOINT_FILE).c_str(),
        resume.candidate + 1,
        resume.step == CandidateStep::twenties   ? "twenties stage"
        : resume.step == CandidateStep::restarts ? "restart search"
                                                 : "restart search with chains");
    return true;
}

// The best key judged against what wrong keys reach on this message under this sample, with
// the comparison as the solution's evidence. A stopped solve is not judged.
void judge_on_chance(SolveState& state, const SolveStop& halt, Solution& solution) {
    if (interrupted(halt)) return;
    const ChanceBar& chance = measure_chance(state);
    if (chance.samples == 0) return;
    solution.status = judge_against_chance(state.best.score, chance, solution.expected_score);
    solution.chance = chance;
    solution.min_verdict_letters = 0;
    solution.evidence = chance_text(state.best.score, chance);
}

// A solve that found no key: when the message's sixes letters stand clear of every other
// guess, they are probably right, and the solution gets the skeleton they decipher. The search
// that tells it takes as long as the sixes stage's wide search: a solve whose time ran out
// gets none.
void add_skeleton(SolveState& state, const SolveStop& halt, Solution& solution) {
    if (halt.stop.load() || solution.status == SolveStatus::solved) return;
    const SolveSettings& settings = *state.settings;
    if (state.model_source.letters.empty())
        read_model_source(settings.source_path.c_str(), state.source, state.model_source);
    const SixesEvidence sixes =
        sixes_evidence(state.model_source, state.message, Workers{settings.dealer, settings.threads, nullptr});
    if (!sixes.clear) return;
    char line[200];
    std::snprintf(line, sizeof line,
                  "; the sixes letters %.6s at position %d stand %.1f in log likelihood above any other guess (%.0f "
                  "needed): probably right, the twenties not found",
                  reinterpret_cast<const char*>(sixes.best.sixes), sixes.best.position, sixes.margin,
                  POOLED_CLEAR_MARGIN);
    solution.evidence += line;
    solution.skeleton = sixes_skeleton(key_from_sixes_letters(sixes.best.sixes, sixes.best.position), state.message);
}

// The verdict, the console summary and the solution file. Returns the exit status.
int finish_solve(SolveState& state, const SolveStop& halt, const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    const int n = state.ciphertext->n;
    Solution solution = make_solution(settings.cipher_path, settings.source_path, state.best, state.message,
                                      state.ciphertext->letters, n, state.score_per_group);
    judge_on_chance(state, halt, solution);
    add_skeleton(state, halt, solution);
    solution.progress = state.progress;
    solution.status = ending_status(halt, solution.status);
    if (halt.out_of_time.load())
        say(reporter, "\nThe time limit ran out: the best key so far is judged as it stands.\n");
    say(reporter, "\nkey: %s\nscore: %ld (real text of this length: about %ld)\nstatus: %s\n",
        key_arguments(state.best).c_str(), static_cast<long>(state.best.score),
        static_cast<long>(solution.expected_score),
        status_text(solution.status, solution.min_verdict_letters).c_str());
    if (!solution.evidence.empty()) say(reporter, "evidence: %s\n", solution.evidence.c_str());
    say(reporter, "plaintext: %s\n", decipher_key(state.best, *state.ciphertext, PREVIEW_LETTERS).c_str());
    if (!solution.skeleton.empty())
        say(reporter,
            "skeleton (the letters the sixes letters decipher, '.' for the others; a word guessed from it can be "
            "given with --crib WORD@POSITION):\n%s",
            group_letters(solution.skeleton.substr(0, 2 * PREVIEW_LETTERS)).c_str());
    say(reporter, "%s", searched_share_line(solution).c_str());
    if (!write_solution(state.paths.solution, solution)) {
        say_error(reporter, "Cannot write solution file %s\n", state.paths.solution.c_str());
        return 1;
    }
    if (settings.json && !write_solution_json(state.paths.solution_json, solution)) {
        say_error(reporter, "Cannot write solution file %s\n", state.paths.solution_json.c_str());
        return 1;
    }
    if (settings.html && !write_solution_html(state.paths.solution_html, solution)) {
        say_error(reporter, "Cannot write solution file %s\n", state.paths.solution_html.c_str());
        return 1;
    }
    const bool was_stopped = solution.status == SolveStatus::stopped;  // by Ctrl-C
    say(reporter, "%s: %s\n", was_stopped ? "stopped; best so far in" : "solution in", state.paths.solution.c_str());
    if (was_stopped && state.checkpoints) say(reporter, "%s", resume_line(state.paths.folder).c_str());
    return was_stopped ? SOLVE_STOPPED_STATUS : 0;
}

}  // namespace

int run_solve(const SolveSettings& settings, const SolveStop& halt, const Reporter& reporter, FullKey* found,
              const Checkpoint* resume, const std::vector<SixesCandidate>* given_sixes) {
    const std::atomic<bool>& stop = halt.stop;
    SolveState state;
    state.settings = &settings;
    state.paths = solve_paths(settings);
    state.reporter = &reporter;
    state.time.deadline = halt.deadline;
    state.time.label = settings.time_left_label;
    state.resume = resume && !resume->candidates.empty() ? resume : nullptr;
    if (!start_solve(state, reporter)) return 1;
    // A solve of its own (a day's message solve ends as the day's steps do).
    if (!given_sixes && halt.stop.load()) {
        say(reporter, "Stopped while reading the inputs: nothing searched\n");
        return SOLVE_STOPPED_STATUS;
    }
    state.checkpoints = settings.checkpoints && begin_checkpoint(state);
    // A resumed solve keeps its checkpoint as it is until it has been checked against the files.
    if (!state.resume) save_checkpoint(state, true);
    std::vector<SixesCandidate> candidates;
    bool cut_candidates = false;
    if (state.resume) {
        if (!resume_candidates(state, candidates, reporter)) return 1;
    } else if (given_sixes && !given_sixes->empty()) {
        if (!take_ciphertext(state, reporter)) return 1;
        candidates = *given_sixes;
        say(reporter, "\n%s\n\n", candidates_line(candidates).c_str());
    } else if (!find_candidates(state, candidates, stop, reporter)) {
        return 1;
    } else if (stop.load()) {
        // The stage may have been cut short: its candidates stay out of the checkpoint, and a
        // resumed solve runs the stage again.
        cut_candidates = true;
    }
    if (!cut_candidates) state.checkpoint.candidates = candidates;
    if (!build_statistics(state.source, NgramForm::trigram, state.paths.trigram_stats.c_str(), state.trigrams,
                          reporter))
        return 1;
    state.score_per_group = text_score_per_group(state.source, state.trigrams);
    std::string error;
    if (state.resume && !checkpoint_scores_hold(*state.resume, *state.ciphertext, state.trigrams, error)) {
        say_error(reporter, "--resume: %s: %s; start the solve again\n",
                  checkpoint_path(state.paths.folder, CHECKPOINT_FILE).c_str(), error.c_str());
        return 1;
    }
    search_candidates(state, candidates, stop, reporter);
    if (found) *found = state.best;
    const int status = finish_solve(state, halt, reporter);
    // A solve that ended by itself has nothing left to resume.
    if (halt.stop.load())
        save_checkpoint(state, true);
    else if (settings.checkpoints) {  // also one given up when a later write failed
        std::error_code error;
        fs::remove(checkpoint_path(state.paths.folder, CHECKPOINT_FILE), error);
    }
    return status;
}

}  // namespace purple
