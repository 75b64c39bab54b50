// Shared by the fuzz targets of purple-machine's key: the checks every accepted key passes,
// and the key written back as text.
#pragma once

#include <cstdint>
#include <string>

#include "app/machine_key.h"
#include "fuzz_check.h"

// A key parse_key could have given: 26 different letters A-Z, positions 0-24, and a motion
// that names each switch once.
inline void check_key(const purple::MachineKey& key) {
    bool seen[26] = {};
    auto check_letter = [&seen](std::uint8_t letter) {
        FUZZ_REQUIRE(letter >= 'A' && letter <= 'Z');
        FUZZ_REQUIRE(!seen[letter - 'A']);
        seen[letter - 'A'] = true;
    };
    for (const std::uint8_t letter : key.letters.sixes) check_letter(letter);
    for (const std::uint8_t letter : key.letters.twenties) check_letter(letter);
    const purple::MachineSettings& settings = key.settings;
    FUZZ_REQUIRE(settings.sixes_start >= 0 && settings.sixes_start < purple::SWITCH_POSITIONS);
    for (const int start : settings.twenties_start) FUZZ_REQUIRE(start >= 0 && start < purple::SWITCH_POSITIONS);
    const int roles[] = {settings.motion.fast, settings.motion.medium, settings.motion.slow};
    for (const int role : roles) FUZZ_REQUIRE(role >= 0 && role <= 2);
    FUZZ_REQUIRE(roles[0] != roles[1] && roles[0] != roles[2] && roles[1] != roles[2]);
}

// The key as purple-machine's options write it: uppercase letters, positions 1-25.
inline purple::KeyText key_text_of(const purple::MachineKey& key) {
    purple::KeyText text;
    text.sixes.assign(key.letters.sixes, key.letters.sixes + purple::SIXES_LETTERS);
    text.twenties.assign(key.letters.twenties, key.letters.twenties + purple::TWENTIES_LETTERS);
    text.positions = std::to_string(key.settings.sixes_start + 1);
    for (const int start : key.settings.twenties_start) text.positions += "," + std::to_string(start + 1);
    const purple::Motion& motion = key.settings.motion;
    for (const int role : {motion.fast, motion.medium, motion.slow}) text.motion += static_cast<char>('1' + role);
    return text;
}

inline bool same_key(const purple::MachineKey& a, const purple::MachineKey& b) {
    const purple::KeyText x = key_text_of(a);
    const purple::KeyText y = key_text_of(b);
    return x.sixes == y.sixes && x.twenties == y.twenties && x.positions == y.positions && x.motion == y.motion;
}
