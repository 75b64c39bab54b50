// The files a day writes: every message's solution (and its JSON with --json) and
// traffic_solution.txt, and the check that none of them is one of the day's inputs.
#pragma once

#include "engine/reporter.h"
#include "solve/day/day_state.h"
#include "solve/outcome/solution.h"

namespace purple {

// The message's solution under the day's plugboard and its settings: not solved without
// settings or when its plaintext contradicts a crib; else judged against other settings under
// that plugboard when the day reads across `read_across` messages (its messages with settings
// where its letters together read as text, for a day of two or more; else 0) or when its
// cribs hold CRIB_EVIDENCE_LETTERS letters, and otherwise on its own letters.
Solution solution_of(const DayState& state, const DayMessage& message, int read_across);

// Every message's solution file and traffic_solution.txt, with their console lines. False,
// with the reason said, when one cannot be written.
bool write_day(const DayState& state, const Reporter& reporter);

// True, with the reason said, when a file the day writes is one of its inputs (compared as
// files, not as names).
bool day_overwrites_input(const DayState& state, const Reporter& reporter);

}  // namespace purple
