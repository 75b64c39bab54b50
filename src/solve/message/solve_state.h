// What the stages of a single message's solve share, and the helpers they all use: the
// checkpoint kept up to date, the sixes share of a key, the candidates' console text.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "engine/reporter.h"
#include "solve/key/candidate.h"
#include "solve/key/key.h"
#include "solve/message/message_files.h"
#include "solve/outcome/verdict.h"
#include "solve/plan/solve_settings.h"
#include "solve/resume/checkpoint.h"
#include "solve/work/time_left.h"
#include "stats/ngram.h"
#include "stats/source_text.h"

namespace purple {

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
    std::vector<StageScore> progress;    // the best score after each stage this run searched
    int candidates_searched = 0;         // candidates whose searches began
    std::string settled_key;             // the last best key refined at the settings next to its own
    // What wrong keys reach, measured for `chance_key` after `chance_candidates` candidates.
    ChanceBar chance;
    FullKey chance_key;
    int chance_candidates = -1;
    const Checkpoint* resume = nullptr;  // where a resumed solve goes on from
    Checkpoint checkpoint;               // what this one has done, saved now and then
    bool checkpoints = false;
    std::chrono::steady_clock::time_point checkpoint_saved;
    SolveTime time;                      // the whole solve's time left, for the progress lines
    const Reporter* reporter = nullptr;
};

// The share of the searched letters that are the given sixes letters (the verdict's bar rises with it).
double sixes_share_of(const SolveState& state, const std::uint8_t* sixes);

// Writes the checkpoint, at once or when the last write is a few seconds old. A checkpoint
// that cannot be written is given up with a console line; the solve goes on without one.
void save_checkpoint(SolveState& state, bool at_once);

// The checkpoint's record of the solve itself, or false when its inputs cannot be read; removes
// the temporary checkpoint files that killed solves left in the output folder.
bool begin_checkpoint(SolveState& state);

// "LETTERS at sixes position P".
std::string candidate_text(const SixesCandidate& candidate);

// The candidates from `first` on, numbered from 1, each after two spaces.
std::string numbered_candidates(const std::vector<SixesCandidate>& candidates, std::size_t first = 0);

// "candidates:" and the candidates numbered.
std::string candidates_line(const std::vector<SixesCandidate>& candidates);

// Candidates past the ones asked for are probes (their place in the list tells them).
bool is_probe(const SolveSettings& settings, int index);

}  // namespace purple
