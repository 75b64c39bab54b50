#include "solve/message/message_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "attacks/statistics.h"
#include "solve/key/key.h"
#include "solve/key/motions.h"
#include "solve/outcome/output_files.h"

namespace purple {

namespace fs = std::filesystem;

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

// True when writing `output` would destroy one of the inputs.
bool overwrites_input(const std::string& output, const SolveSettings& settings) {
    for (const std::string& input : {settings.cipher_path, settings.source_path}) {
        std::error_code error;
        if (fs::equivalent(output, input, error)) return true;
    }
    return false;
}

}  // namespace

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

}  // namespace purple
