#include "machine/step_table.h"

namespace purple {

void compute_step_table(const MachineSettings& settings, int n, StepTable& table) {
    table.n = n;
    compute_step_rows(settings, 0, n, table);
}

void compute_step_rows(const MachineSettings& settings, int first, int n, StepTable& table) {
    MachineState state = load_machine_state(settings);
    for (int t = first; t < first + n; ++t) {
        std::uint8_t* place = table.place[t];
        for (int k = 0; k < SIXES_LETTERS; ++k)
            place[k] = static_cast<std::uint8_t>(sixes_output_contact(state.sixes_position, k + 1) - 1);
        for (int k = 0; k < TWENTIES_LETTERS; ++k) {
            const int c3 = twenties_output_contact(2, state.twenties_position[2], k + 1);
            const int c2 = twenties_output_contact(1, state.twenties_position[1], c3);
            const int c1 = twenties_output_contact(0, state.twenties_position[0], c2);
            place[SIXES_LETTERS + k] = static_cast<std::uint8_t>(SIXES_LETTERS + c1 - 1);
        }
        step_switches(state);
    }
}

}  // namespace purple
