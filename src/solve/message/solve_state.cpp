/*
 * Keeps a running solve's checkpoint on disk and words its sixes candidates for the console.
 * begin_checkpoint fills in what identifies the solve and has to come before the first
 * save_checkpoint, which writes whatever the shared state holds at that moment. The `checkpoints`
 * flag in the state switches saving off for good after a failed write.
 */
#include "solve/message/solve_state.h"

#include <filesystem>
#include <system_error>

#include "solve/outcome/verdict.h"

namespace purple {

namespace {

constexpr double CHECKPOINT_SECONDS = 5;  // between two checkpoint writes while a stage runs

}  // namespace

double sixes_share_of(const SolveState& state, const std::uint8_t* sixes) {
    return sixes_letter_share(sixes, state.ciphertext->letters, state.ciphertext->n);
}

void save_checkpoint(SolveState& state, bool at_once) {
    if (!state.checkpoints) return;
    const auto now = std::chrono::steady_clock::now();
    // A call 3 seconds after the last save returns here, one after 5 seconds writes; `at_once`
    // skips the wait.
    if (!at_once && std::chrono::duration<double>(now - state.checkpoint_saved).count() < CHECKPOINT_SECONDS) return;
    state.checkpoint_saved = now;
    if (write_checkpoint(state.paths.folder, state.checkpoint)) return;
    say(*state.reporter, "Cannot write the checkpoint in %s: the solve goes on without one\n",
        state.paths.folder.empty() ? "." : state.paths.folder.c_str());
    state.checkpoints = false;
}

// False when the working directory or the fingerprint cannot be had; run_solve then goes on with
// checkpoints off.
bool begin_checkpoint(SolveState& state) {
    Checkpoint& checkpoint = state.checkpoint;
    std::error_code error;
    checkpoint.directory = std::filesystem::current_path(error).string();
    checkpoint.solve = *state.settings;
    remove_stale_checkpoint_files(state.paths.folder, CHECKPOINT_FILE);
    return !error && solve_fingerprint(checkpoint.solve, checkpoint.fingerprint);
}

std::string candidate_text(const SixesCandidate& candidate) {
    // The length is given explicitly, so the letters need no terminating zero.
    return std::string(reinterpret_cast<const char*>(candidate.sixes), SIXES_LETTERS) + " at sixes position " +
           std::to_string(candidate.position);
}

// Numbers follow the place in the whole list: with `first` 3 the line starts at "4.", which lets
// probes continue the candidates' numbering.
std::string numbered_candidates(const std::vector<SixesCandidate>& candidates, std::size_t first) {
    std::string line;
    for (std::size_t k = first; k < candidates.size(); ++k)
        line += "  " + std::to_string(k + 1) + ". " + candidate_text(candidates[k]) + " (" +
                (candidates[k].by_likelihood ? std::string("likelihood")
                                             : "bigram score " + std::to_string(candidates[k].score)) +
                ")";
    return line;
}

std::string candidates_line(const std::vector<SixesCandidate>& candidates) {
    return "candidates:" + numbered_candidates(candidates);
}

bool is_probe(const SolveSettings& settings, int index) {
    // `index` counts from 0: with 3 candidates set, index 2 is a candidate and 3 a probe.
    return index >= settings.candidates;
}

}  // namespace purple
