// What each cipher position does under one setting of the start positions: the
// permutation of alphabet places that the letter at that position goes through.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace purple {

constexpr int MAX_STEP_TABLE_LETTERS = 3000;

// Places are those of a 26-letter alphabet whose places 0-5 hold the sixes letters and
// 6-25 the twenties letters: a cipher letter at place k, deciphered at position t, gives
// the letter at place `place[t][k]`.
struct StepTable {
    std::uint8_t place[MAX_STEP_TABLE_LETTERS][ALPHABET_LETTERS];
    int n = 0;
};

// Fills the table for the first n positions (n <= MAX_STEP_TABLE_LETTERS) from the start positions.
void compute_step_table(const MachineSettings& settings, int n, StepTable& table);

// Fills positions first .. first+n-1 as a message of n letters enciphered from these start
// positions: several messages, each under its own settings, share one table that way. Leaves
// table.n as it is.
void compute_step_rows(const MachineSettings& settings, int first, int n, StepTable& table);

// The rows of a step table for every position of the switches: the sixes switch's at each of
// its positions, the three twenties switches' together at each of their 15,625 combinations
// (312 KB, filled in about 0.3 ms). A search that fills many step tables looks rows up here
// instead of following each letter through three switches, about six times as fast.
struct SwitchRows {
    std::uint8_t sixes[SWITCH_POSITIONS][SIXES_LETTERS];
    std::uint8_t twenties[SWITCH_POSITIONS * SWITCH_POSITIONS * SWITCH_POSITIONS][TWENTIES_LETTERS];
};

void compute_switch_rows(SwitchRows& rows);

// compute_step_table with the rows looked up in `rows`: the same table.
void look_up_step_table(const SwitchRows& rows, const MachineSettings& settings, int n, StepTable& table);

}  // namespace purple
