// Stepping of the switches and decipherment of a text under a trial key.
#pragma once

#include <cstdint>

#include "machine/wiring.h"

namespace purple {

constexpr int SIXES_LETTERS = 6;
constexpr int TWENTIES_LETTERS = 20;
constexpr int ALPHABET_LETTERS = 26;

// Switch indexes (0 = twenties switch 1) of the fast, medium and slow switch.
struct Motion {
    int fast = 0;
    int medium = 1;
    int slow = 2;
    bool operator==(const Motion&) const = default;
};

// Start of a trial key; every position 0-24.
struct MachineSettings {
    int sixes_start = 0;
    int twenties_start[TWENTIES_SWITCHES] = {0, 0, 0};
    Motion motion;
};

// Running positions of one decipherment.
struct MachineState {
    int sixes_position = 0;
    int twenties_position[TWENTIES_SWITCHES] = {0, 0, 0};
    int fast = 0;
    int medium = 1;
    int slow = 2;
};

// The sixes and twenties letters in contact order. Code is std::uint8_t in the
// sixes attack and std::int32_t in the twenties attack; the values are the same.
template <typename Code>
struct LetterSets {
    Code sixes[SIXES_LETTERS];
    Code twenties[TWENTIES_LETTERS];
};

MachineState load_machine_state(const MachineSettings& settings);

// Plaintext code for one cipher code at the current state, or -1 when the code
// is in neither letter set.
template <typename Code>
std::int32_t decipher_letter(const MachineState& state, const LetterSets<Code>& letters, Code cipher_code) {
    for (int i = 0; i < SIXES_LETTERS; ++i) {
        if (letters.sixes[i] == cipher_code)
            return letters.sixes[sixes_output_contact(state.sixes_position, i + 1) - 1];
    }
    for (int i = 0; i < TWENTIES_LETTERS; ++i) {
        if (letters.twenties[i] == cipher_code) {
            int c3 = twenties_output_contact(2, state.twenties_position[2], i + 1);
            int c2 = twenties_output_contact(1, state.twenties_position[1], c3);
            int c1 = twenties_output_contact(0, state.twenties_position[0], c2);
            return letters.twenties[c1 - 1];
        }
    }
    return -1;
}

// Advances the state by one letter: the sixes switch and exactly one twenties switch.
void step_switches(MachineState& state);

// Deciphers n cipher codes from the start positions into plain[0..n-1].
template <typename Code>
void decipher_text(const MachineSettings& settings, const LetterSets<Code>& letters, const Code* cipher, int n,
                   Code* plain) {
    MachineState state = load_machine_state(settings);
    for (int i = 0; i < n; ++i) {
        plain[i] = static_cast<Code>(decipher_letter(state, letters, cipher[i]));
        step_switches(state);
    }
}

// Alphabet form: letters 0-5 of the 26-letter alphabet are the sixes letters, 6-25 the twenties letters.
LetterSets<std::uint8_t> split_alphabet(const std::uint8_t* alphabet);
void decipher_text(const MachineSettings& settings, const std::uint8_t* alphabet, const std::uint8_t* cipher, int n,
                   std::uint8_t* plain);

// Cipher code whose decipherment at the current state is plain_code, or -1 if none.
template <typename Code>
std::int32_t encipher_letter(const MachineState& state, const LetterSets<Code>& letters, Code plain_code) {
    for (const Code candidate : letters.sixes)
        if (decipher_letter(state, letters, candidate) == plain_code) return candidate;
    for (const Code candidate : letters.twenties)
        if (decipher_letter(state, letters, candidate) == plain_code) return candidate;
    return -1;
}

// The inverse of decipher_text: same stepping, one letter at a time.
template <typename Code>
void encipher_text(const MachineSettings& settings, const LetterSets<Code>& letters, const Code* plain, int n,
                   Code* cipher) {
    MachineState state = load_machine_state(settings);
    for (int i = 0; i < n; ++i) {
        cipher[i] = static_cast<Code>(encipher_letter(state, letters, plain[i]));
        step_switches(state);
    }
}

}  // namespace purple
