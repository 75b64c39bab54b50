// The step table laid out by place: row k of `rows` gets the deciphered place of a letter at
// place k for each of the first n positions (rows[k][t] = steps.place[t][k]).
#pragma once

#include <cstdint>

#include "engine/climb_state.h"
#include "machine/step_table.h"

namespace purple {

// Sixteen positions at a time with byte shuffles where the processor has them (SSE2), the
// same bytes as transpose_step_table_plain.
void transpose_step_table(const StepTable& steps, int n, std::uint8_t (*rows)[POSITION_ROOM]);

// One byte at a time: the reference.
void transpose_step_table_plain(const StepTable& steps, int n, std::uint8_t (*rows)[POSITION_ROOM]);

}  // namespace purple
