/*
 * Mirrors the state of the solve in state.checkpoint and writes it to the output folder when
 * checkpoints are on. start_day_checkpoint decides whether they are and fills in the fixed inputs,
 * so it must run before save_day, which updates the changing part after a step. take_up_resume
 * restores the progress of the attempts, while take_day puts a plugboard and the messages'
 * settings back.
 */
#include "solve/day/day_resume.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "solve/resume/checkpoint.h"

namespace purple {

void start_day_checkpoint(DayState& state, const TrafficDay& day, const DayCheckpoint* resume) {
    const SolveSettings& settings = *state.settings;
    DayCheckpoint& checkpoint = state.checkpoint;
    std::error_code error;
    // With the error argument a failure does not throw; it turns checkpoints off below.
    checkpoint.directory = std::filesystem::current_path(error).string();
    checkpoint.solve = settings;
    remove_stale_checkpoint_files(state.folder, DAY_CHECKPOINT_FILE);
    // The fingerprint is computed last, only when the other conditions hold, and failing to get
    // one also means no checkpoints.
    state.checkpoints = settings.checkpoints && (!settings.traffic_path.empty() || !settings.crib.empty()) && !error &&
                        day_fingerprint(settings, day, checkpoint.fingerprint);
    // Appends, so this runs once per state, after the messages have been read.
    for (const DayMessage& message : state.messages) checkpoint.messages.push_back({message.has_settings, message.settings});
    // A checkpoint with another number of messages is ignored, because settings are matched to
    // messages by index. The pointer is kept and read again by solve_rounds, so the checkpoint
    // must outlive the rounds.
    state.resume = resume && resume->messages.size() == state.messages.size() ? resume : nullptr;
    if (state.checkpoints && !state.resume) write_day_checkpoint(state.folder, checkpoint);
}

void take_up_resume(DayState& state, const Reporter& reporter) {
    if (!state.resume) return;
    const DayCheckpoint& from = *state.resume;
    state.alone = from.alone;
    state.attempt = from.attempt;
    state.best = from.best;
    // Attempts count from 0: a stored 1 is shown as "attempt 2", and the first attempt is not
    // mentioned.
    const std::string attempt = from.attempt > 0 ? "attempt " + std::to_string(from.attempt + 1) + ", " : "";
    if (from.first_plugboard_done)
        say(reporter, "\nResuming from %s: %sround %d\n", checkpoint_path(state.folder, DAY_CHECKPOINT_FILE).c_str(),
            attempt.c_str(), from.round);
    else if (from.attempt > 0)
        say(reporter, "\nResuming from %s: %sits first plugboard\n",
            checkpoint_path(state.folder, DAY_CHECKPOINT_FILE).c_str(), attempt.c_str());
}

std::vector<DayMessageState> day_settings(const DayState& state) {
    std::vector<DayMessageState> settings;
    for (const DayMessage& message : state.messages) settings.push_back({message.has_settings, message.settings});
    return settings;
}

// `settings` must hold an entry for each message, in the order of state.messages, as day_settings
// returns them.
void take_day(DayState& state, const std::uint8_t plugboard[ALPHABET_LETTERS],
              const std::vector<DayMessageState>& settings) {
    std::memcpy(state.plugboard, plugboard, ALPHABET_LETTERS);
    for (std::size_t k = 0; k < state.messages.size(); ++k) {
        state.messages[k].has_settings = settings[k].has_settings;
        state.messages[k].settings = settings[k].settings;
    }
}

// The checkpoint in memory is updated even when none is written. Round 2 with next message 3 means
// that messages 0 to 2 are done in round 2 and the search goes on at index 3.
void save_day(DayState& state, int round, int next_message, bool plugboard_done) {
    DayCheckpoint& checkpoint = state.checkpoint;
    checkpoint.first_plugboard_done = plugboard_done;
    checkpoint.alone = state.alone;
    std::memcpy(checkpoint.plugboard, state.plugboard, ALPHABET_LETTERS);
    checkpoint.round = round;
    checkpoint.next_message = next_message;
    checkpoint.messages = day_settings(state);
    checkpoint.attempt = state.attempt;
    checkpoint.best = state.best;
    if (state.checkpoints) write_day_checkpoint(state.folder, checkpoint);
}

}  // namespace purple
