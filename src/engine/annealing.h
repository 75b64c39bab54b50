// Simulated annealing's schedule and acceptance rule: the temperature falls geometrically from
// `hot` to `cold` over `steps` trials, and a worse trial is kept with probability
// exp(change / temperature), the chance drawn from the fixed sequence (fixed_sequence.h).
#pragma once

#include <cstdint>

namespace purple {

struct AnnealSchedule {
    double hot = 1;   // the first trial's temperature
    double cold = 1;  // the temperature the fall reaches after `steps` trials
    int steps = 0;
};

// The temperature at trial `step`: hot * (cold / hot)^(step / steps).
double anneal_temperature(const AnnealSchedule& schedule, int step);

// The factor a run that multiplies its temperature after each trial, from `hot`, multiplies by:
// (cold / hot)^(1 / steps). Its products round otherwise than anneal_temperature's powers.
double anneal_cooling(const AnnealSchedule& schedule);

// A uniform number in [0, 1) from the next value of the fixed sequence (its top 53 bits).
double anneal_chance(std::uint64_t& state);

// True when a trial worse by `change` (below 0) is kept at `temperature` for a `chance` drawn
// by anneal_chance.
bool anneal_keeps_worse(double change, double temperature, double chance);

}  // namespace purple
