// The sixes letters of several messages enciphered under one plugboard, each message with its
// own sixes start position: every message adds its letters to the evidence for the six letters
// and their order. A guess is weighed by the triple likelihood of each message at its best
// start position, summed over the messages.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reporter.h"
#include "solve/work/units.h"

#include "machine/machine.h"
#include "solve/sixes/sixes_triples.h"
#include "stats/source_text.h"

namespace purple {

constexpr double POSITION_DOUBT = 6;  // in units of the log likelihood

struct PooledSixes {
    std::uint8_t sixes[SIXES_LETTERS] = {};  // contact order
    std::vector<int> positions;               // each message's best sixes start position, 1-based
    // Each message's positions within POSITION_DOUBT of its best, best first: a message whose
    // six letters are rare leaves its position in doubt even when the letters are clear.
    std::vector<std::vector<int>> close_positions;
    double likelihood = 0;
};

// The summed likelihood of six letters over the messages (codes 'A'..'Z'), with each message's
// best start position in `positions` when given.
double pooled_sixes_likelihood(const TripleModel& model, const std::vector<const std::vector<std::uint8_t>*>& messages,
                               const std::uint8_t sixes[SIXES_LETTERS], std::vector<int>* positions = nullptr);

using SixLetters = std::array<std::uint8_t, SIXES_LETTERS>;

// The six letters (codes 'A'..'Z') at `sixes` as a seed.
SixLetters six_letters_of(const std::uint8_t* sixes);

// Climbs six letters and their order (exchanges within the six, replacements by other letters)
// from each of `seeds` and from `random_starts` fixed random guesses, and returns the best
// `count` results with distinct letter sets, best first. The same on any number of threads;
// another `attempt` draws other random guesses. Once `stop` is set the searches not yet done
// are left out (the result may be empty). Each climb and annealing run is a unit of work
// (POOLED_UNITS) run by `workers` (the same results wherever they run).
std::vector<PooledSixes> climb_pooled_sixes(const TripleModel& model,
                                            const std::vector<const std::vector<std::uint8_t>*>& messages,
                                            const std::vector<SixLetters>& seeds, int random_starts, int count,
                                            const Workers& workers = {}, int attempt = 0);

constexpr int POOLED_SEEDS_PER_MESSAGE = 10;  // each message's own best guesses climbed again over all
constexpr std::size_t POOLED_MAX_SEEDS = 60;   // ... from the first messages, at most
constexpr int POOLED_RANDOM_STARTS = 64;
constexpr int POOLED_MAX_LETTERS = 3000;       // the letters pooled, at most (whole messages first)
// Best letters this far (in log likelihood) above the next are clear. How this and the
// number of searches were chosen: docs/tuning.md, "Pooled sixes search".
constexpr double POOLED_CLEAR_MARGIN = 8;
constexpr int POOLED_ATTEMPTS = 32;  // searches, at most, while the best letters are not clear

// True when the first of `found` stands POOLED_CLEAR_MARGIN above the second.
bool pooled_sixes_clear(const std::vector<PooledSixes>& found);

struct PooledSearch {
    int count = 3;  // guesses wanted
    int also = 0;   // further results returned after them (the searches do not start from these)
    Workers workers;  // where its units run (threads here, or a dealer) and its stop flag
    int searches = POOLED_ATTEMPTS;      // at most, while the best are not clear
    const Reporter* reporter = nullptr;  // a progress line after a search, every progress_seconds
    int progress_seconds = 10;
};

// The best `search.count` results of climb_pooled_sixes from `seeds` and while the best are not
// clear, further searches from other random guesses and the best so far (`search.searches` in
// all, at most); then the next `search.also`, which leave the first ones as they would be alone.
std::vector<PooledSixes> search_pooled_sixes(const TripleModel& triples,
                                             const std::vector<const std::vector<std::uint8_t>*>& messages,
                                             const std::vector<SixLetters>& seeds, const PooledSearch& search);

// The best `search.count` guesses for the messages (codes 'A'..'Z', at most 3000 letters each)
// from the sample's statistics: each message's own likeliest six letters (sixes_likelihood.h,
// sixes_triples.h) and fixed random guesses, climbed over all the messages by
// search_pooled_sixes. Stops as climb_pooled_sixes does.
std::vector<PooledSixes> pooled_sixes_candidates(const SourceText& source,
                                                 const std::vector<const std::vector<std::uint8_t>*>& messages,
                                                 const PooledSearch& search);

// A climb or annealing run from one guess, for any process (unit_table.cpp).
extern const UnitKindEntry POOLED_UNITS;

}  // namespace purple
