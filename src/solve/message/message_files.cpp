/*
 * Derives from the settings where a solve writes, and refuses to start when one of those writes
 * would land on an input. solve_paths fixes the folder and base name once, and the other functions
 * build on its result. prepare_folder makes the folder, then compares the list from
 * solve_output_files with the inputs, relying on the checkpoint being the last entry.
 */
#include "solve/message/message_files.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "attacks/statistics.h"
#include "solve/key/key.h"
#include "solve/key/motions.h"
#include "solve/outcome/output_files.h"
#include "solve/outcome/output_names.h"
#include "solve/resume/checkpoint.h"

namespace purple {

namespace fs = std::filesystem;

SolvePaths solve_paths(const SolveSettings& settings) {
    SolvePaths paths;
    paths.folder = settings.output_folder.empty() ? default_output_folder(settings.cipher_path) : settings.output_folder;
    paths.name = output_base_name(settings.cipher_path);
    const fs::path folder(paths.folder);
    paths.sixes_report = (folder / (paths.name + "_6.txt")).string();
    // The statistics names depend on the n-gram form alone, so solves of different messages in one
    // folder share these two files.
    paths.bigram_stats = (folder / statistics_file_name(NgramForm::bigram)).string();
    paths.trigram_stats = (folder / statistics_file_name(NgramForm::trigram)).string();
    paths.solution = (folder / (paths.name + "_solution.txt")).string();
    paths.solution_json = (folder / (paths.name + "_solution.json")).string();
    paths.solution_html = (folder / (paths.name + "_solution.html")).string();
    return paths;
}

std::string twenties_report_path(const SolvePaths& paths, int candidate, int motion_index) {
    std::string name = paths.name + "_20_m" + motion_digits(stage_motion(motion_index));
    // `candidate` counts from 0 but the suffix from 1: 0 adds nothing, 1 gives "_c2".
    if (candidate > 0) name += "_c" + std::to_string(candidate + 1);
    return (fs::path(paths.folder) / (name + ".txt")).string();
}

std::vector<std::string> solve_output_files(const SolvePaths& paths, const SolveSettings& settings) {
    std::vector<std::string> outputs = {paths.sixes_report, paths.bigram_stats, paths.trigram_stats, paths.solution,
                                        paths.solution_json};
    if (settings.html) outputs.push_back(paths.solution_html);
    // Probes are numbered on after the candidates: 3 candidates and 2 probes give indexes 0 to 4,
    // so names up to "_c5". A candidate count below 1 still reserves the first candidate's
    // reports.
    const int candidates = std::max(1, settings.candidates) + std::max(0, settings.sixes_probes);
    for (int candidate = 0; candidate < candidates; ++candidate)
        for (int m = 0; m < MOTION_COUNT; ++m) outputs.push_back(twenties_report_path(paths, candidate, m));
    outputs.push_back(checkpoint_path(paths.folder, CHECKPOINT_FILE));
    return outputs;
}

bool prepare_folder(const SolvePaths& paths, const SolveSettings& settings, bool resumed, const Reporter& reporter) {
    if (!make_output_folder(paths.folder, reporter)) return false;
    std::vector<std::string> outputs = solve_output_files(paths, settings);
    const std::string checkpoint = outputs.back();
    // The checkpoint is still in the list here, so it too is kept off the cipher file and the
    // sample.
    auto overwrite = first_overwrite(outputs, {settings.cipher_path, settings.source_path});
    // A resumed solve rewrites its own checkpoint, and no other file may be that one.
    outputs.pop_back();
    if (!overwrite && resumed) overwrite = first_overwrite(outputs, {checkpoint});
    if (overwrite) {
        say_error(reporter, "Output file %s would overwrite input file %s\n", overwrite->output.c_str(),
                  overwrite->input.c_str());
        return false;
    }
    return true;
}

}  // namespace purple
