// Refinement of a whole key found by the attacks: hill climbing over every exchange of two
// letters (within the sixes set, within the twenties set and across them, which mends a
// sixes set that holds one wrong letter) and over the start position of each switch.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "engine/incremental_climb.h"
#include "solve/key/key.h"
#include "solve/work/units.h"
#include "stats/ngram.h"

namespace purple {

// Tries all 720 orders of the sixes letters (places 0-5 of `alphabet`, codes 'A'..'Z') under
// the climb's step table and leaves the best when it scores strictly above the given order:
// the first best in std::next_permutation's order from the sorted letters. Returns the score
// of the order left.
std::int32_t order_sixes_letters(const IncrementalClimb& climb, std::uint8_t* alphabet);

// Climbs all 26 places of `alphabet` (codes 'A'..'Z') under the climb's step table: exchanges
// of two letters and every order of the sixes letters, kept while strictly better, until
// neither helps. Returns the score.
std::int32_t climb_whole_alphabet(IncrementalClimb& climb, std::uint8_t* alphabet);

// Improves `key` in place under trigram scoring of the whole decipherment, keeping only
// strictly better keys, until neither an exchange nor another start position of a single
// switch helps. Sets key.score. Gives up early, with the best key so far, when `stop` is set.
void refine_key(FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams,
                const std::atomic<bool>* stop = nullptr);

// The same refinement with each round's climbs (one a setting it weighs) dealt as units on
// `workers`: the same key for any number of threads or ranks. Looks at the stop between rounds.
void refine_key(FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams, const Workers& workers);

// refine_key for several keys side by side, each key a unit of work.
void refine_keys(std::vector<FullKey>& keys, const Ciphertext& ciphertext, const NgramTable& trigrams,
                 const Workers& workers);

// Improves `key` further where refine_key stops: a key found at settings next to its own (a
// sixes start one step off with its letters in another order, two twenties starts one step
// off each) can read most of the plaintext, and no move of one switch mends it. At every
// setting within one step of the key's on each of the four switches (NEARBY_SETTINGS less
// the key's own) the key's letters are climbed as refine_key climbs them; the best, when it
// scores strictly higher, is refined with refine_key and taken, and the search goes on from
// it. Returns true when the key changed.
constexpr int NEARBY_SETTINGS = 81;
bool refine_nearby_settings(FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams,
                            const std::atomic<bool>* stop = nullptr);
// The same with the climbs at the nearby settings, and the refinement, dealt as units on `workers`.
bool refine_nearby_settings(FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams,
                            const Workers& workers);

// The letters searched and the trigram table as a unit context begins with them (the
// refinement's units and the chance measurement's), and read back from `at` on; false when
// they do not read.
std::string letters_and_trigrams(const Ciphertext& ciphertext, const NgramTable& trigrams);
bool take_letters_and_trigrams(const std::string& context, std::size_t& at, Ciphertext& ciphertext,
                               NgramTable& trigrams);

// Climbs at given settings (refine_key's and the nearby settings' trials): the context holds the
// letters and the trigram table, an input a key whose letters are climbed at its settings.
extern const UnitKindEntry SETTING_CLIMB_UNITS;

// Refinement units: the context holds the letters and the trigram table, an input a key.
extern const UnitKindEntry REFINE_UNITS;

}  // namespace purple
