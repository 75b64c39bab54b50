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
// weights of its own groups are then read one by one. Rejected trials leave nothing to undo.
#pragma once

#include <cstdint>

#include "machine/step_table.h"
#include "stats/ngram.h"

namespace purple {

constexpr int POSITION_WORDS = (MAX_STEP_TABLE_LETTERS + 63) / 64;
constexpr int POSITION_ROOM = 64 * POSITION_WORDS;  // positions in whole words
// Room before position 0 of the plaintext and of the group weights (a trial position reads
// the groups starting up to two places before it), and after the plaintext (it is read four
// letters at a time). What lies there is read but never counted.
constexpr int GROUP_LEAD = 2;
constexpr int PLAIN_TAIL = 4;
constexpr int CURRENT_PLACES = 26;  // the row of IncrementalClimb::step_rows kept for the arrangement

struct IncrementalClimb {
    // Set once per ciphertext (prepare_incremental_climb).
    const NgramTable* table = nullptr;
    int group_length = 2;  // 2: bigram weights, 3: trigram weights
    int n = 0;
    int words = 0;  // 64-bit words of a position set
    std::uint8_t cipher[MAX_STEP_TABLE_LETTERS];  // letter numbers 0-25
    std::uint64_t cipher_positions[ALPHABET_LETTERS][POSITION_WORDS];  // positions by cipher letter
    // The table's weights in 16 bits: the trigram table (35 KB) then stays in the L1 cache.
    std::uint16_t weights[TRIGRAM_ENTRIES];
    // Set by prepare when the processor has AVX-512 (with VBMI and VBMI2); cleared, the pass
    // takes the portable path (the tests run both).
    bool vector_trials = false;

    // Set once per setting of the start positions.
    StepTable steps;
    // The step table by place: row k holds the deciphered place of a letter at place k for
    // every position, so that a trial reads two rows instead of a line of every position's.
    // Row CURRENT_PLACES holds the deciphered places under the current arrangement. Places
    // past the text are 0.
    std::uint8_t step_rows[ALPHABET_LETTERS + 1][POSITION_ROOM];

    // The current arrangement and everything derived from it.
    std::uint8_t alphabet[ALPHABET_LETTERS];  // letter numbers by place
    std::uint8_t place_of[ALPHABET_LETTERS];  // place by letter number
    std::uint64_t out_positions[ALPHABET_LETTERS][POSITION_WORDS];  // positions by deciphered place
    // Letter numbers of position t at GROUP_LEAD + t, 16 bits each so that four of them
    // read as one number give a group's index with one multiplication. The vector path
    // writes whole words, past the text too.
    std::uint16_t plain[GROUP_LEAD + POSITION_ROOM + PLAIN_TAIL];
    std::uint16_t weight[GROUP_LEAD + MAX_STEP_TABLE_LETTERS];  // weight of group k (positions k ..) at GROUP_LEAD + k
    std::int32_t sum = 0;  // sum of the weights of groups 0 .. n-3

    // Scratch of one trial: its positions as a set (the word past the last is 0) and in text
    // order, and on the vector path the indexes of its groups (room for a vector store past them).
    std::uint64_t trial_set[POSITION_WORDS + 1];
    std::uint16_t trial_positions[MAX_STEP_TABLE_LETTERS];
    std::uint16_t trial_groups[POSITION_ROOM + 32];
};

// Takes the ciphertext (codes 'A'..'Z', n <= 3000) and the weight table of the given form,
// whose weights must lie in 0..65535 (the table builders give at most 1660). The weights
// are copied: a table changed afterwards needs a new prepare.
void prepare_incremental_climb(IncrementalClimb& climb, const std::uint8_t* cipher_codes, int n,
                               const NgramTable& table);

// Precomputes the step table for a new setting of the start positions.
void set_incremental_settings(IncrementalClimb& climb, const MachineSettings& settings);

// One sweep over the pairs (i, j), first_place <= i < j < 26, in increasing order, keeping
// strictly better exchanges. `alphabet` holds 26 letter codes (sixes letters at 0-5) and is
// changed in place. Returns the score (sum / 100) of the arrangement it leaves.
std::int32_t incremental_climb_pass(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place);

// Passes one after another until one no longer raises the score; returns the last score.
std::int32_t climb_to_top(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place);

}  // namespace purple
