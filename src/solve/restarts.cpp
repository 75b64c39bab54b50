/*
 * Searches for the best key for one guess at the sixes by trying switch positions and motions with
 * freshly shuffled twenties. run_restart_search walks rounds, positions of switch 1 and motions.
 * Each such step is a sweep that runs one climb for every combination of switches 2 and 3, shared
 * among worker threads. Each worker has its own IncrementalClimb and its own best slot, so the
 * threads share nothing they write. Seeds come from the combination alone and ties go to the
 * lowest combination, so an uninterrupted sweep gives the same result on any number of threads.
 */
#include "solve/restarts.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/fixed_sequence.h"
#include "engine/incremental_climb.h"
#include "solve/progress.h"
#include "solve/motions.h"
#include "engine/thread_pool.h"

namespace purple {

namespace {

constexpr int COMBINATIONS_PER_SWEEP = SWITCH_POSITIONS * SWITCH_POSITIONS;  // switches 2 and 3

// The letter orders depend only on the round, motion and start positions, not on which
// thread climbs them.
void shuffle_twenties(std::uint8_t* alphabet, std::uint64_t seed) {
    // The lambda's parameter is a copy, so only the returned number is carried on as the next
    // value.
    auto mixed = [](std::uint64_t value) { return next_fixed_value(value); };
    std::uint64_t value = mixed(seed);
    // A Fisher-Yates shuffle from the top down. With k = 4 and value 13, pick is 13 % 5 = 3 and
    // those two entries change places; pick may equal k, which leaves the letter where it is. The
    // first SIXES_LETTERS entries are not touched.
    for (int k = TWENTIES_LETTERS - 1; k > 0; --k) {
        value = mixed(value);
        const int pick = static_cast<int>(value % static_cast<std::uint64_t>(k + 1));
        std::swap(alphabet[SIXES_LETTERS + k], alphabet[SIXES_LETTERS + pick]);
    }
}

// The seed of a chain's rotations, from its combination's seed.
std::uint64_t chain_seed_of(std::uint64_t seed) {
    // The exclusive-or starts the rotations from another state than the shuffle, which begins from
    // the plain seed.
    std::uint64_t state = seed ^ 0x5bd1e995;
    return next_fixed_value(state);
}

// The best of one sweep; among equal scores the earliest combination, so that the result does
// not depend on how the combinations were shared out.
struct SweepBest {
    FullKey key;
    // -1 means that no climb has been recorded yet.
    int combination = -1;
};

bool better(const SweepBest& a, const SweepBest& b) {
    // An empty b loses to any finished climb, and of two empty ones neither is better.
    if (b.combination < 0) return a.combination >= 0;
    return a.key.score > b.key.score || (a.key.score == b.key.score && a.combination < b.combination);
}

// The stop flag is optional: with a null pointer the search cannot be stopped this way.
bool stop_requested(const RestartSearch& search) {
    return search.stop && search.stop->load();
}

// One climb at each combination of switches 2 and 3, shared among the threads.
SweepBest sweep(const RestartSearch& search, const FullKey& start, int round, int motion, int switch1, int threads,
                std::vector<std::unique_ptr<IncrementalClimb>>& climbs) {
    std::vector<SweepBest> bests(static_cast<std::size_t>(threads));
    parallel_for(COMBINATIONS_PER_SWEEP, threads, [&](int c, int w) {
        // After a stop the combinations still waiting return at once, so the sweep's best covers
        // only the climbs already made.
        if (stop_requested(search)) return;
        SweepBest trial;
        trial.key = start;
        trial.combination = c;
        MachineSettings& settings = trial.key.settings;
        settings.twenties_start[0] = switch1;
        // With 25 positions, c = 57 puts switch 2 at 2 and switch 3 at 7, counted from 0.
        settings.twenties_start[1] = c / SWITCH_POSITIONS;
        settings.twenties_start[2] = c % SWITCH_POSITIONS;
        settings.motion = stage_motion(motion);
        // A mixed-radix number, different for each round, motion, switch 1 and combination. With
        // 25 positions, round 0, motion 1, switch 1 at 0 and c = 3 give 25 * 625 + 3 = 15628.
        const std::uint64_t seed =
            (((static_cast<std::uint64_t>(round) * MOTION_COUNT + motion) * SWITCH_POSITIONS + switch1) *
                 COMBINATIONS_PER_SWEEP +
             c);
        shuffle_twenties(trial.key.alphabet, seed);
        IncrementalClimb& climb = *climbs[static_cast<std::size_t>(w)];
        // The worker reuses its climb for one combination after another, so the new settings must
        // go in before chain_climb runs.
        set_incremental_settings(climb, settings);
        trial.key.score = chain_climb(climb, trial.key.alphabet, chain_seed_of(seed), search.chain);
        if (better(trial, bests[static_cast<std::size_t>(w)])) bests[static_cast<std::size_t>(w)] = trial;
    });
    SweepBest best;
    for (const SweepBest& candidate : bests)
        if (better(candidate, best)) best = candidate;
    return best;
}

}  // namespace

void fit_restart_search(RestartSearch& search, int n) {
    // The limits follow from the message length; the caller's number of rounds is replaced only
    // when they allow chain passes.
    search.chain = chain_limits_for(n);
    if (search.chain.passes > 0) search.rounds = CHAIN_ROUNDS;
}

FullKey run_restart_search(const RestartSearch& search, const Reporter& reporter) {
    const Ciphertext& ciphertext = *search.ciphertext;
    const int threads = thread_count(search.threads);
    std::vector<std::unique_ptr<IncrementalClimb>> climbs;
    for (int w = 0; w < threads; ++w) {
        climbs.push_back(std::make_unique<IncrementalClimb>());
        prepare_incremental_climb(*climbs.back(), ciphertext.letters, ciphertext.n, *search.trigrams);
    }
    const FullKey start = key_from_sixes_letters(search.candidate.sixes, search.candidate.position);
    // The unshuffled start key gets its real score here, so a stop before the first sweep still
    // returns a key whose score belongs to it.
    FullKey best = start;
    best.score = score_key(best, ciphertext, *search.trigrams);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    Clock::time_point last_progress = began;
    // switch1_from counts from 1, the loop from 0: a value of 3 leaves out positions 0 and 1.
    const int first = search.switch1_from - 1;
    const int sweeps_per_round = (SWITCH_POSITIONS - first) * MOTION_COUNT;
    const int sweeps = sweeps_per_round * search.rounds;
    int done = 0;
    for (int round = 0; round < search.rounds; ++round) {
        for (int switch1 = first; switch1 < SWITCH_POSITIONS; ++switch1) {
            for (int motion = 0; motion < MOTION_COUNT; ++motion) {
                if (stop_requested(search)) return best;
                const SweepBest found = sweep(search, start, round, motion, switch1, threads, climbs);
                // Only a strictly higher score replaces the best, so the earlier sweep wins a tie.
                if (found.combination >= 0 && found.key.score > best.score) best = found.key;
                ++done;
                if (best.score >= search.good_enough) return best;
                const Clock::time_point now = Clock::now();
                // The clock is read only between sweeps, so a long sweep delays the next report.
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

}  // namespace purple
