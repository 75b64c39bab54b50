// The rounds of a day once it has a first plugboard: each message's settings given the
// plugboard (settings_search.h), then the plugboard given every message's settings
// (plugboard.h), until the plugboard no longer changes or TRAFFIC_ROUNDS have run.
#pragma once

#include <atomic>

#include "engine/reporter.h"
#include "solve/day/day_state.h"
#include "solve/day/plugboard.h"

namespace purple {

constexpr int TRAFFIC_ROUNDS = 4;           // rounds of settings given the plugboard, then plugboard given settings
constexpr int PLUGBOARD_LATER_RESTARTS = 8;  // annealing runs of later rounds, when the climb from the last plugboard does not read

// The letters of the climb's pieces, as its goal and the verdict count them (the step table's
// at most).
int climb_letters(const PlugboardClimb& climb);

// True when every message that has settings holds its cribs under `plugboard`.
bool holds_day_cribs(const DayState& state, const std::uint8_t plugboard[ALPHABET_LETTERS]);

// Fills what a plugboard climb of the day takes from the state once its pieces are in: the
// trigrams, where it runs, `restarts`, its goal over the pieces' letters and its progress lines;
// over letters too few for a verdict, the log model to follow.
void fit_day_climb(PlugboardClimb& climb, const DayState& state, int restarts, const std::atomic<bool>& stop,
                   const Reporter& reporter);

// Alternates settings given the plugboard and the plugboard given the settings, from the
// checkpoint's step when the day goes on from one; saves the day after every step.
void solve_rounds(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter);

}  // namespace purple
