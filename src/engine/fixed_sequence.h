// A fixed, portable sequence of 64-bit values (splitmix64) for the solver's own searches:
// the same seed gives the same values on every platform and compiler.
#pragma once

#include <cstdint>
#include <utility>

namespace purple {

// The value that follows `state`; advances it.
inline std::uint64_t next_fixed_value(std::uint64_t& state) {
    std::uint64_t value = (state += 0x9e3779b97f4a7c15ULL);
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

// The `count` letters in an order drawn from `state` (Fisher-Yates, from the last place down).
inline void shuffle_letters(std::uint8_t* letters, int count, std::uint64_t& state) {
    for (int k = count - 1; k > 0; --k) {
        const int pick = static_cast<int>(next_fixed_value(state) % static_cast<std::uint64_t>(k + 1));
        std::swap(letters[k], letters[pick]);
    }
}

}  // namespace purple
