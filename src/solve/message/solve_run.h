// The whole solve: sixes stage, twenties stage and refinement for each sixes candidate in
// turn until a key reads as text, then the solution file.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/reporter.h"
#include "solve/key/candidate.h"
#include "solve/resume/checkpoint.h"
#include "solve/key/key.h"
#include "solve/message/message_files.h"
#include "solve/plan/solve_settings.h"
#include "solve/outcome/solve_stop.h"

namespace purple {

constexpr int SOLVE_STOPPED_STATUS = 130;

// Runs the solve, reporting its progress through `reporter`. Returns 0 after a solve, also one
// whose time ran out (the solution file says whether the plaintext reads as text), 1 when a
// file cannot be read or written, SOLVE_STOPPED_STATUS when interrupted (the files then hold the
// best results so far). When `found` is given it receives the best key (its score over the
// searched letters). With `resume`, the solve goes on from that checkpoint of the same inputs
// and options; either way it keeps its checkpoint up to date while it runs (unless
// settings.checkpoints is off) and removes it once the solve has ended by itself. With
// `given_sixes` (not empty) the sixes stage does not run: those are the candidates.
int run_solve(const SolveSettings& settings, const SolveStop& halt, const Reporter& reporter, FullKey* found = nullptr,
              const Checkpoint* resume = nullptr, const std::vector<SixesCandidate>* given_sixes = nullptr);

}  // namespace purple
