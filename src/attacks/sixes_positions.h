// The sixes positions climbed side by side on the machine's cores, reported in order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "attacks/intake.h"
#include "engine/random_source.h"
#include "attacks/sixes_attack.h"
#include "stats/ngram.h"

namespace purple {

// Climbs positions first..last (0-based) with the fast engine. `random` is the source as the
// first position would find it; every position spends exactly 240 draws, so each one starts
// from a known point of the sequence. Each position's lines and records are written as soon
// as every earlier position is done, exactly as a sequential run writes them. `random` ends
// as a sequential run would leave it. When `all_climbs` is given, it receives the climbs of
// every position in position order.
void climb_sixes_positions_parallel(const Ciphertext& ciphertext, const NgramTable& table, int first, int last,
                                    RandomSource& random, const char* report_path, std::int32_t& high_score,
                                    std::FILE* console, int threads = 0,
                                    std::vector<PositionClimbs>* all_climbs = nullptr);

}  // namespace purple
