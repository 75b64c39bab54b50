#include "engine/annealing.h"

#include <cmath>

#include "engine/fixed_sequence.h"

namespace purple {

double anneal_temperature(const AnnealSchedule& schedule, int step) {
    return schedule.hot * std::pow(schedule.cold / schedule.hot, static_cast<double>(step) / schedule.steps);
}

double anneal_cooling(const AnnealSchedule& schedule) {
    return std::pow(schedule.cold / schedule.hot, 1.0 / schedule.steps);
}

double anneal_chance(std::uint64_t& state) {
    return static_cast<double>(next_fixed_value(state) >> 11) * 0x1.0p-53;
}

bool anneal_keeps_worse(double change, double temperature, double chance) {
    const double exponent = change / temperature;
    // Below -37 the power is under 2^-53, the least chance above 0: only a chance of 0 can
    // fall under it, so the power is taken for that chance alone (the same answer, sooner).
    if (exponent < -37 && chance > 0) return false;
    return chance < std::exp(exponent);
}

}  // namespace purple
