// A second way to find the sixes letters: instead of deciphering every letter under a guessed
// twenties setting (which turns the twenty letters into noise), judge a guess of the six
// letters, their order and the sixes start position by the letters it alone determines. The
// positions whose cipher letter is one of the six decipher to known letters; every other
// position holds one of the twenty others, unknown. Each pair of neighbours is weighed by the
// sample's pair probability, summed over the letters an unknown position may hold.
#pragma once

#include <cstdint>
#include <vector>

#include "attacks/intake.h"
#include "attacks/sixes_attack.h"
#include "solve/key/candidate.h"
#include "stats/pair_model.h"

namespace purple {

// Log likelihood of the ciphertext's decipherment under six letters in contact order at a
// sixes start position (0-based), the other letters unknown.
double sixes_likelihood(const PairModel& model, const Ciphertext& ciphertext, const std::uint8_t sixes[SIXES_LETTERS],
                        int position);

// Climbs six letters (and their order) at every sixes start position, from the letters of the
// sixes attack's best climbs at that position and from a few fixed others, and returns the best
// `count` distinct results, best first. Deterministic.
std::vector<SixesCandidate> likely_sixes_candidates(const PairModel& model, const Ciphertext& ciphertext,
                                                    const std::vector<PositionClimbs>& attack_climbs, int count,
                                                    int threads = 0);

}  // namespace purple
