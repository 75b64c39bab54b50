// A day's inputs read and checked before any search: every message with its cribs, the output
// folder, the sample and its trigram statistics.
#pragma once

#include "engine/reporter.h"
#include "solve/day/day_state.h"
#include "solve/plan/traffic.h"

namespace purple {

// Reads every message of `day` into state.messages and checks its cribs; false, with the
// reason said, when one cannot be read, holds no letters, has a crib out of place or would
// write the same solution file as an earlier one.
bool read_messages(DayState& state, const TrafficDay& day, const Reporter& reporter);

// The output folder (refused when a file the day writes is one of its inputs), the sample and
// its trigram statistics. False, with the reason said, when one of them fails.
bool prepare_day(DayState& state, const Reporter& reporter);

}  // namespace purple
