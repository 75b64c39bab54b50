// The files a single message's solve writes, and the check that none of them is one of its inputs.
#pragma once

#include <string>
#include <vector>

#include "engine/reporter.h"
#include "solve/plan/solve_settings.h"

namespace purple {

// Where the solve writes. Report names start with the cipher file's name cut at its first '.'.
struct SolvePaths {
    std::string folder;
    std::string name;
    std::string sixes_report;   // <name>_6.txt
    std::string bigram_stats;   // bicount.TXT
    std::string trigram_stats;  // tricount.TXT
    std::string solution;       // <name>_solution.txt
    std::string solution_json;  // <name>_solution.json
    std::string solution_html;  // <name>_solution.html
};

SolvePaths solve_paths(const SolveSettings& settings);

// <name>_20_m132.txt for the first candidate (0), <name>_20_m132_c2.txt for the second, ...
std::string twenties_report_path(const SolvePaths& paths, int candidate, int motion_index);

// Every file a solve of this message writes: its reports (the twenties reports of every
// candidate and probe it may search), the statistics files, the solution and its JSON, its
// checkpoint (last) and the folder's lock.
std::vector<std::string> solve_output_files(const SolvePaths& paths, const SolveSettings& settings);

// Makes the output folder. False, with a console line, when it cannot be made or when one of
// the files the solve writes would overwrite the cipher file, the statistics sample or (when
// `resumed`) the checkpoint it goes on from, compared as files, not as names.
bool prepare_folder(const SolvePaths& paths, const SolveSettings& settings, bool resumed, const Reporter& reporter);

}  // namespace purple
