// A full key as the solver handles it, and what is derived from it: its decipherment, its
// trigram score and its text in the form purple-machine takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "attacks/intake.h"
#include "attacks/twenties_attack.h"
#include "stats/ngram.h"

namespace purple {

// Alphabet places 0-5 hold the sixes letters in contact order, 6-25 the twenties letters;
// codes 'A'..'Z'. Settings hold 0-based start positions and the motion.
struct FullKey {
    std::uint8_t alphabet[ALPHABET_LETTERS] = {};
    MachineSettings settings;
    std::int32_t score = 0;  // trigram score of the whole decipherment
};

// The key of a twenties record found with the sixes letters at `sixes_position` (1-based).
FullKey key_from_twenties_record(const TwentiesRecord& record, int sixes_position, const Motion& motion);

// The key the sixes attack stands for: its letters at the given position (1-based), the
// other letters in alphabetical order, the twenties switches at 1, 1, 1 with motion 132.
FullKey key_from_sixes_letters(const std::uint8_t sixes[SIXES_LETTERS], int sixes_position);

// The first `letters` letters (all when larger) of the decipherment, as text.
std::string decipher_key(const FullKey& key, const Ciphertext& ciphertext, int letters = MAX_CIPHER_LETTERS);

// The decipherment of any number of letters (codes 'A'..'Z').
std::string decipher_letters(const FullKey& key, const std::vector<std::uint8_t>& letters);

// The decipherment of the letters whose cipher letter is one of the key's sixes letters, which
// the sixes switch alone deciphers, with '.' for every other letter: what the sixes letters
// and their start position read without the twenties.
std::string sixes_skeleton(const FullKey& key, const std::vector<std::uint8_t>& letters);

// Trigram score of the whole decipherment, as the twenties attack scores it.
std::int32_t score_key(const FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams);

// "--sixes S --twenties T --positions s,a,b,c --motion fms": the key as purple-machine's options.
std::string key_arguments(const FullKey& key);

// The four start positions, 1-based, as "sixes,switch1,switch2,switch3".
std::string positions_text(const MachineSettings& settings);

// Motion as its three digits, e.g. "132".
std::string motion_digits(const Motion& motion);

}  // namespace purple
