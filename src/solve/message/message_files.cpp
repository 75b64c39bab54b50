#include "solve/message/message_files.h"

#include <filesystem>
#include <vector>

#include "attacks/statistics.h"
#include "solve/key/key.h"
#include "solve/key/motions.h"
#include "solve/outcome/output_files.h"
#include "solve/outcome/output_names.h"

namespace purple {

namespace fs = std::filesystem;

SolvePaths solve_paths(const SolveSettings& settings) {
    SolvePaths paths;
    paths.folder = settings.output_folder.empty() ? default_output_folder(settings.cipher_path) : settings.output_folder;
    paths.name = output_base_name(settings.cipher_path);
    const fs::path folder(paths.folder);
    paths.sixes_report = (folder / (paths.name + "_6.txt")).string();
    paths.bigram_stats = (folder / statistics_file_name(NgramForm::bigram)).string();
    paths.trigram_stats = (folder / statistics_file_name(NgramForm::trigram)).string();
    paths.solution = (folder / (paths.name + "_solution.txt")).string();
    paths.solution_json = (folder / (paths.name + "_solution.json")).string();
    paths.solution_html = (folder / (paths.name + "_solution.html")).string();
    return paths;
}

std::string twenties_report_path(const SolvePaths& paths, int candidate, int motion_index) {
    std::string name = paths.name + "_20_m" + motion_digits(stage_motion(motion_index));
    if (candidate > 0) name += "_c" + std::to_string(candidate + 1);
    return (fs::path(paths.folder) / (name + ".txt")).string();
}

bool prepare_folder(const SolvePaths& paths, const SolveSettings& settings, const Reporter& reporter) {
    if (!make_output_folder(paths.folder, reporter)) return false;
    std::vector<std::string> outputs = {paths.sixes_report, paths.bigram_stats, paths.trigram_stats, paths.solution,
                                        paths.solution_json};
    if (settings.html) outputs.push_back(paths.solution_html);
    for (int candidate = 0; candidate < settings.candidates; ++candidate)
        for (int m = 0; m < MOTION_COUNT; ++m) outputs.push_back(twenties_report_path(paths, candidate, m));
    if (const auto overwrite = first_overwrite(outputs, {settings.cipher_path, settings.source_path})) {
        say_error(reporter, "Output file %s would overwrite an input file\n", overwrite->output.c_str());
        return false;
    }
    return true;
}

}  // namespace purple
