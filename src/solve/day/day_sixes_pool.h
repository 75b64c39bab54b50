// The sixes letters weighed on every message of the day together (sixes/pooled_sixes.h), and
// what each message takes from them: its sixes candidates and the sixes starts in doubt.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "engine/reporter.h"
#include "solve/day/day_state.h"
#include "solve/key/candidate.h"

namespace purple {

// With two messages or more, fills state.pool from every message's letters together: the
// first in `order` (alone_order) first, then the others in turn up to POOLED_MAX_LETTERS
// letters in all. Run once for the attempts and their rounds (again when a day is taken up,
// as it is deterministic). Marks the pool done in any case.
void pool_sixes(DayState& state, const std::vector<std::size_t>& order, const std::atomic<bool>& stop,
                const Reporter& reporter);

// The sixes start positions (0-based) of message `index` in doubt under the pooled letters
// `found`; none (all 25 are to be tried) when its letters were not pooled.
std::vector<int> close_starts(const DayPool& pool, const PooledSixes& found, std::size_t index);

// The sixes candidates of message `index` from the pooled letters: the best letters at each of
// its positions in doubt (a message's sixes position can stay in doubt when the letters do
// not), then the next best letters at their best, up to the candidates asked for (`most`).
// None when its letters were not pooled. Says each letters' positions.
std::vector<SixesCandidate> pooled_candidates(const DayState& state, std::size_t index, int most,
                                              const Reporter& reporter);

// The sixes start positions (0-based) a settings search of message `index` tries: while the
// plugboard's sixes letters are the pooled letters and those are clear, the message's
// positions in doubt under them; else none (all 25 are tried).
std::vector<int> pooled_sixes_starts(const DayState& state, std::size_t index);

}  // namespace purple
