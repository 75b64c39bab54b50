// The four switch wiring tables, deciphering direction.
#pragma once

#include <cstdint>

namespace purple {

constexpr int SWITCH_POSITIONS = 25;
constexpr int SIXES_CONTACTS = 6;
constexpr int TWENTIES_CONTACTS = 20;
constexpr int TWENTIES_SWITCHES = 3;

// Row = switch position 0-24, column = input contact - 1, entry = output contact (1-based).
extern const std::int32_t SIXES_WIRING[SWITCH_POSITIONS][SIXES_CONTACTS];
// Indexed by switch index (0 = switch 1), then position, then input contact - 1.
extern const std::int32_t TWENTIES_WIRING[TWENTIES_SWITCHES][SWITCH_POSITIONS][TWENTIES_CONTACTS];

// Output contact for an input contact (both 1-based) at a 0-based position. No range checks.
inline int sixes_output_contact(int position, int input_contact) {
    return SIXES_WIRING[position][input_contact - 1];
}

inline int twenties_output_contact(int switch_index, int position, int input_contact) {
    return TWENTIES_WIRING[switch_index][position][input_contact - 1];
}

}  // namespace purple
