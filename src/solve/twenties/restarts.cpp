#include "solve/twenties/restarts.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/fixed_sequence.h"
#include "engine/incremental_climb.h"
#include "engine/thread_pool.h"
#include "solve/work/progress.h"
#include "solve/key/motions.h"
#include "solve/key/key_text.h"
#include "solve/twenties/twenties_units.h"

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

bool stop_requested(const RestartSearch& search) {
    return search.stop && search.stop->load();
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

// A unit: one climb (a chain, when its limits allow one) at each of the 25 combinations with
// switch 2 at `second`, in one sweep (round, motion, switch-1 position); a single climb gives up
// below its floors. Its result: "SCORE COMBINATION ALPHABET" of its best, "none" when `stop`
// came first, "" for an input that does not read.
std::string run_restart_unit(RestartUnits& units, const std::string& input, const std::atomic<bool>* stop) {
    std::istringstream words(input);
    int round = 0, motion = 0, switch1 = 0, second = 0;
    ChainLimits chain;
    ClimbFloors floors;
    int whole = 0;
    if (!(words >> round >> motion >> switch1 >> second >> chain.passes >> chain.stale >> whole >> floors.after[0] >>
          floors.after[1]) ||
        round < 0 || motion < 0 || motion >= MOTION_COUNT || switch1 < 0 || switch1 >= SWITCH_POSITIONS ||
        second < 0 || second >= SWITCH_POSITIONS || chain.passes < 0 || chain.stale < 0 || whole < 0 || whole > 1)
        return "";
    chain.whole_alphabet = whole == 1;
    const SixesCandidate& candidate = units.shared.candidate;
    const FullKey start = key_from_sixes_letters(candidate.sixes, candidate.position);
    std::unique_ptr<IncrementalClimb> climb = take_climb(units);
    SweepBest best;
    for (int third = 0; third < SWITCH_POSITIONS; ++third) {
        if (stop && stop->load()) break;
        SweepBest trial;
        trial.key = start;
        trial.combination = second * SWITCH_POSITIONS + third;
        MachineSettings& settings = trial.key.settings;
        settings.twenties_start[0] = switch1;
        settings.twenties_start[1] = second;
        settings.twenties_start[2] = third;
        settings.motion = stage_motion(motion);
        const std::uint64_t seed =
            (((static_cast<std::uint64_t>(round) * MOTION_COUNT + motion) * SWITCH_POSITIONS + switch1) *
                 COMBINATIONS_PER_SWEEP +
             trial.combination);
        shuffle_twenties(trial.key.alphabet, seed);
        set_incremental_settings(*climb, settings);
        trial.key.score = chain.passes > 0
                              ? chain_climb(*climb, trial.key.alphabet, chain_seed_of(seed), chain)
                              : climb_to_top_above(*climb, trial.key.alphabet, SIXES_LETTERS, floors.after);
        if (better(trial, best)) best = trial;
    }
    {
        std::lock_guard<std::mutex> lock(units.mutex);
        units.free_climbs.push_back(std::move(climb));
    }
    if (best.combination < 0) return "none";
    return std::to_string(best.key.score) + " " + std::to_string(best.combination) + " " +
           std::string(reinterpret_cast<const char*>(best.key.alphabet), ALPHABET_LETTERS);
}

// One sweep: a climb at each combination of switches 2 and 3, 25 combinations a unit.
SweepBest sweep(const RestartSearch& search, const UnitDealer& dealer, const RunUnit& run, const std::string& context,
                const ClimbFloors& floors, const FullKey& start, int round, int motion, int switch1) {
    UnitBatch batch;
    batch.kind = static_cast<int>(UnitKind::restart_sweep);
    batch.context = context;
    for (int second = 0; second < SWITCH_POSITIONS; ++second)
        batch.inputs.push_back(std::to_string(round) + " " + std::to_string(motion) + " " + std::to_string(switch1) +
                               " " + std::to_string(second) + " " + std::to_string(search.chain.passes) + " " +
                               std::to_string(search.chain.stale) + " " + (search.chain.whole_alphabet ? "1" : "0") + " " +
                               std::to_string(floors.after[0]) + " " +
                               std::to_string(floors.after[1]));
    std::vector<std::string> results;
    dealer.deal(batch, run, results);
    SweepBest best;
    for (const std::string& result : results) {
        std::istringstream words(result);
        SweepBest found;
        long score = 0;
        std::string alphabet;
        if (!(words >> score >> found.combination >> alphabet) || found.combination < 0 ||
            found.combination >= COMBINATIONS_PER_SWEEP || !read_alphabet(alphabet, found.key.alphabet))
            continue;
        found.key.score = static_cast<std::int32_t>(score);
        found.key.settings = start.settings;
        found.key.settings.twenties_start[0] = switch1;
        found.key.settings.twenties_start[1] = found.combination / SWITCH_POSITIONS;
        found.key.settings.twenties_start[2] = found.combination % SWITCH_POSITIONS;
        found.key.settings.motion = stage_motion(motion);
        if (better(found, best)) best = found;
    }
    return best;
}

ClimbFloors measure_climb_floors(RestartUnits& units, const RestartSearch& search) {
    ClimbFloors floors;
    if (search.chain.passes > 0 || !search.floors) return floors;
    const int first = search.switch1_from - 1;
    const FullKey start = key_from_sixes_letters(search.candidate.sixes, search.candidate.position);
    std::vector<std::int32_t> after[2] = {std::vector<std::int32_t>(FLOOR_CLIMBS),
                                          std::vector<std::int32_t>(FLOOR_CLIMBS)};
    parallel_for(FLOOR_CLIMBS, search.threads, [&](int k, int) {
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
    const std::string context = twenties_context(ciphertext, *search.trigrams, search.candidate, search.switch1_from);
    RestartUnits units;
    read_twenties_context(context, units.shared);
    const RunUnit run = [&units, &search](const std::string& input) { return run_restart_unit(units, input, search.stop); };
    const UnitDealer local = local_unit_dealer(search.threads);
    const UnitDealer& dealer = search.dealer ? *search.dealer : local;
    const ClimbFloors floors = measure_climb_floors(units, search);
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
    int done = 0;
    for (int round = 0; round < search.rounds; ++round) {
        for (int switch1 = first; switch1 < SWITCH_POSITIONS; ++switch1) {
            for (int motion = 0; motion < MOTION_COUNT; ++motion) {
                if (done < search.first_sweep) {
                    ++done;
                    continue;
                }
                if (stop_requested(search)) return best;
                const SweepBest found = sweep(search, dealer, run, context, floors, start, round, motion, switch1);
                if (found.combination >= 0 && found.key.score > best.score) best = found.key;
                if (stop_requested(search)) return best;  // a sweep cut short does not count as done
                ++done;
                if (search.sweep_done) search.sweep_done(done, best);
                if (search.screen && found.combination >= 0 && search.screen(found.key)) return found.key;
                if (best.score >= search.good_enough) return best;
                const Clock::time_point now = Clock::now();
                if (std::chrono::duration<double>(now - last_progress).count() >= search.progress_seconds) {
                    last_progress = now;
                    const double elapsed = std::chrono::duration<double>(now - began).count();
                    report_progress(reporter, restart_progress_lines(round + 1, search.rounds, done, sweeps,
                                                                     elapsed, best, ciphertext));
                }
            }
        }
    }
    return best;
}


RunUnit restart_unit_runner(const std::string& context) {
    auto units = std::make_shared<RestartUnits>();
    if (!read_twenties_context(context, units->shared)) return RunUnit();
    return [units](const std::string& input) { return run_restart_unit(*units, input, nullptr); };
}

const UnitKindEntry RESTART_UNITS = {UnitKind::restart_sweep, [](const std::string& context, const std::atomic<bool>*) { return restart_unit_runner(context); }};

}  // namespace purple
