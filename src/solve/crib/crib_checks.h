// Whether a decipherment agrees with a message's cribs.
#pragma once

#include <cstdint>
#include <vector>

#include "solve/plan/traffic.h"

namespace purple {

// True when the decipherment holds every crib: at its place, or anywhere for TEXT@?. A crib
// that does not fit in the n letters (of a message searched on its first 3000) is no test.
bool holds_cribs(const std::vector<Crib>& cribs, const std::uint8_t* plain, int n);

}  // namespace purple
