// A second search of the twenties letters and start positions for one sixes candidate, used
// when the twenties attack's records do not lead to readable text. The attack starts every
// combination from the same letters and changes only three of them between climbs, so at the
// right combination it can stay caught below the key. Here every combination gets climbs from
// letters in a fresh random order, each climb repeated until it stops improving; on a short
// message each climb then goes on as a chain (chain_climb.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "attacks/intake.h"
#include "solve/key/key.h"
#include "engine/reporter.h"
#include "solve/work/units.h"
#include "solve/key/candidate.h"
#include "solve/twenties/chain_climb.h"
#include "stats/ngram.h"

namespace purple {

struct RestartSearch {
    const Ciphertext* ciphertext = nullptr;
    const NgramTable* trigrams = nullptr;
    SixesCandidate candidate;
    int switch1_from = 1;             // first start position of twenties switch 1 (1-based)
    int rounds = 16;                  // climbs per combination and motion, at most
    ChainLimits chain;                // each climb continued as a chain (chain_climb.h); none by default
    // With chain.whole_alphabet, the rounds before this one (0-based) keep the sixes letters all
    // the same.
    int kept_sixes_rounds = 0;
    bool floors = true;               // single climbs give up below floors measured at the start
    Workers workers;                  // where its units run (threads here, or a dealer) and its stop flag
    std::int32_t good_enough = 0;     // a key scoring this ends the search
    int progress_seconds = 10;
    // Taken up after `first_sweep` sweeps whose best key was `resume_best`; 0: a new search.
    int first_sweep = 0;
    FullKey resume_best;
    // Called after every whole sweep with the sweeps done and the best key so far.
    std::function<void(int sweeps, const FullKey& best)> sweep_done;
    // When set, given the best key of every whole sweep: a key it accepts ends the search and is
    // what the search returns, whatever scored higher before.
    std::function<bool(const FullKey& key)> screen;
    // When set, what the progress lines add for the share of the sweeps done (the whole solve's time left).
    std::function<std::string(double share)> whole_left;
};

// Fits the search to a message of n letters: below CHAIN_MESSAGE_LETTERS, or at any length
// when `chains` is set, every climb goes on as a chain, in CHAIN_ROUNDS rounds (a round then
// costs about what 20 rounds of single climbs cost).
void fit_restart_search(RestartSearch& search, int n, bool chains = false);

// Runs the rounds in turn; within a round, switch-1 positions in increasing order and the six
// motions for each. Ends after the sweep (one switch-1 position, one motion) in which a key
// reaches `good_enough` or `screen` accepts one, or when `stop` is set. Reports progress every
// `progress_seconds`. Returns the best key found, with its score; deterministic for any
// number of threads.
FullKey run_restart_search(const RestartSearch& search, const Reporter& reporter);

// A unit of a sweep: a climb (a chain, when `chain` allows one) at each of the 25 combinations
// with switch 2 at `second`, in sweep (round, motion, switch-1 position), all 0-based; a single
// climb gives up below `floors` (0: never). Its input is these bytes.
struct SweepUnit {
    std::int32_t round = 0, motion = 0, switch1 = 0, second = 0;
    std::int32_t passes = 0, stale = 0;  // ChainLimits
    std::int32_t whole_alphabet = 0;     // 0 or 1
    std::int32_t floors[2] = {0, 0};
};
std::string sweep_unit_input(const SweepUnit& unit);

// A unit's result: its best key (the alphabet and score) and that key's combination of
// switches 2 and 3 (second * 25 + third), -1 when the search was stopped first. False for a
// result that does not read (the unit's input did not).
struct SweepResult {
    std::uint8_t alphabet[ALPHABET_LETTERS] = {};
    std::int32_t score = 0;
    std::int32_t combination = -1;
};
bool read_sweep_result(const std::string& result, SweepResult& found);

// The sweeps' units: the context is twenties_context's.
extern const UnitKindEntry RESTART_UNITS;

}  // namespace purple
