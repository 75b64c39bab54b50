#include "solve/day/plugboard_alone.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "solve/crib/crib_checks.h"
#include "solve/day/day_sixes_pool.h"
#include "solve/message/solve_run.h"
#include "solve/resume/checkpoint.h"
#include "solve/work/stop.h"

namespace purple {

namespace {

// With clear pooled letters (pooled_sixes_clear) only the twenties search can fail, and the
// restart search of the first message gets more rounds.
constexpr int CLEAR_SIXES_RESTART_ROUNDS = 8;

// The options of the message's solve alone: the first attempt's or a later one's.
SolveSettings alone_settings(const DayState& state, const DayMessage& message, bool first, std::size_t pooled) {
    SolveSettings alone = *state.settings;
    alone.cipher_path = message.known->file_path;
    alone.output_folder = state.folder;
    alone.traffic_path.clear();
    alone.json = false;
    alone.html = false;
    alone.checkpoints = state.checkpoints && first;
    alone.sixes_probes = 0;  // the day's next attempt follows instead
    alone.time_left_label = "this message";
    if (state.pool.clear) alone.restart_rounds = CLEAR_SIXES_RESTART_ROUNDS;
    if (!first) {
        alone.switch1_from = 1;
        alone.candidates = static_cast<int>(std::max<std::size_t>(1, pooled));
        alone.restart_rounds = -1;
    }
    return alone;
}

// A day taken up again goes on with its first message's solve where that stopped: `resumes`,
// with that solve's checkpoint in `single`, when it is the checkpoint of the same solve. False
// after a console line when that checkpoint is there but does not open (damaged, or copied from
// another folder).
bool resumes_alone(const DayState& state, const SolveSettings& alone, bool first, Checkpoint& single, bool& resumes,
                   const Reporter& reporter) {
    resumes = false;
    if (!first || !state.resume) return true;
    std::string error;
    std::error_code failure;
    if (!load_checkpoint(state.folder, single, error)) {
        if (!std::filesystem::exists(checkpoint_path(state.folder, CHECKPOINT_FILE), failure)) return true;
        say_error(reporter, "--resume: %s\n", error.c_str());
        return false;
    }
    std::uint64_t fingerprint = 0;
    resumes = single.solve.cipher_path == alone.cipher_path && solve_fingerprint(alone, fingerprint) &&
              fingerprint == single.fingerprint;
    return true;
}

// The crib's key, though short of the bar, unless the key found alone did better and holds the
// crib.
MessageKey better_key(const DayState& state, const MessageKey& alone_key, const MessageKey& from_crib,
                      const std::atomic<bool>& stop, const Reporter& reporter) {
    const DayMessage& message = *alone_key.message;
    const std::string plain = decipher_letters(alone_key.key, message.searched);
    const bool holds = holds_cribs(message.known->cribs, reinterpret_cast<const std::uint8_t*>(plain.data()),
                                   static_cast<int>(plain.size()));
    if (from_crib.message && !stop_requested(&stop) &&
        (!holds || text_share(state, alone_key) < text_share(state, from_crib))) {
        say(reporter, "the crib's key scores better: %s\n", key_arguments(from_crib.key).c_str());
        return from_crib;
    }
    return alone_key;
}

}  // namespace

bool plugboard_alone(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter,
                     const MessageKey& from_crib) {
    const std::vector<std::size_t> order = alone_order(state);
    const std::size_t index = order[static_cast<std::size_t>(state.attempt)];
    DayMessage& message = state.messages[index];
    if (!state.pool.done) pool_sixes(state, order, stop, reporter);
    const bool first = state.attempt == 0;
    if (state.pool.clear && first) say(reporter, "the letters are clear: the restart search may take more rounds\n");
    const std::vector<SixesCandidate> pooled =
        pooled_candidates(state, index, first ? state.settings->candidates : 1, reporter);
    say(reporter, "\n== plugboard from %s%s, %s ==\n", message.known->cipher_path.c_str(),
        pooled.empty() ? " alone" : " with those sixes letters",
        first ? "the longest message" : "the next message (every switch-1 position, no restart search)");
    const SolveSettings alone = alone_settings(state, message, first, pooled.size());
    FullKey found;
    Checkpoint single;
    bool resumes = false;
    if (!resumes_alone(state, alone, first, single, resumes, reporter)) return false;
    const int status = run_solve(alone, *state.halt, reporter, &found, resumes ? &single : nullptr, &pooled);
    if (status == 1) return false;
    const MessageKey taken = better_key(state, MessageKey{&message, found}, from_crib, stop, reporter);
    std::memcpy(state.plugboard, taken.key.alphabet, ALPHABET_LETTERS);
    taken.message->settings = taken.key.settings;
    taken.message->has_settings = true;
    return true;
}

}  // namespace purple
