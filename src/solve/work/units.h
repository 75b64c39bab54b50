// A stage's units of work, written once: the stage puts what every unit needs into a context
// and each unit's input into bytes (unit_bytes.h), and deals them; the same runner reads the
// context here and on any other process, so a unit gives the same bytes wherever it runs.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/unit_dealer.h"

namespace purple {

// The solver's kinds of unit (the number a batch carries to another process).
enum class UnitKind : int {
    twenties_round = 1,
    restart_sweep = 2,
    settings_search = 3,
    plugboard_start = 4,
    pooled_sixes = 5,
    refine_key = 6,
    crib_search = 7,
    chance_scores = 8,
    setting_climbs = 9,
};

// The runner of a kind's units once their context is read: an empty function when the context
// does not read. `stop` (null on other processes) ends a unit early with what it has.
using MakeRunner = RunUnit (*)(const std::string& context, const std::atomic<bool>* stop);

struct UnitKindEntry {
    UnitKind kind;
    MakeRunner runner;
};

// A kind's runner whose units share a `Units` read once from the context by read(context, units)
// (false: the context does not read, an empty runner); each unit is run(units, input, stop).
template <typename Units, typename Read, typename Run>
RunUnit shared_runner(const std::string& context, const std::atomic<bool>* stop, Read read, Run run) {
    auto units = std::make_shared<Units>();
    if (!read(context, *units)) return RunUnit();
    return [units, stop, run](const std::string& input) { return run(*units, input, stop); };
}

// Where a stage's units run: `dealer`, or when it is null on `threads` threads of this process
// (0: one per core).
struct Workers {
    const UnitDealer* dealer = nullptr;
    int threads = 0;
    const std::atomic<bool>* stop = nullptr;
};

// How many units `workers` run at once (1 when a dealer does not say).
int worker_count(const Workers& workers);

// Progress of a batch: `tick(done)` every `seconds` while units remain (none when empty).
struct UnitTicks {
    std::function<void(int done)> tick;
    double seconds = 10;
};

// A context opened once for the batches of a stage that deals several with it: the runner here
// is made once and keeps what it prepares from one batch to the next, as another process does.
struct OpenUnits {
    UnitKind kind = UnitKind::twenties_round;
    std::string context;
    RunUnit run;  // empty when the context does not read
};

OpenUnits open_units(const UnitKindEntry& kind, std::string context, const std::atomic<bool>* stop);

// Work dealt as the work before it ends: called on the dealing thread with each unit's result
// as it comes in (k: its place among the units so far, in no fixed order); the inputs it
// returns join the batch. It must not deal units itself (a dealer takes one batch at a time).
using FollowUnits = std::function<std::vector<std::string>(int k, const std::string& result)>;

// Runs every input as a unit and returns the results in the inputs' order (then those of the
// units `follow` added, in the order it gave them); an empty vector when the context does not
// read (a fault of the stage's own bytes).
std::vector<std::string> deal_units(const Workers& workers, const OpenUnits& units, std::vector<std::string> inputs,
                                    const UnitTicks& ticks = {}, const FollowUnits& follow = {});

// The same for a single batch.
std::vector<std::string> deal_units(const Workers& workers, const UnitKindEntry& kind, std::string context,
                                    std::vector<std::string> inputs, const UnitTicks& ticks = {});

}  // namespace purple
