// Whether a decipherment agrees with a message's cribs.
#pragma once

#include <cstdint>
#include <vector>

#include "solve/plan/traffic.h"

namespace purple {

// True when the decipherment holds every crib: at its place, or anywhere for TEXT@?. A crib
// that does not fit in the n letters (of a message searched on its first 3000) is no test.
bool holds_cribs(const std::vector<Crib>& cribs, const std::uint8_t* plain, int n);

// Crib letters at known places that fit in n letters. A key whose decipherment holds this many
// or more may also be called solved when its settings stand clear of the others under its
// plugboard, as a day's message is (day/day_files.cpp).
constexpr int CRIB_EVIDENCE_LETTERS = 15;
int placed_crib_letters(const std::vector<Crib>& cribs, int n);

}  // namespace purple
