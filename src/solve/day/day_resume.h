// The day's checkpoint kept as the solve goes (resume/day_checkpoint.h holds its file), and a
// day taken up again from one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/reporter.h"
#include "solve/day/day_state.h"
#include "solve/plan/traffic.h"
#include "solve/resume/day_checkpoint.h"

namespace purple {

// The day's checkpoint: its inputs, and the step it stands at. Kept for a traffic file and for
// one message with --crib unless checkpoints are off; `resume` when the day goes on from one
// (refused by the caller when its inputs differ). Writes it at once unless the day resumes.
void start_day_checkpoint(DayState& state, const TrafficDay& day, const DayCheckpoint* resume);

// Takes up the attempts of the checkpoint the day goes on from, and says where it resumes.
void take_up_resume(DayState& state, const Reporter& reporter);

// Every message's settings as they stand.
std::vector<DayMessageState> day_settings(const DayState& state);

// Takes `plugboard` and every message's `settings` as the day's.
void take_day(DayState& state, const std::uint8_t plugboard[ALPHABET_LETTERS],
              const std::vector<DayMessageState>& settings);

// Records the plugboard and every message's settings as the state after the step that has
// just ended (round `round`, its next message `next_message`); at the start of an attempt,
// before its first plugboard, with `plugboard_done` false. Written when the day keeps one.
void save_day(DayState& state, int round, int next_message, bool plugboard_done = true);

}  // namespace purple
