// What chance gives a key's score at this length under this sample: the same climbs the
// restart search runs, at combinations of start positions that are not the key's, under the
// key's own sixes letters and position and motion. Under right sixes letters a wrong twenties
// key still deciphers every letter whose cipher letter is a sixes letter, so these are the
// highest scores a wrong key of this message reaches; under wrong sixes letters they are what
// random letters reach. The key stands clear of chance when no wrong key among all those the
// solve compared is likely to reach its score (outcome/verdict.h; figures in docs/tuning.md,
// "Verdict").
#pragma once

#include <cstdint>
#include <vector>

#include "attacks/intake.h"
#include "solve/key/key.h"
#include "solve/work/units.h"
#include "stats/ngram.h"

namespace purple {

// Wrong combinations climbed for one measurement of a message shorter than
// CHANCE_LONG_LETTERS, and for a longer one, whose right key stands far above chance and whose
// climbs take longer: about 0.3 s of one core at 150 letters and 0.4 s at 3,000, 4-8 % of
// the processor time of solves that end in 4-7 s, under 1 % of one that fails
// (docs/purple-solve.md, "The verdict").
constexpr int CHANCE_COMBINATIONS = 200;
constexpr int CHANCE_LONG_COMBINATIONS = 24;
constexpr int CHANCE_LONG_LETTERS = 600;

// The combinations measured for a message of n letters.
int chance_combinations(int n);

// The best score of one climb (a chain below 400 letters, as the restart search climbs there)
// from a random twenties order at each of `count` combinations that share no
// start position of a twenties switch with `key`, each then climbed over the whole plugboard
// as the refinement climbs; in the order drawn. The combinations and orders depend on the key
// and the letters alone.
std::vector<std::int32_t> wrong_key_scores(const FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams,
                                           const Workers& workers, int count);

// Settings drawn for wrong_settings_scores: a few hundredths of a second at 100 letters.
constexpr int CHANCE_SETTINGS = 20000;
// Every setting of the machine: sixes and three twenties start positions, and the motion.
constexpr double ALL_SETTINGS = 25.0 * 25 * 25 * 25 * 6;

// The scores of `key`'s plugboard, not climbed, at `count` settings drawn at random (the sixes
// start among all, each twenties start other than the key's, any motion): what chance gives a
// key whose plugboard is known, as a day's settings search under its plugboard weighs them.
// The settings depend on the key and the letters alone.
std::vector<std::int32_t> wrong_settings_scores(const FullKey& key, const Ciphertext& ciphertext,
                                               const NgramTable& trigrams, int count = CHANCE_SETTINGS);

// Chance measurement units: the context holds the letters, the trigram table and the key; an
// input is a combination and its seed.
extern const UnitKindEntry CHANCE_UNITS;

}  // namespace purple
