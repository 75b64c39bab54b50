/*
 * Tabulates, for each message position, where the switches send every alphabet place. Rows come
 * either from following each contact through the wiring or from copying precomputed rows; both
 * ways walk the same machine state and step it after a row is filled. compute_switch_rows must
 * have filled the rows before look_up_step_table reads them.
 */
#include "machine/step_table.h"

#include <cstring>

namespace purple {

namespace {

// Where the letters at places 0-5 go with the sixes switch at `position`.
void sixes_places(int position, std::uint8_t* place) {
    for (int k = 0; k < SIXES_LETTERS; ++k)
        place[k] = static_cast<std::uint8_t>(sixes_output_contact(position, k + 1) - 1);
}

// Where the letters at places 6-25 go (place[0] for place 6) with the twenties switches at
// p0, p1 and p2.
void twenties_places(int p0, int p1, int p2, std::uint8_t* place) {
    for (int k = 0; k < TWENTIES_LETTERS; ++k) {
        // Deciphering passes switch 3, then 2, then 1, each output contact being the next input.
        // The order must match decipher_letter.
        const int c3 = twenties_output_contact(2, p2, k + 1);
        const int c2 = twenties_output_contact(1, p1, c3);
        const int c1 = twenties_output_contact(0, p0, c2);
        // Contacts are 1-based, so c1 of 1 to 20 becomes place 6 to 25.
        place[k] = static_cast<std::uint8_t>(SIXES_LETTERS + c1 - 1);
    }
}

}  // namespace

void compute_step_table(const MachineSettings& settings, int n, StepTable& table) {
    table.n = n;
    compute_step_rows(settings, 0, n, table);
}

void compute_step_rows(const MachineSettings& settings, int first, int n, StepTable& table) {
    // The state begins at the settings' own start whatever `first` is, so that row is the
    // message's first letter. first + n must not exceed MAX_STEP_TABLE_LETTERS.
    MachineState state = load_machine_state(settings);
    for (int t = first; t < first + n; ++t) {
        sixes_places(state.sixes_position, table.place[t]);
        twenties_places(state.twenties_position[0], state.twenties_position[1], state.twenties_position[2],
                        table.place[t] + SIXES_LETTERS);
        step_switches(state);
    }
}

void compute_switch_rows(SwitchRows& rows) {
    for (int position = 0; position < SWITCH_POSITIONS; ++position) sixes_places(position, rows.sixes[position]);
    for (int p0 = 0; p0 < SWITCH_POSITIONS; ++p0)
        for (int p1 = 0; p1 < SWITCH_POSITIONS; ++p1)
            for (int p2 = 0; p2 < SWITCH_POSITIONS; ++p2)
                twenties_places(p0, p1, p2, rows.twenties[(p0 * SWITCH_POSITIONS + p1) * SWITCH_POSITIONS + p2]);
}

void look_up_step_table(const SwitchRows& rows, const MachineSettings& settings, int n, StepTable& table) {
    table.n = n;
    MachineState state = load_machine_state(settings);
    for (int t = 0; t < n; ++t) {
        std::memcpy(table.place[t], rows.sixes[state.sixes_position], SIXES_LETTERS);
        // Same index order as in compute_switch_rows: positions 1, 2, 3 give (1 * 25 + 2) * 25 + 3
        // = 678.
        const int combination =
            (state.twenties_position[0] * SWITCH_POSITIONS + state.twenties_position[1]) * SWITCH_POSITIONS +
            state.twenties_position[2];
        std::memcpy(table.place[t] + SIXES_LETTERS, rows.twenties[combination], TWENTIES_LETTERS);
        step_switches(state);
    }
}

}  // namespace purple
