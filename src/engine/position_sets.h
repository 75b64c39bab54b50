// Small pieces shared by the portable and the vector paths of the incremental climb: position
// sets of 64-bit words, letters read four at a time, and the exchange of two places.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/climb_state.h"

namespace purple {

inline void add_position(std::uint64_t* set, int t) {
    set[t >> 6] |= std::uint64_t{1} << (t & 63);
}

inline void remove_position(std::uint64_t* set, int t) {
    set[t >> 6] &= ~(std::uint64_t{1} << (t & 63));
}

// Calls visit(t) for every position of the set, in increasing order.
template <typename Visit>
inline void for_each_position(const std::uint64_t* set, int words, Visit visit) {
    for (int w = 0; w < words; ++w)
        for (std::uint64_t bits = set[w]; bits != 0; bits &= bits - 1) visit(w * 64 + __builtin_ctzll(bits));
}

// The 16-bit values p[0] .. p[3] (letters or indexes) as one number, p[m] in bits 16m .. 16m+15.
inline std::uint64_t four_values(const std::uint16_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t letters;
        std::memcpy(&letters, p, sizeof letters);
        return letters;
    } else {
        return p[0] | std::uint64_t{p[1]} << 16 | std::uint64_t{p[2]} << 32 | std::uint64_t{p[3]} << 48;
    }
}

inline void exchange_places(IncrementalClimb& climb, int i, int j) {
    const std::uint8_t a = climb.alphabet[i];
    const std::uint8_t b = climb.alphabet[j];
    climb.alphabet[i] = b;
    climb.alphabet[j] = a;
    climb.place_of[a] = static_cast<std::uint8_t>(j);
    climb.place_of[b] = static_cast<std::uint8_t>(i);
}

}  // namespace purple
