/*
 * Solves one cipher file in stages: paths and source, sixes candidates, trigram statistics, the
 * search through the candidates, then the verdict and the files. One SolveState carries letters,
 * statistics and the best key from stage to stage, so the order in run_solve matters. The sixes
 * stage supplies the ciphertext and candidates the search works on, and the trigram table must be
 * built before a key is scored. A stop during the search still leads to finish_solve, which writes
 * the best key so far.
 */
#include "solve/solve_run.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "attacks/statistics.h"
#include "solve/key.h"
#include "solve/output_files.h"
#include "solve/progress.h"
#include "solve/refine.h"
#include "solve/restarts.h"
#include "solve/sixes_stage.h"
#include "solve/solution.h"
#include "solve/solution_json.h"
#include "solve/source_check.h"
#include "solve/twenties_stage.h"
#include "solve/verdict.h"
#include "stats/source_text.h"

namespace purple {

namespace {

namespace fs = std::filesystem;

std::string candidate_text(const SixesCandidate& candidate) {
    // The length is passed explicitly, so the text does not rely on a terminating zero after the
    // letters.
    return std::string(reinterpret_cast<const char*>(candidate.sixes), SIXES_LETTERS) + " at sixes position " +
           std::to_string(candidate.position);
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
    // The JSON path is checked even when settings.json is off, so a clash is refused whether or
    // not that file would be written.
    std::vector<std::string> outputs = {paths.sixes_report, paths.bigram_stats, paths.trigram_stats, paths.solution,
                                        paths.solution_json};
    // The sixes stage has not run yet, so the reports are listed for the number of candidates
    // asked for, one for each motion of each candidate.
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
    // Borrowed from the caller of run_solve, and must outlive the state.
    const SolveSettings* settings = nullptr;
    SolvePaths paths;
    std::unique_ptr<Ciphertext> ciphertext = std::make_unique<Ciphertext>();
    SourceText source;                  // the statistics sample, read once
    std::vector<std::uint8_t> message;  // every letter of the cipher file; the search takes the first 3000
    bool message_read = false;
    NgramTable trigrams;
    // Negative until run_solve measures it, which needs both the source and the finished trigram
    // table.
    double score_per_group = -1;
    // Replaced only by a key with a higher score, once search_candidates has given it a first
    // value.
    FullKey best;
};

bool stopped(const std::atomic<bool>& stop) {
    return stop.load();
}

// One candidate's twenties stage, then the refinement of every motion's best record. Makes
// the best key of it the state's best when it scores higher.
void solve_candidate(SolveState& state, const SixesCandidate& candidate, int index, const std::atomic<bool>& stop,
                     const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    say(reporter, "\n== twenties stage, candidate %d: %s ==\n", index + 1, candidate_text(candidate).c_str());
    TwentiesStage stage;
    // The stage borrows these pointers. They hold because the settings outlive this call.
    stage.cipher_path = settings.cipher_path.c_str();
    stage.source_path = settings.source_path.c_str();
    stage.trigrams = &state.trigrams;
    stage.candidate = candidate;
    stage.switch1_from = settings.switch1_from;
    stage.threads = settings.threads;
    stage.stop = &stop;
    stage.progress_seconds = settings.progress_seconds;
    for (int m = 0; m < MOTION_COUNT; ++m) stage.report_paths[m] = twenties_report_path(state.paths, index, m);
    MotionOutcome outcomes[MOTION_COUNT];
    run_twenties_stage(stage, *state.ciphertext, outcomes, reporter);

    say(reporter, "\n== refinement ==\n");
    // keys and motions run in parallel: keys[k] came from motion motions[k]. Motions without a
    // record are left out, so k is not a motion index. With records for motions 0 and 2 alone,
    // keys[1] belongs to motion 2.
    std::vector<FullKey> keys;
    std::vector<int> motions;
    for (int m = 0; m < MOTION_COUNT; ++m) {
        // A report that could not be written is only announced. The motion's record, if it has
        // one, still goes on to refinement.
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
        refine_keys(keys, *state.ciphertext, state.trigrams, settings.threads, &stop);
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const MotionOutcome& outcome = outcomes[motions[k]];
        say(reporter, "motion %s: %s%ld -> %ld\n", motion_digits(stage_motion(motions[k])).c_str(),
            outcome.complete ? "" : "(partial) ", static_cast<long>(outcome.best.score), static_cast<long>(keys[k].score));
        // Strictly higher, so on a tie the key found earlier stays, whether it came from another
        // motion or from an earlier candidate.
        if (keys[k].score > state.best.score) state.best = keys[k];
    }
}

// The restart search for a candidate whose twenties records did not lead to readable text,
// its best key refined as the records' keys are.
void search_with_restarts(SolveState& state, const SixesCandidate& candidate, const std::atomic<bool>& stop,
                          const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    say(reporter, "\n== restart search, candidate: %s ==\n", candidate_text(candidate).c_str());
    RestartSearch search;
    search.ciphertext = state.ciphertext.get();
    search.trigrams = &state.trigrams;
    search.candidate = candidate;
    search.switch1_from = settings.switch1_from;
    search.threads = settings.threads;
    // The same goal search_candidates tests afterwards, so a search that ends on reaching it also
    // ends the round of candidates, unless refinement were to lower the score.
    search.good_enough = search_goal(state.score_per_group, state.ciphertext->n);
    fit_restart_search(search, state.ciphertext->n);
    search.stop = &stop;
    search.progress_seconds = settings.progress_seconds;
    FullKey key = run_restart_search(search, reporter);
    // Kept for the console line, because refine_key changes the key and its score in place.
    const std::int32_t found = key.score;
    // After a stop the key stays as the search returned it, with the score it came with.
    if (!stopped(stop)) refine_key(key, *state.ciphertext, state.trigrams, &stop);
    say(reporter, "restart search: %ld -> %ld (motion %s)\n", static_cast<long>(found), static_cast<long>(key.score),
        motion_digits(key.settings.motion).c_str());
    if (key.score > state.best.score) state.best = key;
}

}  // namespace

SolvePaths solve_paths(const SolveSettings& settings) {
    SolvePaths paths;
    const fs::path cipher(settings.cipher_path);
    // A cipher file named without a folder gives an empty string here. Joined paths are then bare
    // file names in the current folder, which the banner shows as a dot.
    paths.folder = settings.output_folder.empty() ? cipher.parent_path().string() : settings.output_folder;
    const std::string file_name = cipher.filename().string();
    // Cut at the first dot, not the last: msg.v2.txt gives msg. Without a dot, find returns npos
    // and substr keeps the whole name.
    paths.name = file_name.substr(0, file_name.find('.'));
    // A name such as .txt leaves nothing before its dot, and the outputs would then begin with an
    // underscore.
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
    // The first candidate has no suffix and index 1 gets _c2, matching the numbers counted from 1
    // on the console. The motion digits and this suffix keep the reports of one run apart.
    if (candidate > 0) name += "_c" + std::to_string(candidate + 1);
    return (fs::path(paths.folder) / (name + ".txt")).string();
}

namespace {

// The banner, the output folder and the statistics sample, read once for every stage.
bool start_solve(SolveState& state, const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    say(reporter, "purple-solve: cipher file %s, stats. file %s, output folder %s\n", settings.cipher_path.c_str(),
        settings.source_path.c_str(), state.paths.folder.empty() ? "." : state.paths.folder.c_str());
    // Runs before the stages, so a clash with an input is found before any of them writes a
    // report.
    if (!prepare_folder(state.paths, settings, reporter)) return false;
    // The order matters: the fitness check looks at state.source only after it has been read.
    if (!read_attack_source(settings.source_path.c_str(), state.source, reporter) ||
        !source_fit_for_solving(settings.source_path.c_str(), state.source, reporter))
        return false;
    // Read once; the sixes stage reports a file that cannot be read where the attack does.
    state.message_read = read_message_letters(settings.cipher_path.c_str(), state.message);
    return true;
}

// The sixes stage and its candidates line. False when it cannot run or finds no letters.
bool find_candidates(SolveState& state, std::vector<SixesCandidate>& candidates, const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    say(reporter, "\n== sixes stage ==\n");
    SixesStage sixes;
    sixes.cipher_path = settings.cipher_path.c_str();
    sixes.source_path = settings.source_path.c_str();
    sixes.source = &state.source;
    // Null stands for letters that could not be read, as opposed to a message that was read and is
    // empty.
    sixes.message = state.message_read ? &state.message : nullptr;
    sixes.report_path = state.paths.sixes_report;
    sixes.statistics_path = state.paths.bigram_stats;
    sixes.threads = settings.threads;
    sixes.candidates = settings.candidates;
    if (!run_sixes_stage(sixes, *state.ciphertext, candidates, reporter)) return false;
    // search_candidates takes candidates[0] without a check, so an empty list has to end the run
    // here even though the stage itself succeeded.
    if (state.ciphertext->n == 0 || candidates.empty()) {
        say(reporter, "The cipher file holds no letters\n");
        return false;
    }
    const Ciphertext& searched = *state.ciphertext;
    // Said only when letters were left out of the search: with 3000 searched, a message of 3500
    // brings the line and one of 3000 does not.
    if (state.message.size() > static_cast<std::size_t>(searched.n))
        say(reporter, "\nThe message has %zu letters: the search uses the first %d, the solution deciphers them all.\n",
            state.message.size(), static_cast<int>(searched.n));
    std::string line = "\ncandidates:";
    // An entry reads like "2. ABCDEF at sixes position 4 (bigram score 120)". A candidate chosen
    // by likelihood shows that word in place of a score.
    for (std::size_t k = 0; k < candidates.size(); ++k)
        line += "  " + std::to_string(k + 1) + ". " + candidate_text(candidates[k]) + " (" +
                (candidates[k].by_likelihood ? std::string("likelihood")
                                             : "bigram score " + std::to_string(candidates[k].score)) +
                ")";
    say(reporter, "%s\n\n", line.c_str());
    return true;
}

// Twenties stage, refinement and, when needed, the restart search for each candidate in turn
// until a key reads as text.
void search_candidates(SolveState& state, const std::vector<SixesCandidate>& candidates, const std::atomic<bool>& stop,
                       const Reporter& reporter) {
    const int n = state.ciphertext->n;
    // A starting key made from the first candidate's sixes letters alone. Scoring it gives later
    // keys a real number to beat, and a stop before the first twenties stage still leaves a key to
    // write.
    state.best = key_from_sixes_letters(candidates[0].sixes, candidates[0].position);
    state.best.score = score_key(state.best, *state.ciphertext, state.trigrams);
    for (std::size_t k = 0; k < candidates.size() && !stopped(stop); ++k) {
        solve_candidate(state, candidates[k], static_cast<int>(k), stop, reporter);
        // The restart search is skipped once the twenties records have led to the goal, and is not
        // begun after a stop. Otherwise it runs for the same candidate before the next one gets
        // its turn.
        if (state.best.score >= search_goal(state.score_per_group, n) || stopped(stop)) break;
        search_with_restarts(state, candidates[k], stop, reporter);
        // A stop needs no test here, since the loop condition looks at the flag before the next
        // candidate.
        if (state.best.score >= search_goal(state.score_per_group, n)) break;
    }
}

// The verdict, the console summary and the solution file. Returns the exit status.
int finish_solve(const SolveState& state, const std::atomic<bool>& stop, const Reporter& reporter) {
    const SolveSettings& settings = *state.settings;
    const int n = state.ciphertext->n;
    Solution solution;
    solution.cipher_path = settings.cipher_path;
    solution.source_path = settings.source_path;
    solution.key = state.best;
    solution.expected_score = expected_text_score(state.score_per_group, n);
    // A stop takes precedence over the score: even a key that would read as text is reported as
    // stopped.
    solution.status = stopped(stop) ? SolveStatus::stopped : judge_score(state.best.score, n, state.score_per_group);
    solution.min_verdict_letters = min_verdict_letters();
    // Deciphers the whole message, while the score and the expected score cover only the n letters
    // searched.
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
    // Written after the text file, so a failure here returns 1 with the text solution already in
    // place.
    if (settings.json && !write_solution_json(state.paths.solution_json, solution)) {
        say(reporter, "Cannot write solution file %s\n", state.paths.solution_json.c_str());
        return 1;
    }
    // Taken from the status already written, not from the flag again. A stop that arrives while
    // the files are being written therefore cannot make the console line and exit status disagree
    // with them.
    const bool was_stopped = solution.status == SolveStatus::stopped;
    say(reporter, "%s: %s\n", was_stopped ? "stopped; best so far in" : "solution in", state.paths.solution.c_str());
    // Status 0 covers solved, doubtful and too short alike. A caller that needs the verdict has to
    // look beyond the exit status.
    return was_stopped ? SOLVE_STOPPED_STATUS : 0;
}

}  // namespace

int run_solve(const SolveSettings& settings, const std::atomic<bool>& stop, const Reporter& reporter,
              FullKey* found) {
    SolveState state;
    state.settings = &settings;
    state.paths = solve_paths(settings);
    if (!start_solve(state, reporter)) return 1;
    std::vector<SixesCandidate> candidates;
    if (!find_candidates(state, candidates, reporter)) return 1;
    // Built only after the sixes stage has found letters, so a cipher file without any costs no
    // trigram work.
    if (!build_statistics(state.source, NgramForm::trigram, state.paths.trigram_stats.c_str(), state.trigrams,
                          reporter))
        return 1;
    state.score_per_group = text_score_per_group(state.source, state.trigrams);
    search_candidates(state, candidates, stop, reporter);
    // Set before the files are written, so the caller has the key even when writing fails. When an
    // earlier stage fails, *found is left untouched.
    if (found) *found = state.best;
    return finish_solve(state, stop, reporter);
}

}  // namespace purple
