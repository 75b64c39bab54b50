#include "solve/message/solve_run.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "attacks/statistics.h"
#include "solve/key/key.h"
#include "solve/outcome/output_files.h"
#include "solve/work/progress.h"
#include "solve/twenties/refine.h"
#include "solve/twenties/restarts.h"
#include "solve/sixes/sixes_stage.h"
#include "solve/outcome/solution.h"
#include "solve/outcome/solution_json.h"
#include "solve/plan/source_check.h"
#include "solve/twenties/twenties_stage.h"
#include "solve/outcome/verdict.h"
#include "stats/source_text.h"

namespace purple {

namespace {

namespace fs = std::filesystem;

std::string candidate_text(const SixesCandidate& candidate) {
    return std::string(reinterpret_cast<const char*>(candidate.sixes), SIXES_LETTERS) + " at sixes position " +
           std::to_string(candidate.position);
}

// The candidates from `first` on, numbered from 1, each after two spaces.
std::string numbered_candidates(const std::vector<SixesCandidate>& candidates, std::size_t first = 0) {
    std::string line;
    for (std::size_t k = first; k < candidates.size(); ++k)
        line += "  " + std::to_string(k + 1) + ". " + candidate_text(candidates[k]) + " (" +
                (candidates[k].by_likelihood ? std::string("likelihood")
                                             : "bigram score " + std::to_string(candidates[k].score)) +
                ")";
    return line;
}

std::string candidates_line(const std::vector<SixesCandidate>& candidates) {
    return "candidates:" + numbered_candidates(candidates);
}

// Candidates past the ones asked for are probes (their place in the list tells them).
bool is_probe(const SolveSettings& settings, int index) {
    return index >= settings.candidates;
}

// A message of this many letters, and fewer than CHAIN_MESSAGE_LETTERS, has its sixes stage's
// further candidates probed (SIXES_PROBES) when its candidates give no key that reads: below it
// no key is told from chance, and a longer search would only fit chance better.
int probe_min_letters() {
    return min_verdict_letters(0);
}

// True when writing `output` would destroy one of the inputs.
bool overwrites_input(const std::string& output, const SolveSettings& settings) {
    for (const std::string& input : {settings.cipher_path, settings.source_path}) {
        std::error_code error;
        if (fs::equivalent(output, input, error)) return true;
    }
    return false;
}

bool prepare_folder(const SolvePaths& paths, const SolveSettings& settings, const Reporter& reporter) {
    if (!make_output_folder(paths.folder, reporter)) return false;
    std::vector<std::string> outputs = {paths.sixes_report, paths.bigram_stats, paths.trigram_stats, paths.solution,
                                        paths.solution_json};
    for (int candidate = 0; candidate < settings.candidates; ++candidate)
        for (int m = 0; m < MOTION_COUNT; ++m) outputs.push_back(twenties_report_path(paths, candidate, m));
    for (const std::string& output : outputs) {
        if (overwrites_input(output, settings)) {
            say(reporter, "Output file %s would overwrite an input file\n", output.c_str());
            return false;
        }
    }
    return true;
}

// Everything the stages share.
struct SolveState {
    const SolveSettings* settings = nullptr;
    SolvePaths paths;
    std::unique_ptr<Ciphertext> ciphertext = std::make_unique<Ciphertext>();
    SourceText source;                  // the statistics sample, read once
    SourceText model_source;            // more of it for the sixes stage's letter models
    std::vector<std::uint8_t> message;  // every letter of the cipher file; the search takes the first 3000
    bool message_read = false;
    NgramTable trigrams;
    double score_per_group = -1;
    FullKey best;
    const Checkpoint* resume = nullptr;  // where a resumed solve goes on from
    Checkpoint checkpoint;               // what this one has done, saved now and then
    bool checkpoints = false;
    std::chrono::steady_clock::time_point checkpoint_saved;
    const Reporter* reporter = nullptr;
};

// The share of the searched letters that are the given sixes letters (the verdict's bar rises with it).
double sixes_share_of(const SolveState& state, const std::uint8_t* sixes) {
    return sixes_letter_share(sixes, state.ciphertext->letters, state.ciphertext->n);
}

constexpr double CHECKPOINT_SECONDS = 5;  // between two checkpoint writes while a stage runs

// Writes the checkpoint, at once or when the last write is CHECKPOINT_SECONDS old. A checkpoint
// that cannot be written is given up with a console line; the solve goes on without one.
void save_checkpoint(SolveState& state, bool at_once) {
    if (!state.checkpoints) return;
    const auto now = std::chrono::steady_clock::now();
    if (!at_once && std::chrono::duration<double>(now - state.checkpoint_saved).count() < CHECKPOINT_SECONDS) return;
    state.checkpoint_saved = now;
    if (write_checkpoint(state.paths.folder, state.checkpoint)) return;
    say(*state.reporter, "Cannot write the checkpoint in %s: the solve goes on without one\n",
        state.paths.folder.empty() ? "." : state.paths.folder.c_str());
    state.checkpoints = false;
}

// The checkpoint's record of the solve itself, or false when its inputs cannot be read.
bool begin_checkpoint(SolveState& state) {
    Checkpoint& checkpoint = state.checkpoint;
    std::error_code error;
    checkpoint.directory = fs::current_path(error).string();
    checkpoint.solve = *state.settings;
    return !error && solve_fingerprint(checkpoint.solve, checkpoint.fingerprint);
}

bool stopped(const std::atomic<bool>& stop) {
    return stop.load();
}

// The searches a candidate goes through in turn until a key reads. From CHAIN_MESSAGE_LETTERS
// on, a single climb from a random letter order at the right combination reaches the key
// often enough that a sweep of them (about a twelfth of the twenties attack's climbs) finds it
// sooner than the attack: measured at 400, 600 and 1,000 letters, the same messages solved in
// about half the time. Up to CHAIN_FALLBACK_LETTERS, chains come last, unless a day's solve has
// set the rounds (a message it solves alone: the day's next attempt is its fallback).
std::vector<CandidateStep> candidate_steps(const SolveSettings& settings, int n, int index) {
    if (is_probe(settings, index)) return {CandidateStep::restarts};
    if (settings.restart_rounds < 0) return {CandidateStep::twenties};
    std::vector<CandidateStep> steps = {CandidateStep::twenties, CandidateStep::restarts};
    if (n < CHAIN_MESSAGE_LETTERS) return steps;
    if (!settings.exhaustive) std::swap(steps[0], steps[1]);
    if (n < CHAIN_FALLBACK_LETTERS && settings.restart_rounds == 0) steps.push_back(CandidateStep::chains);
    return steps;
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
    stage.threads = settings.threads;
    stage.stop = &stop;
    stage.progress_seconds = settings.progress_seconds;
    stage.dealer = settings.dealer;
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

    say(reporter, "\n== refinement ==\n");
    std::vector<FullKey> keys;
    std::vector<int> motions;
    for (int m = 0; m < MOTION_COUNT; ++m) {
        if (outcomes[m].failed)
            say(reporter, "motion %s: cannot write %s\n", motion_digits(stage_motion(m)).c_str(),
                stage.report_paths[m].c_str());
        if (!outcomes[m].has_record) continue;
        keys.push_back(key_from_twenties_record(outcomes[m].best, candidate.position, stage_motion(m)));
        motions.push_back(m);
    }
    // Stopped: the records as they are, scored as the solution file shows them.
    if (stopped(stop)) {
        for (FullKey& key : keys) key.score = score_key(key, *state.ciphertext, state.trigrams);
    } else {
        refine_keys(keys, *state.ciphertext, state.trigrams, Workers{settings.dealer, settings.threads, &stop});
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const MotionOutcome& outcome = outcomes[motions[k]];
        say(reporter, "motion %s: %s%ld -> %ld\n", motion_digits(stage_motion(motions[k])).c_str(),
            outcome.complete ? "" : "(partial) ", static_cast<long>(outcome.best.score), static_cast<long>(keys[k].score));
        if (keys[k].score > state.best.score) state.best = keys[k];
    }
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
    search.threads = settings.threads;
    search.dealer = settings.dealer;
    search.good_enough =
        search_goal(state.score_per_group, state.ciphertext->n, sixes_share_of(state, candidate.sixes));
    fit_restart_search(search, state.ciphertext->n, chains);
    if (settings.restart_rounds > 0) search.rounds = settings.restart_rounds;
    const bool probe = is_probe(settings, index);
    // A probe's letters are a weaker guess than a candidate's: its chains climb them too, and
    // can reach the key at its combination from letters the sixes stage got partly wrong.
    search.chain.whole_alphabet = probe;
    if (probe) {
        search.rounds = std::min(search.rounds, SIXES_PROBE_ROUNDS);
        say(reporter, "probe %d: %d rounds of chains; the chains climb the sixes letters too\n",
            index + 1 - settings.candidates, search.rounds);
    } else if (chains)
        say(reporter,
            "%d letters, under %d: the single climbs and the twenties attack missed, so each climb goes on as a "
            "chain of up to %d passes, %d rounds\n",
            static_cast<int>(state.ciphertext->n), CHAIN_FALLBACK_LETTERS, search.chain.passes, search.rounds);
    else if (search.chain.passes > 0)
        say(reporter,
            "%d letters, under %d: each climb goes on as a chain of up to %d passes, %d rounds (on short messages "
            "single climbs seldom reach the key)\n",
            static_cast<int>(state.ciphertext->n), CHAIN_MESSAGE_LETTERS, search.chain.passes, search.rounds);
    else
        say(reporter, "%d letters: single climbs, up to %d rounds\n", static_cast<int>(state.ciphertext->n),
            search.rounds);
    search.stop = &stop;
    search.progress_seconds = settings.progress_seconds;
    Checkpoint& checkpoint = state.checkpoint;
    if (state.resume && state.resume->candidate == index && state.resume->step == step) {
        search.first_sweep = state.resume->restart_sweeps;
        search.resume_best = state.resume->restart_best;
    }
    checkpoint.candidate = index;
    checkpoint.step = step;
    checkpoint.best = state.best;
    checkpoint.restart_sweeps = search.first_sweep;
    checkpoint.restart_best = search.resume_best;
    save_checkpoint(state, true);
    search.sweep_done = [&state](int sweeps, const FullKey& best) {
        state.checkpoint.restart_sweeps = sweeps;
        state.checkpoint.restart_best = best;
        save_checkpoint(state, false);
    };
    FullKey key = run_restart_search(search, reporter);
    const std::int32_t found = key.score;
    if (!stopped(stop)) refine_key(key, *state.ciphertext, state.trigrams, &stop);
    say(reporter, "restart search: %ld -> %ld (motion %s)\n", static_cast<long>(found), static_cast<long>(key.score),
        motion_digits(key.settings.motion).c_str());
    if (key.score > state.best.score) state.best = key;
}

}  // namespace

SolvePaths solve_paths(const SolveSettings& settings) {
    SolvePaths paths;
    const fs::path cipher(settings.cipher_path);
    paths.folder = settings.output_folder.empty() ? cipher.parent_path().string() : settings.output_folder;
    const std::string file_name = cipher.filename().string();
    paths.name = file_name.substr(0, file_name.find('.'));
    if (paths.name.empty()) paths.name = "cipher";
    const fs::path folder(paths.folder);
    paths.sixes_report = (folder / (paths.name + "_6.txt")).string();
    paths.bigram_stats = (folder / statistics_file_name(NgramForm::bigram)).string();
    paths.trigram_stats = (folder / statistics_file_name(NgramForm::trigram)).string();
    paths.solution = (folder / (paths.name + "_solution.txt")).string();
    paths.solution_json = (folder / (paths.name + "_solution.json")).string();
    return paths;
}

std::string twenties_report_path(const SolvePaths& paths, int candidate, int motion_index) {
    std::string name = paths.name + "_20_m" + motion_digits(stage_motion(motion_index));
    if (candidate > 0) name += "_c" + std::to_string(candidate + 1);
    return (fs::path(paths.folder) / (name + ".txt")).string();
}

namespace {

// The banner, the output folder and the statistics sample, read once for every stage.
bool start_solve(SolveState& state, const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    say(reporter, "purple-solve: cipher file %s, stats. file %s, output folder %s\n", settings.cipher_path.c_str(),
        settings.source_path.c_str(), state.paths.folder.empty() ? "." : state.paths.folder.c_str());
    if (!prepare_folder(state.paths, settings, reporter)) return false;
    if (!read_attack_source(settings.source_path.c_str(), state.source, reporter) ||
        !source_fit_for_solving(settings.source_path.c_str(), state.source, reporter))
        return false;
    // Read once; the sixes stage reports a file that cannot be read where the attack does.
    state.message_read = read_message_letters(settings.cipher_path.c_str(), state.message);
    return true;
}

// The sixes stage and its candidates line. False when it cannot run or finds no letters.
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
    sixes.threads = settings.threads;
    sixes.candidates = settings.candidates;
    sixes.dealer = settings.dealer;
    sixes.probes = settings.sixes_probes;
    sixes.stop = &stop;
    std::vector<SixesCandidate> probes;
    if (!run_sixes_stage(sixes, *state.ciphertext, candidates, reporter, &probes)) return false;
    if (state.ciphertext->n == 0 || candidates.empty()) {
        say(reporter, "The cipher file holds no letters\n");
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
    if (searched.n >= probe_min_letters() && searched.n < CHAIN_MESSAGE_LETTERS && !probes.empty()) {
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

// Twenties stage, refinement and, when needed, the restart search for each candidate in turn
// until a key reads as text.
void search_candidates(SolveState& state, const std::vector<SixesCandidate>& candidates, const std::atomic<bool>& stop,
                       const Reporter& reporter) {
    const int n = state.ciphertext->n;
    state.best = key_from_sixes_letters(candidates[0].sixes, candidates[0].position);
    state.best.score = score_key(state.best, *state.ciphertext, state.trigrams);
    const Checkpoint* resume = state.resume;
    if (resume) state.best = resume->best;
    const std::vector<CandidateStep> steps = candidate_steps(*state.settings, n, 0);
    if (steps[0] == CandidateStep::restarts)
        say(reporter,
            "%d letters, %d or more: the restart search comes first for each candidate, as its single climbs reach "
            "the key sooner than the twenties attack at this length%s (--exhaustive: the attack first)\n",
            n, CHAIN_MESSAGE_LETTERS, steps.back() == CandidateStep::chains ? ", and chains come last" : "");
    for (int k = resume ? resume->candidate : 0; k < static_cast<int>(candidates.size()) && !stopped(stop); ++k) {
        // A resumed candidate goes on at its checkpoint's step; the steps before it are done.
        const std::vector<CandidateStep> steps = candidate_steps(*state.settings, n, k);
        std::size_t first = 0;
        if (resume && k == resume->candidate)
            first = static_cast<std::size_t>(std::find(steps.begin(), steps.end(), resume->step) - steps.begin());
        for (std::size_t s = first; s < steps.size() && !stopped(stop); ++s) {
            if (steps[s] == CandidateStep::twenties)
                solve_candidate(state, candidates[k], k, stop, reporter);
            else
                search_with_restarts(state, candidates[k], k, steps[s], stop, reporter);
            if (state.best.score >= search_goal(state.score_per_group, n, sixes_share_of(state, state.best.alphabet)))
                return;
        }
    }
}

// The ciphertext the sixes stage would have read, when it does not run. False when the cipher
// file cannot be read.
bool take_ciphertext(SolveState& state, const Reporter& reporter) {
    if (!state.message_read) {
        say(reporter, "Cannot open cipher file %s\n", state.settings->cipher_path.c_str());
        return false;
    }
    const std::size_t n = std::min<std::size_t>(state.message.size(), MAX_CIPHER_LETTERS);
    std::copy(state.message.begin(), state.message.begin() + static_cast<std::ptrdiff_t>(n), state.ciphertext->letters);
    state.ciphertext->n = static_cast<std::int32_t>(n);
    return true;
}

// The candidates of the checkpoint a solve goes on from. False when the cipher file cannot be read.
bool resume_candidates(SolveState& state, std::vector<SixesCandidate>& candidates, const Reporter& reporter) {
    const Checkpoint& resume = *state.resume;
    if (!take_ciphertext(state, reporter)) return false;
    candidates = resume.candidates;
    say(reporter, "\nResuming from %s: the sixes stage is done; candidate %d, %s\n",
        checkpoint_path(state.paths.folder, CHECKPOINT_FILE).c_str(),
        resume.candidate + 1,
        resume.step == CandidateStep::twenties   ? "twenties stage"
        : resume.step == CandidateStep::restarts ? "restart search"
                                                 : "restart search with chains");
    return true;
}

// The verdict, the console summary and the solution file. Returns the exit status.
int finish_solve(const SolveState& state, const SolveStop& halt, const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    const int n = state.ciphertext->n;
    Solution solution;
    solution.cipher_path = settings.cipher_path;
    solution.source_path = settings.source_path;
    solution.key = state.best;
    solution.expected_score = expected_text_score(state.score_per_group, n);
    const double sixes_share = sixes_share_of(state, state.best.alphabet);
    solution.status = ending_status(halt, judge_score(state.best.score, n, state.score_per_group, sixes_share));
    if (halt.out_of_time.load())
        say(reporter, "\nThe time limit ran out: the best key so far is judged as it stands.\n");
    solution.min_verdict_letters = min_verdict_letters(sixes_share);
    solution.plaintext = decipher_letters(state.best, state.message);
    solution.searched_letters = n;
    say(reporter, "\nkey: %s\nscore: %ld (real text of this length: about %ld)\nstatus: %s\nplaintext: %s\n",
        key_arguments(state.best).c_str(), static_cast<long>(state.best.score),
        static_cast<long>(solution.expected_score),
        status_text(solution.status, solution.min_verdict_letters).c_str(),
        decipher_key(state.best, *state.ciphertext, PREVIEW_LETTERS).c_str());
    say(reporter, "%s", searched_share_line(solution).c_str());
    if (!write_solution(state.paths.solution, solution)) {
        say(reporter, "Cannot write solution file %s\n", state.paths.solution.c_str());
        return 1;
    }
    if (settings.json && !write_solution_json(state.paths.solution_json, solution)) {
        say(reporter, "Cannot write solution file %s\n", state.paths.solution_json.c_str());
        return 1;
    }
    const bool was_stopped = solution.status == SolveStatus::stopped;  // by Ctrl-C
    say(reporter, "%s: %s\n", was_stopped ? "stopped; best so far in" : "solution in", state.paths.solution.c_str());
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
    state.resume = resume && !resume->candidates.empty() ? resume : nullptr;
    if (!start_solve(state, reporter)) return 1;
    state.checkpoints = settings.checkpoints && begin_checkpoint(state);
    save_checkpoint(state, true);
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
    } else if (stopped(stop)) {
        // The stage may have been cut short: its candidates stay out of the checkpoint, and a
        // resumed solve runs the stage again.
        cut_candidates = true;
    }
    if (!cut_candidates) state.checkpoint.candidates = candidates;
    if (!build_statistics(state.source, NgramForm::trigram, state.paths.trigram_stats.c_str(), state.trigrams,
                          reporter))
        return 1;
    state.score_per_group = text_score_per_group(state.source, state.trigrams);
    search_candidates(state, candidates, stop, reporter);
    if (found) *found = state.best;
    const int status = finish_solve(state, halt, reporter);
    // A solve that ended by itself has nothing left to resume.
    if (halt.stop.load())
        save_checkpoint(state, true);
    else if (state.checkpoints) {
        std::error_code error;
        fs::remove(checkpoint_path(state.paths.folder, CHECKPOINT_FILE), error);
    }
    return status;
}

}  // namespace purple
