// The record the incremental climb works on: the ciphertext as position sets, the weights,
// the step table by place and the current arrangement with everything derived from it.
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

// How a trial is deciphered and weighed: position by position (portable), or the whole text
// in vector registers of 256 bits (AVX2) or 512 bits (AVX-512 with VBMI and VBMI2).
enum class TrialPath : std::uint8_t { portable, avx2, avx512 };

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
    // The widest path the processor has, set by prepare; the tests set each path the processor
    // can run and compare them.
    TrialPath trial_path = TrialPath::portable;

    // When set, step tables are looked up there (the same tables, faster); the caller keeps it.
    const SwitchRows* switch_rows = nullptr;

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
    // An exchange tried and not yet kept or undone (try_incremental_exchange).
    int pending_i = 0, pending_j = 0, pending_count = 0;
    std::int32_t pending_sum = 0;
};

}  // namespace purple
