/*
 * Writes a key and its score as four words separated by spaces, and reads them back with a check
 * on each.
 */
#include "solve/key/key_text.h"

#include <cstdint>
#include <sstream>

namespace purple {

std::string full_key_text(const FullKey& key) {
    return std::string(reinterpret_cast<const char*>(key.alphabet), ALPHABET_LETTERS) + " " + positions_text(key.settings) +
           " " + motion_digits(key.settings.motion) + " " + std::to_string(key.score);
}

bool read_full_key(std::istream& words, FullKey& key) {
    std::string alphabet, positions, motion, error;
    long score = 0;
    if (!(words >> alphabet >> positions >> motion >> score) || score < INT32_MIN || score > INT32_MAX) return false;
    // Runs left to right and stops at the first failure, so `key` may be partly overwritten when
    // the result is false.
    return read_alphabet(alphabet, key.alphabet) && parse_positions(positions, key.settings, error) &&
           parse_motion(motion, key.settings.motion, error) && (key.score = static_cast<std::int32_t>(score), true);
}

}  // namespace purple
