// A fixed, portable sequence of 64-bit values (splitmix64) for the solver's own searches:
// the same seed gives the same values on every platform and compiler.
#pragma once

#include <cstdint>

namespace purple {

// The value that follows `state`; advances it.
inline std::uint64_t next_fixed_value(std::uint64_t& state) {
    std::uint64_t value = (state += 0x9e3779b97f4a7c15ULL);
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

}  // namespace purple
