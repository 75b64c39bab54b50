#include "solve/solve_run.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "solve/key.h"
#include "solve/progress.h"
#include "solve/refine.h"
#include "solve/restarts.h"
#include "solve/sixes_stage.h"
#include "solve/solution.h"
#include "solve/source_check.h"
#include "solve/twenties_stage.h"
#include "solve/verdict.h"

namespace purple {

namespace {

namespace fs = std::filesystem;

std::string candidate_text(const SixesCandidate& candidate) {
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

bool prepare_folder(const SolvePaths& paths, const SolveSettings& settings, std::FILE* console) {
    std::error_code error;
    if (!paths.folder.empty() && !fs::is_directory(paths.folder, error)) {
        fs::create_directories(paths.folder, error);
        if (error) {
            std::fprintf(console, "Cannot create output folder %s\n", paths.folder.c_str());
            return false;
        }
    }
    std::vector<std::string> outputs = {paths.sixes_report, paths.bigram_stats, paths.trigram_stats, paths.solution};
    for (int candidate = 0; candidate < settings.candidates; ++candidate)
        for (int m = 0; m < MOTION_COUNT; ++m) outputs.push_back(twenties_report_path(paths, candidate, m));
    for (const std::string& output : outputs) {
        if (overwrites_input(output, settings)) {
            std::fprintf(console, "Output file %s would overwrite an input file\n", output.c_str());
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
    NgramTable trigrams;
    double score_per_group = -1;
    FullKey best;
};

bool stopped(const std::atomic<bool>& stop) {
    return stop.load();
}

// One candidate's twenties stage, then the refinement of every motion's best record. Makes
// the best key of it the state's best when it scores higher.
void solve_candidate(SolveState& state, const SixesCandidate& candidate, int index, const std::atomic<bool>& stop,
                     std::FILE* console) {
    const SolveSettings& settings = *state.settings;
    std::fprintf(console, "\n== twenties stage, candidate %d: %s ==\n", index + 1, candidate_text(candidate).c_str());
    TwentiesStage stage;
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
    run_twenties_stage(stage, *state.ciphertext, outcomes, console);

    std::fprintf(console, "\n== refinement ==\n");
    std::vector<FullKey> keys;
    std::vector<int> motions;
    for (int m = 0; m < MOTION_COUNT; ++m) {
        if (outcomes[m].failed)
            std::fprintf(console, "motion %s: cannot open the cipher file or %s\n",
                         motion_digits(stage_motion(m)).c_str(), stage.report_paths[m].c_str());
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
        std::fprintf(console, "motion %s: %s%ld -> %ld\n", motion_digits(stage_motion(motions[k])).c_str(),
                     outcome.complete ? "" : "(partial) ", static_cast<long>(outcome.best.score),
                     static_cast<long>(keys[k].score));
        if (keys[k].score > state.best.score) state.best = keys[k];
    }
}

// The restart search for a candidate whose twenties records did not lead to readable text,
// its best key refined as the records' keys are.
void search_with_restarts(SolveState& state, const SixesCandidate& candidate, const std::atomic<bool>& stop,
                          std::FILE* console) {
    const SolveSettings& settings = *state.settings;
    std::fprintf(console, "\n== restart search, candidate: %s ==\n", candidate_text(candidate).c_str());
    RestartSearch search;
    search.ciphertext = state.ciphertext.get();
    search.trigrams = &state.trigrams;
    search.candidate = candidate;
    search.switch1_from = settings.switch1_from;
    search.threads = settings.threads;
    search.good_enough = search_goal(state.score_per_group, state.ciphertext->n);
    search.stop = &stop;
    search.progress_seconds = settings.progress_seconds;
    FullKey key = run_restart_search(search, console);
    const std::int32_t found = key.score;
    if (!stopped(stop)) refine_key(key, *state.ciphertext, state.trigrams, &stop);
    std::fprintf(console, "restart search: %ld -> %ld (motion %s)\n", static_cast<long>(found),
                 static_cast<long>(key.score), motion_digits(key.settings.motion).c_str());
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
    return paths;
}

std::string twenties_report_path(const SolvePaths& paths, int candidate, int motion_index) {
    std::string name = paths.name + "_20_m" + motion_digits(stage_motion(motion_index));
    if (candidate > 0) name += "_c" + std::to_string(candidate + 1);
    return (fs::path(paths.folder) / (name + ".txt")).string();
}

int run_solve(const SolveSettings& settings, const std::atomic<bool>& stop, std::FILE* console) {
    SolveState state;
    state.settings = &settings;
    state.paths = solve_paths(settings);
    std::fprintf(console, "purple-solve: cipher file %s, stats. file %s, output folder %s\n",
                 settings.cipher_path.c_str(), settings.source_path.c_str(),
                 state.paths.folder.empty() ? "." : state.paths.folder.c_str());
    if (!prepare_folder(state.paths, settings, console)) return 1;
    if (!source_fit_for_solving(settings.source_path.c_str(), console)) return 1;

    std::fprintf(console, "\n== sixes stage ==\n");
    SixesStage sixes;
    sixes.cipher_path = settings.cipher_path.c_str();
    sixes.source_path = settings.source_path.c_str();
    sixes.report_path = state.paths.sixes_report;
    sixes.statistics_path = state.paths.bigram_stats;
    sixes.threads = settings.threads;
    sixes.candidates = settings.candidates;
    std::vector<SixesCandidate> candidates;
    if (!run_sixes_stage(sixes, *state.ciphertext, candidates, console)) return 1;
    if (state.ciphertext->n == 0 || candidates.empty()) {
        std::fputs("The cipher file holds no letters\n", console);
        return 1;
    }
    std::fputs("\ncandidates:", console);
    for (std::size_t k = 0; k < candidates.size(); ++k)
        std::fprintf(console, "  %zu. %s (%s)", k + 1, candidate_text(candidates[k]).c_str(),
                     candidates[k].by_likelihood ? "likelihood"
                                                 : ("bigram score " + std::to_string(candidates[k].score)).c_str());
    std::fputs("\n\n", console);

    if (!build_ngram_table(settings.source_path.c_str(), NgramForm::trigram, state.paths.trigram_stats.c_str(),
                           state.trigrams, console))
        return 1;
    state.score_per_group = source_score_per_group(settings.source_path.c_str(), state.trigrams);
    const int n = state.ciphertext->n;

    state.best = key_from_sixes_letters(candidates[0].sixes, candidates[0].position);
    state.best.score = score_key(state.best, *state.ciphertext, state.trigrams);
    for (std::size_t k = 0; k < candidates.size() && !stopped(stop); ++k) {
        solve_candidate(state, candidates[k], static_cast<int>(k), stop, console);
        if (state.best.score >= search_goal(state.score_per_group, n) || stopped(stop)) break;
        search_with_restarts(state, candidates[k], stop, console);
        if (state.best.score >= search_goal(state.score_per_group, n)) break;
    }

    Solution solution;
    solution.cipher_path = settings.cipher_path;
    solution.source_path = settings.source_path;
    solution.key = state.best;
    solution.expected_score = expected_text_score(state.score_per_group, n);
    solution.status = stopped(stop) ? SolveStatus::stopped : judge_score(state.best.score, n, state.score_per_group);
    solution.min_verdict_letters = min_verdict_letters();
    std::fprintf(console, "\nkey: %s\nscore: %ld (real text of this length: about %ld)\nstatus: %s\nplaintext: %s\n",
                 key_arguments(state.best).c_str(), static_cast<long>(state.best.score),
                 static_cast<long>(solution.expected_score),
                 solve_status_text(solution.status, solution.min_verdict_letters).c_str(),
                 decipher_key(state.best, *state.ciphertext, PREVIEW_LETTERS).c_str());
    if (!write_solution(state.paths.solution, solution, *state.ciphertext)) {
        std::fprintf(console, "Cannot write solution file %s\n", state.paths.solution.c_str());
        return 1;
    }
    std::fprintf(console, "%s: %s\n", solution.status == SolveStatus::stopped ? "stopped; best so far in" : "solution in",
                 state.paths.solution.c_str());
    return solution.status == SolveStatus::stopped ? SOLVE_STOPPED_STATUS : 0;
}

}  // namespace purple
