// The sixes attack: hill climbs over the 26-letter alphabet at each sixes start position.
#pragma once

#include <cstdint>
#include <vector>

#include "attacks/intake.h"
#include "engine/random_source.h"
#include "engine/reporter.h"
#include "machine/machine.h"
#include "stats/ngram.h"

namespace purple {

constexpr int SIXES_RETRIES = 80;
constexpr std::int32_t SIXES_SEED = -1;
constexpr int LAST_SIXES_POSITION = 25;
constexpr int SIXES_DRAWS_PER_POSITION = 3 * SIXES_RETRIES;

// Which implementation of the climb runs. Both give the same bytes; `plain` deciphers
// and scores every trial from scratch and is the reference for the other.
enum class SearchEngine { plain, fast };

// What one climb at a sixes position needs: the data and the current trial settings.
struct SixesSearch {
    const Ciphertext* ciphertext = nullptr;
    const NgramTable* table = nullptr;
    MachineSettings settings;  // twenties switches 0, 0, 0 with motion 132; sixes start varies
    std::uint8_t plaintext[MAX_CIPHER_LETTERS];
};

// The 80 climbs at one sixes position, in climb order: each climb's score and the six
// sixes letters it left. Climbs do not depend on the run's high score, so positions can
// be climbed apart and reported in order afterwards.
struct PositionClimbs {
    std::int32_t score[SIXES_RETRIES];
    std::uint8_t sixes[SIXES_RETRIES][SIXES_LETTERS];
};

// The fixed twenties setting of the sixes attack: switch 1 fast, 3 medium, 2 slow.
MachineSettings sixes_attack_settings(int sixes_start);

// One sweep over all pairs of the alphabet, keeping strictly better exchanges; returns the final score.
std::int32_t climb_pass(SixesSearch& search, std::uint8_t* alphabet, std::int32_t cipher_letters, int letter_count);

// Climbs at one sixes position (0-based) from the alphabet A-Z, spending 240 draws of `random`.
void climb_sixes_position(const Ciphertext& ciphertext, const NgramTable& table, int sixes_start,
                          RandomSource& random, SearchEngine engine, PositionClimbs& climbs);

// Prints and records every climb of a position that beats the high score, in climb order.
void report_position_climbs(const char* report_path, int sixes_start, const PositionClimbs& climbs,
                            std::int32_t& high_score, const Reporter& reporter);

// Climbs positions first..last (0-based) with the fast engine, side by side on `threads` threads
// (0: one per core). `random` is the source as the first position would find it; every position
// spends exactly 240 draws, so each one starts from a known point of the sequence. Each
// position's lines and records are written as soon as every earlier position is done, exactly
// as a sequential run writes them. `random` ends as a sequential run would leave it. When
// `all_climbs` is given, it receives the climbs of every position in position order.
void climb_sixes_positions(const Ciphertext& ciphertext, const NgramTable& table, int first, int last,
                           RandomSource& random, const char* report_path, std::int32_t& high_score,
                           const Reporter& reporter, int threads = 0,
                           std::vector<PositionClimbs>* all_climbs = nullptr);

// Runs the attack over sixes positions first..last (1-based). Returns the exit status:
// 1 when the statistics cannot be built, otherwise 0 (also when a file cannot be opened).
int run_sixes_climb(const char* cipher_path, const char* report_path, const char* source_path, int first_position,
                    int last_position, const Reporter& reporter, SearchEngine engine = SearchEngine::fast);

}  // namespace purple
