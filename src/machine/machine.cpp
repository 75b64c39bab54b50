/*
 * Turns a key's start positions into running switch positions and moves them on letter by letter.
 * The decipher and encipher loops load the state once, then use it for a letter before stepping
 * it, so the first letter meets the start positions unmoved.
 */
#include "machine/machine.h"

namespace purple {

namespace {

void advance(int& position) {
    position = position + 1 > SWITCH_POSITIONS - 1 ? 0 : position + 1;
}

}  // namespace

MachineState load_machine_state(const MachineSettings& settings) {
    MachineState state;
    state.sixes_position = settings.sixes_start;
    for (int s = 0; s < TWENTIES_SWITCHES; ++s) state.twenties_position[s] = settings.twenties_start[s];
    state.fast = settings.motion.fast;
    state.medium = settings.motion.medium;
    state.slow = settings.motion.slow;
    return state;
}

// The sixes switch's position before it moves picks the one twenties switch that steps. With sixes
// at 23 and medium at 24, slow steps; at the next letter sixes is 24, so medium steps round to 0.
// In other cases fast steps.
void step_switches(MachineState& state) {
    const int sixes_before = state.sixes_position;
    bool fast_held = false;
    if (sixes_before == SWITCH_POSITIONS - 1) {
        advance(state.twenties_position[state.medium]);
        fast_held = true;
    } else if (sixes_before == SWITCH_POSITIONS - 2 && state.twenties_position[state.medium] == SWITCH_POSITIONS - 1) {
        advance(state.twenties_position[state.slow]);
        fast_held = true;
    }
    advance(state.sixes_position);
    if (!fast_held) advance(state.twenties_position[state.fast]);
}

LetterSets<std::uint8_t> split_alphabet(const std::uint8_t* alphabet) {
    LetterSets<std::uint8_t> letters;
    for (int i = 0; i < SIXES_LETTERS; ++i) letters.sixes[i] = alphabet[i];
    for (int i = 0; i < TWENTIES_LETTERS; ++i) letters.twenties[i] = alphabet[SIXES_LETTERS + i];
    return letters;
}

void decipher_text(const MachineSettings& settings, const std::uint8_t* alphabet, const std::uint8_t* cipher, int n,
                   std::uint8_t* plain) {
    decipher_text(settings, split_alphabet(alphabet), cipher, n, plain);
}

}  // namespace purple
