// The sixes stage of the solver: the sixes attack as purple-climb runs it, with the best
// distinct results kept as candidates for the twenties stage.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "search/intake.h"
#include "search/sixes_climb.h"

// Six letters in contact order at a sixes start position (1-based), with their bigram score.
struct SixesCandidate {
    std::uint8_t sixes[SIXES_LETTERS] = {};
    int position = 1;
    std::int32_t score = 0;
};

// The best `count` climbs of the run, best first; of climbs with the same six letters (in any
// order) at the same position only the best counts, since the refinement reorders letters.
std::vector<SixesCandidate> pick_sixes_candidates(const std::vector<PositionClimbs>& climbs, int first_position,
                                                  int count);

struct SixesStage {
    const char* cipher_path = nullptr;  // as given: the report head names it
    const char* source_path = nullptr;
    std::string report_path;
    std::string statistics_path;  // where the bigram statistics are written
    int threads = 0;              // 0: one per core
    int candidates = 3;
};

// Runs the sixes attack over positions 1-25 with purple-climb's console lines and report,
// reading the ciphertext on the way. False (after a console line) when the statistics cannot
// be built or a file cannot be opened.
bool run_sixes_stage(const SixesStage& stage, Ciphertext& ciphertext, std::vector<SixesCandidate>& candidates,
                     std::FILE* console);
