#include "solve/twenties/restarts.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/fixed_sequence.h"
#include "engine/incremental_climb.h"
#include "engine/thread_pool.h"
#include "solve/work/progress.h"
#include "solve/key/motions.h"
#include "solve/key/key_text.h"
#include "solve/twenties/twenties_units.h"
#include "solve/work/stop.h"
#include "solve/work/unit_bytes.h"

namespace purple {

namespace {

constexpr int COMBINATIONS_PER_SWEEP = SWITCH_POSITIONS * SWITCH_POSITIONS;  // switches 2 and 3

// The letter orders depend only on the round, motion and start positions, not on which
// thread climbs them.
void shuffle_twenties(std::uint8_t* alphabet, std::uint64_t seed) {
    auto mixed = [](std::uint64_t value) { return next_fixed_value(value); };
    std::uint64_t value = mixed(seed);
    for (int k = TWENTIES_LETTERS - 1; k > 0; --k) {
        value = mixed(value);
        const int pick = static_cast<int>(value % static_cast<std::uint64_t>(k + 1));
        std::swap(alphabet[SIXES_LETTERS + k], alphabet[SIXES_LETTERS + pick]);
    }
}

// The seed of a chain's rotations, from its combination's seed.
std::uint64_t chain_seed_of(std::uint64_t seed) {
    std::uint64_t state = seed ^ 0x5bd1e995;
    return next_fixed_value(state);
}

// The best of one sweep; among equal scores the earliest combination, so that the result does
// not depend on how the combinations were shared out.
struct SweepBest {
    FullKey key;
    int combination = -1;
};

bool better(const SweepBest& a, const SweepBest& b) {
    if (b.combination < 0) return a.combination >= 0;
    return a.key.score > b.key.score || (a.key.score == b.key.score && a.combination < b.combination);
}

std::unique_ptr<SwitchRows> filled_switch_rows() {
    auto rows = std::make_unique<SwitchRows>();
    compute_switch_rows(*rows);
    return rows;
}

// What the units of a search share once read: the ciphertext, the statistics and the sixes
// letters, the switches' rows that every climb's step tables are looked up in (a single climb
// at 1,000 letters otherwise spends about a fifth of its time following letters through the
// switches), and the climbs of units that have ended, kept for the next.
struct RestartUnits {
    TwentiesUnits shared;
    const std::unique_ptr<SwitchRows> switch_rows = filled_switch_rows();
    std::mutex mutex;
    std::vector<std::unique_ptr<IncrementalClimb>> free_climbs;
};

std::unique_ptr<IncrementalClimb> take_climb(RestartUnits& units) {
    {
        std::lock_guard<std::mutex> lock(units.mutex);
        if (!units.free_climbs.empty()) {
            std::unique_ptr<IncrementalClimb> climb = std::move(units.free_climbs.back());
            units.free_climbs.pop_back();
            return climb;
        }
    }
    auto climb = std::make_unique<IncrementalClimb>();
    const Ciphertext& ciphertext = *units.shared.ciphertext;
    prepare_incremental_climb(*climb, ciphertext.letters, ciphertext.n, units.shared.trigrams);
    climb->switch_rows = units.switch_rows.get();
    return climb;
}

// Where single climbs give up (climb_to_top_above): below the score that half of the climbs at
// combinations drawn at random reach after their first pass, or 70 % after their second. At
// 1,000 letters this spares about half of the work of a round, for about a seventh fewer climbs
// that reach the key at its combination.
constexpr int FLOOR_CLIMBS = 256;
constexpr int FIRST_FLOOR_PERCENT = 50;
constexpr int SECOND_FLOOR_PERCENT = 70;
constexpr std::uint64_t FLOOR_SEED = 0x2f6b1d3a;

struct ClimbFloors {
    std::int32_t after[2] = {0, 0};  // 0: no climb gives up
};

ClimbFloors measure_climb_floors(RestartUnits& units, const RestartSearch& search);

// Runs a unit (SweepUnit); its result is a SweepResult's bytes, "" for an input that does not
// read.
std::string run_restart_unit(RestartUnits& units, const std::string& input, const std::atomic<bool>* stop) {
    std::size_t at = 0;
    SweepUnit unit;
    if (!take_bytes(input, at, unit) || at != input.size() || unit.round < 0 || unit.motion < 0 ||
        unit.motion >= MOTION_COUNT || unit.switch1 < 0 || unit.switch1 >= SWITCH_POSITIONS || unit.second < 0 ||
        unit.second >= SWITCH_POSITIONS || unit.passes < 0 || unit.stale < 0 || unit.whole_alphabet < 0 ||
        unit.whole_alphabet > 1)
        return "";
    ChainLimits chain;
    chain.passes = unit.passes;
    chain.stale = unit.stale;
    chain.whole_alphabet = unit.whole_alphabet == 1;
    const SixesCandidate& candidate = units.shared.candidate;
    const FullKey start = key_from_sixes_letters(candidate.sixes, candidate.position);
    std::unique_ptr<IncrementalClimb> climb = take_climb(units);
    SweepBest best;
    for (int third = 0; third < SWITCH_POSITIONS; ++third) {
        if (stop_requested(stop)) break;
        SweepBest trial;
        trial.key = start;
        trial.combination = unit.second * SWITCH_POSITIONS + third;
        MachineSettings& settings = trial.key.settings;
        settings.twenties_start[0] = unit.switch1;
        settings.twenties_start[1] = unit.second;
        settings.twenties_start[2] = third;
        settings.motion = stage_motion(unit.motion);
        const std::uint64_t seed =
            (((static_cast<std::uint64_t>(unit.round) * MOTION_COUNT + unit.motion) * SWITCH_POSITIONS + unit.switch1) *
                 COMBINATIONS_PER_SWEEP +
             trial.combination);
        shuffle_twenties(trial.key.alphabet, seed);
        set_incremental_settings(*climb, settings);
        trial.key.score = chain.passes > 0
                              ? chain_climb(*climb, trial.key.alphabet, chain_seed_of(seed), chain)
                              : climb_to_top_above(*climb, trial.key.alphabet, SIXES_LETTERS, unit.floors);
        if (better(trial, best)) best = trial;
    }
    {
        std::lock_guard<std::mutex> lock(units.mutex);
        units.free_climbs.push_back(std::move(climb));
    }
    SweepResult found;
    found.combination = best.combination;
    if (best.combination >= 0) {
        std::memcpy(found.alphabet, best.key.alphabet, ALPHABET_LETTERS);
        found.score = best.key.score;
    }
    std::string result;
    put_bytes(result, found);
    return result;
}

// A sweep (round, motion, switch-1 position, all 0-based) as the search runs them in turn.
struct SweepAt {
    int round = 0, motion = 0, switch1 = 0;
};

// The units of one sweep: a climb at each combination of switches 2 and 3, 25 combinations a
// unit, added to `inputs`.
void add_sweep_inputs(const RestartSearch& search, const ClimbFloors& floors, const SweepAt& at,
                      std::vector<std::string>& inputs) {
    for (int second = 0; second < SWITCH_POSITIONS; ++second) {
        SweepUnit unit;
        unit.round = at.round;
        unit.motion = at.motion;
        unit.switch1 = at.switch1;
        unit.second = second;
        unit.passes = search.chain.passes;
        unit.stale = search.chain.stale;
        unit.whole_alphabet = search.chain.whole_alphabet && at.round >= search.kept_sixes_rounds ? 1 : 0;
        unit.floors[0] = floors.after[0];
        unit.floors[1] = floors.after[1];
        inputs.push_back(sweep_unit_input(unit));
    }
}

// The best of one sweep from its units' results (results[first .. first + 25)).
SweepBest sweep_best(const std::vector<std::string>& results, std::size_t first, const FullKey& start,
                     const SweepAt& at) {
    SweepBest best;
    for (std::size_t k = first; k < first + SWITCH_POSITIONS && k < results.size(); ++k) {
        SweepResult read;
        if (!read_sweep_result(results[k], read) || read.combination < 0) continue;
        SweepBest found;
        found.combination = read.combination;
        std::memcpy(found.key.alphabet, read.alphabet, ALPHABET_LETTERS);
        found.key.score = read.score;
        found.key.settings = start.settings;
        found.key.settings.twenties_start[0] = at.switch1;
        found.key.settings.twenties_start[1] = found.combination / SWITCH_POSITIONS;
        found.key.settings.twenties_start[2] = found.combination % SWITCH_POSITIONS;
        found.key.settings.motion = stage_motion(at.motion);
        if (better(found, best)) best = found;
    }
    return best;
}

// Sweeps dealt as one batch where the search takes them only between batches: on one thread a
// sweep at a time; on more, the six motions' sweeps of a switch-1 position for every two
// workers, so that the ranks of an MPI job wait on a batch's end seldom.
int sweeps_per_batch(const Workers& workers) {
    const int count = worker_count(workers);
    return count == 1 ? 1 : MOTION_COUNT * std::max(1, count / 2);
}

// The sweeps dealt ahead of the one the search takes next: on one thread a sweep at a time; on
// more, enough that every worker has units while the earliest sweep's last ones end, and that
// each rank of an MPI job keeps units queued (the search takes the sweeps' results in turn and
// ends where it would have; the units dealt past its end are the only work lost).
int sweeps_ahead(const Workers& workers) {
    const int count = worker_count(workers);
    return count == 1 ? 1 : 2 + count;
}

ClimbFloors measure_climb_floors(RestartUnits& units, const RestartSearch& search) {
    ClimbFloors floors;
    if (search.chain.passes > 0 || !search.floors) return floors;
    const int first = search.switch1_from - 1;
    const FullKey start = key_from_sixes_letters(search.candidate.sixes, search.candidate.position);
    std::vector<std::int32_t> after[2] = {std::vector<std::int32_t>(FLOOR_CLIMBS),
                                          std::vector<std::int32_t>(FLOOR_CLIMBS)};
    parallel_for(FLOOR_CLIMBS, search.workers.threads, [&](int k, int) {
        std::uint64_t state = FLOOR_SEED + static_cast<std::uint64_t>(k);
        const std::uint64_t value = next_fixed_value(state);
        FullKey trial = start;
        MachineSettings& settings = trial.settings;
        settings.motion = stage_motion(static_cast<int>(value % MOTION_COUNT));
        settings.twenties_start[0] =
            first + static_cast<int>((value >> 8) % static_cast<std::uint64_t>(SWITCH_POSITIONS - first));
        settings.twenties_start[1] = static_cast<int>((value >> 16) % SWITCH_POSITIONS);
        settings.twenties_start[2] = static_cast<int>((value >> 24) % SWITCH_POSITIONS);
        shuffle_twenties(trial.alphabet, value);
        std::unique_ptr<IncrementalClimb> climb = take_climb(units);
        set_incremental_settings(*climb, settings);
        for (std::vector<std::int32_t>& scores : after)
            scores[static_cast<std::size_t>(k)] = incremental_climb_pass(*climb, trial.alphabet, SIXES_LETTERS);
        std::lock_guard<std::mutex> lock(units.mutex);
        units.free_climbs.push_back(std::move(climb));
    });
    const int percents[2] = {FIRST_FLOOR_PERCENT, SECOND_FLOOR_PERCENT};
    for (int pass = 0; pass < 2; ++pass) {
        std::sort(after[pass].begin(), after[pass].end());
        floors.after[pass] = after[pass][static_cast<std::size_t>(FLOOR_CLIMBS * percents[pass] / 100)];
    }
    return floors;
}

}  // namespace

void fit_restart_search(RestartSearch& search, int n, bool chains) {
    search.chain = chain_limits_for(n, chains);
    if (search.chain.passes > 0) search.rounds = CHAIN_ROUNDS;
}

FullKey run_restart_search(const RestartSearch& search, const Reporter& reporter) {
    const Ciphertext& ciphertext = *search.ciphertext;
    // The context read once here: the floors' climbs and the sweeps' units here share it and the
    // climbs prepared for it, as units on another process share their own reading.
    OpenUnits open;
    open.kind = UnitKind::restart_sweep;
    open.context = twenties_context(ciphertext, *search.trigrams, search.candidate, search.switch1_from);
    const auto units = std::make_shared<RestartUnits>();
    const std::atomic<bool>* stop = search.workers.stop;
    if (read_twenties_context(open.context, units->shared))
        open.run = [units, stop](const std::string& input) { return run_restart_unit(*units, input, stop); };
    const ClimbFloors floors = measure_climb_floors(*units, search);
    const FullKey start = key_from_sixes_letters(search.candidate.sixes, search.candidate.position);
    FullKey best = start;
    best.score = score_key(best, ciphertext, *search.trigrams);
    if (search.first_sweep > 0) best = search.resume_best;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    Clock::time_point last_progress = began;
    const int first = search.switch1_from - 1;
    const int sweeps_per_round = (SWITCH_POSITIONS - first) * MOTION_COUNT;
    const int sweeps = sweeps_per_round * search.rounds;
    std::vector<SweepAt> order;
    for (int round = 0; round < search.rounds; ++round)
        for (int switch1 = first; switch1 < SWITCH_POSITIONS; ++switch1)
            for (int motion = 0; motion < MOTION_COUNT; ++motion) order.push_back(SweepAt{round, motion, switch1});
    // Each sweep's 25 units are dealt together, in the sweeps' order, and a sweep is taken once
    // all its units are in; each sweep taken deals the next.
    int done = std::min(search.first_sweep, sweeps);
    const int first_dealt = done;
    int dealt = done;
    bool ended = false;
    std::vector<std::string> sweep_results;  // by unit, from the first sweep dealt
    std::vector<int> units_out;              // by sweep dealt, its units not yet in
    const auto deal_sweep = [&](std::vector<std::string>& inputs) {
        if (ended || dealt >= sweeps) return;
        add_sweep_inputs(search, floors, order[static_cast<std::size_t>(dealt)], inputs);
        ++dealt;
        sweep_results.resize(sweep_results.size() + SWITCH_POSITIONS);
        units_out.push_back(SWITCH_POSITIONS);
    };
    // Takes sweep `done` in; false when the search ends there.
    const auto take_sweep = [&] {
        const SweepAt& at = order[static_cast<std::size_t>(done)];
        const SweepBest found =
            sweep_best(sweep_results, static_cast<std::size_t>(done - first_dealt) * SWITCH_POSITIONS, start, at);
        if (found.combination >= 0 && found.key.score > best.score) best = found.key;
        if (stop_requested(search.workers.stop)) return false;  // a sweep cut short does not count as done
        ++done;
        if (search.sweep_done) search.sweep_done(done, best);
        if (search.screen && found.combination >= 0 && search.screen(found.key)) {
            best = found.key;
            return false;
        }
        if (best.score >= search.good_enough) return false;
        const Clock::time_point now = Clock::now();
        if (std::chrono::duration<double>(now - last_progress).count() >= search.progress_seconds) {
            last_progress = now;
            const double elapsed = std::chrono::duration<double>(now - began).count();
            const std::string whole = search.whole_left ? search.whole_left(static_cast<double>(done) / sweeps) : "";
            report_progress(reporter, restart_progress_lines(at.round + 1, search.rounds, done, sweeps, elapsed, best,
                                                             ciphertext, whole));
        }
        return true;
    };
    const FollowUnits follow = [&](int k, const std::string& result) {
        std::vector<std::string> inputs;
        if (ended) return inputs;
        sweep_results[static_cast<std::size_t>(k)] = result;
        --units_out[static_cast<std::size_t>(k / SWITCH_POSITIONS)];
        while (done < dealt && units_out[static_cast<std::size_t>(done - first_dealt)] == 0) {
            if (!take_sweep()) {
                ended = true;
                break;
            }
            deal_sweep(inputs);
        }
        return inputs;
    };
    if (stop_requested(search.workers.stop)) return best;
    if (search.screen) {
        // The screen deals units of its own, which a batch must not do while it runs: the
        // sweeps go a batch at a time, and the screen runs between batches.
        while (done < sweeps) {
            if (stop_requested(search.workers.stop)) return best;
            std::vector<std::string> inputs;
            const std::size_t batch_first = sweep_results.size();
            for (int k = 0; k < sweeps_per_batch(search.workers); ++k) deal_sweep(inputs);
            const std::vector<std::string> results = deal_units(search.workers, open, std::move(inputs));
            for (std::size_t k = 0; k < results.size() && batch_first + k < sweep_results.size(); ++k)
                sweep_results[batch_first + k] = results[k];
            while (done < dealt)
                if (!take_sweep()) return best;
        }
        return best;
    }
    std::vector<std::string> inputs;
    for (int k = 0; k < sweeps_ahead(search.workers); ++k) deal_sweep(inputs);
    if (!inputs.empty()) deal_units(search.workers, open, std::move(inputs), {}, follow);
    return best;
}

std::string sweep_unit_input(const SweepUnit& unit) {
    std::string input;
    put_bytes(input, unit);
    return input;
}

bool read_sweep_result(const std::string& result, SweepResult& found) {
    std::size_t at = 0;
    if (!take_bytes(result, at, found) || at != result.size()) return false;
    if (found.combination < 0) return found.combination == -1;
    std::uint8_t alphabet[ALPHABET_LETTERS];
    return found.combination < COMBINATIONS_PER_SWEEP &&
           read_alphabet(std::string(reinterpret_cast<const char*>(found.alphabet), ALPHABET_LETTERS), alphabet);
}

namespace {

RunUnit restart_runner(const std::string& context, const std::atomic<bool>* stop) {
    const auto read = [](const std::string& bytes, RestartUnits& units) { return read_twenties_context(bytes, units.shared); };
    return shared_runner<RestartUnits>(context, stop, read, run_restart_unit);
}

}  // namespace

const UnitKindEntry RESTART_UNITS = {UnitKind::restart_sweep, restart_runner};

}  // namespace purple
