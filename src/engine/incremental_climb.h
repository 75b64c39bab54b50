// A climb pass that gives the same scores as deciphering and scoring every trial from
// scratch, but recomputes only what an exchange of two letters changes.
//
// An exchange of the letters at places i and j (letters a and b) changes the plaintext
// only at positions whose cipher letter is a or b (their place changes) and at positions
// whose deciphered place is i or j (the letter there changes). Both kinds are kept as bit
// sets, so a trial's positions come out in text order with four ORs per 64 positions. Only
// the n-gram groups that touch those positions are re-weighted against the kept weight of
// each group; the sum stays an exact integer.
//
// The portable hot loops avoid branches on the text (a mispredicted branch costs as much as several
// groups): each trial position weighs all the groups it belongs to and masks out those
// that an earlier trial position already counted.
//
// On processors with AVX-512 (with VBMI and VBMI2) a trial instead deciphers the whole text,
// 64 positions at a time, and computes the indexes of all groups, 32 at a time; only the
// weights of its own groups are then read one by one. With AVX2 it does the same 32 and 16 at
// a time. Rejected trials leave nothing to undo.
#pragma once

#include <cstdint>

#include "engine/climb_state.h"
#include "machine/step_table.h"
#include "stats/ngram.h"

namespace purple {

// Takes the ciphertext (codes 'A'..'Z', n <= 3000) and the weight table of the given form,
// whose weights must lie in 0..65535 (the table builders give at most 1660). The weights
// are copied: a table changed afterwards needs a new prepare.
void prepare_incremental_climb(IncrementalClimb& climb, const std::uint8_t* cipher_codes, int n,
                               const NgramTable& table);

// Precomputes the step table for a new setting of the start positions (looked up in
// climb.switch_rows when set).
void set_incremental_settings(IncrementalClimb& climb, const MachineSettings& settings);

// Takes a step table made elsewhere (its first climb.n positions), e.g. of several messages
// each under its own settings.
void set_incremental_steps(IncrementalClimb& climb, const StepTable& steps);

// One sweep over the pairs (i, j), first_place <= i < j < 26, in increasing order, keeping
// strictly better exchanges. `alphabet` holds 26 letter codes (sixes letters at 0-5) and is
// changed in place. Returns the score (sum / 100) of the arrangement it leaves.
std::int32_t incremental_climb_pass(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place);

// For a search that decides for itself which exchanges to keep (annealing), one exchange at a
// time, with the same sums as deciphering and scoring each trial whole:
// load_incremental_arrangement takes `alphabet` (26 letter codes) as the current arrangement
// and returns its sum (the score times 100); try_incremental_exchange returns the sum with
// places i and j exchanged (i != j), and settle_incremental_exchange keeps or undoes that
// exchange before the next is tried; incremental_arrangement gives the current arrangement.
std::int32_t load_incremental_arrangement(IncrementalClimb& climb, const std::uint8_t* alphabet);
std::int32_t try_incremental_exchange(IncrementalClimb& climb, int i, int j);
void settle_incremental_exchange(IncrementalClimb& climb, bool keep);
void incremental_arrangement(const IncrementalClimb& climb, std::uint8_t* alphabet);

// Passes one after another until one no longer raises the score; returns the last score.
std::int32_t climb_to_top(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place);

// climb_to_top that gives up on a climb whose score after its first pass is below floors[0],
// or after its second below floors[1]: such a climb seldom ends at the key, and the passes it
// is spared are most of its cost. Returns the score where it stopped.
std::int32_t climb_to_top_above(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place,
                                const std::int32_t floors[2]);

}  // namespace purple
