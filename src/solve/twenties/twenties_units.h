// The twenties stage's unit of work: one motion's run taken on through one round of
// combinations. Its input, its result and what the units of a stage share are bytes, so that
// a unit runs the same in this process or in another.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "attacks/twenties_attack.h"
#include "solve/key/candidate.h"
#include "solve/twenties/motion_state.h"
#include "solve/work/units.h"
#include "stats/ngram.h"

namespace purple {

// What a process needs to run the units of one stage, and each motion's run, prepared at its
// first unit and kept for the next (a motion's units never run at the same time).
struct TwentiesUnits {
    std::unique_ptr<Ciphertext> ciphertext = std::make_unique<Ciphertext>();
    NgramTable trigrams;
    SixesCandidate candidate;
    int switch1_from = 1;
    std::unique_ptr<TwentiesRun> runs[MOTION_COUNT];
};

// What every unit of a stage shares, as bytes (for processes of one kind of machine), and back.
std::string twenties_context(const Ciphertext& ciphertext, const NgramTable& trigrams, const SixesCandidate& candidate,
                             int switch1_from);
bool read_twenties_context(const std::string& context, TwentiesUnits& units);

// A unit: motion `motion` (index) from `state` on to `end` combinations, through the rounds
// of `round` combinations that end on the way.
std::string twenties_unit_input(int motion, int end, int round, const MotionState& state);

// Runs a unit until `end` or until `stop` is set. The result holds a piece for each round it
// ended (and one for where it stopped, or for the motion's last combination): the motion's
// state then and the records its run wrote since the piece before, as the motion's report
// holds them. An input that does not read gives an empty result.
std::string run_twenties_unit(TwentiesUnits& units, const std::string& input, const std::atomic<bool>* stop);

// One piece of a unit's result.
struct TwentiesPiece {
    MotionState state;
    std::string records;
};

// The pieces of a unit's result, in order. False when it does not read.
bool read_twenties_unit_result(const std::string& result, int per_motion, std::vector<TwentiesPiece>& pieces);

// Twenties units in a process that did not deal them.
extern const UnitKindEntry TWENTIES_UNITS;

}  // namespace purple
