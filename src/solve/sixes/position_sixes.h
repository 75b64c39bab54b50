// The six letters searched at each sixes start position on its own. The likelihood with the
// position free (the wide search's) has a hill at every position's likeliest letters, and a
// climb from a random guess there seldom starts on the key's; at one position, from 100 random
// guesses, a climb reaches the key's letters where they are that position's likeliest on
// nearly every 200-letter message measured (docs/tuning.md, "The six letters at each position").
#pragma once

#include <vector>

#include "attacks/intake.h"
#include "solve/key/candidate.h"
#include "solve/sixes/sixes_triples.h"
#include "solve/work/units.h"

namespace purple {

// Climbs from random guesses at each position, and the best distinct results each keeps.
constexpr int POSITION_SIXES_STARTS = 100;
constexpr int POSITION_SIXES_KEPT = 2;

// The best `count` distinct results over the 25 positions, best first by the triple likelihood
// at their position (ties: the lower position). Each position is a unit of work
// (POSITION_SIXES_UNITS) run by `workers`, the same results wherever it runs; once the stop is
// set, positions not yet searched give none.
std::vector<SixesCandidate> search_sixes_by_position(const TripleModel& model, const Ciphertext& ciphertext,
                                                     int count, const Workers& workers);

// One position's climbs, for any process (unit_table.cpp).
extern const UnitKindEntry POSITION_SIXES_UNITS;

}  // namespace purple
