/*
 * Builds full keys from what the attacks found, deciphers and scores with them, and writes them as
 * text. Positions are 0-based inside a key: the builders take 1 off the sixes position they are
 * given, and positions_text adds 1 to all four again. Both decipher functions rest on
 * decipher_text; score_key and sixes_skeleton work on their output.
 */
#include "solve/key/key.h"

#include <vector>

#include "attacks/sixes_attack.h"

namespace purple {

FullKey key_from_twenties_record(const TwentiesRecord& record, int sixes_position, const Motion& motion) {
    FullKey key;
    for (int i = 0; i < SIXES_LETTERS; ++i) key.alphabet[i] = static_cast<std::uint8_t>(record.letters.sixes[i]);
    for (int i = 0; i < TWENTIES_LETTERS; ++i)
        key.alphabet[SIXES_LETTERS + i] = static_cast<std::uint8_t>(record.letters.twenties[i]);
    // Only the sixes position is 1-based here: position 1 becomes 0, while the record's twenties
    // starts are copied unchanged.
    key.settings.sixes_start = sixes_position - 1;
    for (int s = 0; s < TWENTIES_SWITCHES; ++s) key.settings.twenties_start[s] = record.twenties_start[s];
    key.settings.motion = motion;
    key.score = record.score;
    return key;
}

// Needs six different letters 'A' to 'Z': they index `is_sixes`, and only then do exactly twenty
// others remain for places 6 to 25. The score stays 0 until the caller sets it.
FullKey key_from_sixes_letters(const std::uint8_t sixes[SIXES_LETTERS], int sixes_position) {
    FullKey key;
    bool is_sixes[ALPHABET_LETTERS] = {};
    for (int i = 0; i < SIXES_LETTERS; ++i) {
        key.alphabet[i] = sixes[i];
        is_sixes[sixes[i] - 'A'] = true;
    }
    int filled = SIXES_LETTERS;
    for (int letter = 0; letter < ALPHABET_LETTERS; ++letter)
        if (!is_sixes[letter]) key.alphabet[filled++] = static_cast<std::uint8_t>('A' + letter);
    key.settings = sixes_attack_settings(sixes_position - 1);
    return key;
}

std::string decipher_key(const FullKey& key, const Ciphertext& ciphertext, int letters) {
    const int n = letters < ciphertext.n ? letters : ciphertext.n;
    std::string text(static_cast<std::size_t>(n), ' ');
    decipher_text(key.settings, key.alphabet, ciphertext.letters, n, reinterpret_cast<std::uint8_t*>(text.data()));
    return text;
}

std::string decipher_letters(const FullKey& key, const std::vector<std::uint8_t>& letters) {
    std::string text(letters.size(), ' ');
    decipher_text(key.settings, key.alphabet, letters.data(), static_cast<int>(letters.size()),
                  reinterpret_cast<std::uint8_t*>(text.data()));
    return text;
}

// Deciphers everything first and then masks by the cipher letter, not the plain one, so place t of
// the text still belongs to letter t.
std::string sixes_skeleton(const FullKey& key, const std::vector<std::uint8_t>& letters) {
    std::string text = decipher_letters(key, letters);
    bool sixes[256] = {};
    for (int k = 0; k < SIXES_LETTERS; ++k) sixes[key.alphabet[k]] = true;
    for (std::size_t t = 0; t < letters.size(); ++t)
        if (!sixes[letters[t]]) text[t] = '.';
    return text;
}

// Returns the score without storing it: callers set `key.score` themselves.
std::int32_t score_key(const FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams) {
    const std::string text = decipher_key(key, ciphertext);
    std::vector<std::int32_t> codes(text.begin(), text.end());
    return score_trigrams(codes.data(), static_cast<std::int32_t>(codes.size()), trigrams);
}

// A motion holds switch numbers from 0: fast 0, medium 2, slow 1 gives "132".
std::string motion_digits(const Motion& motion) {
    return {static_cast<char>('1' + motion.fast), static_cast<char>('1' + motion.medium),
            static_cast<char>('1' + motion.slow)};
}

// Starts of 0, 4, 9 and 14 give "1,5,10,15".
std::string positions_text(const MachineSettings& settings) {
    return std::to_string(settings.sixes_start + 1) + "," + std::to_string(settings.twenties_start[0] + 1) + "," +
           std::to_string(settings.twenties_start[1] + 1) + "," + std::to_string(settings.twenties_start[2] + 1);
}

// The alphabet has no closing null, so both parts are cut by length: the first six places, then
// the other twenty.
std::string key_arguments(const FullKey& key) {
    const char* alphabet = reinterpret_cast<const char*>(key.alphabet);
    const MachineSettings& settings = key.settings;
    return "--sixes " + std::string(alphabet, SIXES_LETTERS) + " --twenties " +
           std::string(alphabet + SIXES_LETTERS, TWENTIES_LETTERS) + " --positions " + positions_text(settings) +
           " --motion " + motion_digits(settings.motion);
}

}  // namespace purple
