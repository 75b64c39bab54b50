// The sixes stage of the solver: the sixes attack as purple-climb runs it and a search of the
// six letters by their likelihood, with the best distinct results of both kept as candidates
// for the twenties stage.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "attacks/sixes_attack.h"
#include "engine/reporter.h"
#include "solve/work/units.h"
#include "solve/key/candidate.h"
#include "solve/plan/length_plan.h"
#include "stats/source_text.h"

namespace purple {

// The best `count` climbs of the run, best first; of climbs with the same six letters (in any
// order) at the same position only the best counts, since the refinement reorders letters.
std::vector<SixesCandidate> pick_sixes_candidates(const std::vector<PositionClimbs>& climbs, int first_position,
                                                  int count);

// Where the length plan says so, the triples' climbs are followed by a wider search of the six
// letters (the day's pooled search, over this one message): random starts and annealing as well.

struct SixesStage {
    const char* cipher_path = nullptr;  // as given: the report head names it
    const char* source_path = nullptr;
    const SourceText* source = nullptr;  // the sample's letters, read once by the solve
    const SourceText* model_source = nullptr;  // more of them, for the letter models (null: `source`)
    const std::vector<std::uint8_t>* message = nullptr;  // the cipher file's letters; null: it cannot be read
    std::string report_path;
    std::string statistics_path;  // where the bigram statistics are written
    int candidates = 3;
    int wide_below = WIDE_SIXES_LETTERS;  // messages shorter than this get the wide search
    int probes = 0;  // further candidates wanted after the `candidates`, in the same order
    // Where the wide search's units run; once the stop is set (Ctrl-C, a time limit) it runs no
    // further climbs, and the candidates are what the stage has so far.
    Workers workers;
};

// Runs the sixes attack over positions 1-25 with purple-climb's console lines and report,
// reading the ciphertext on the way, then the likelihood search from its climbs (and on a
// message shorter than WIDE_SIXES_LETTERS the wide search from its results). The candidates
// alternate between them: the wide search's, the triples', the pairs' and the attack's. False
// (after a console line) when the statistics file cannot be written or a file cannot be opened.
// With `probes`, it receives up to `stage.probes` further candidates, the next in that order;
// none when the stage found fewer distinct letters than `stage.candidates`.
bool run_sixes_stage(const SixesStage& stage, Ciphertext& ciphertext, std::vector<SixesCandidate>& candidates,
                     const Reporter& reporter, std::vector<SixesCandidate>* probes = nullptr);

}  // namespace purple
