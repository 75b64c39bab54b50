// The plugboard shared by a day's messages, found from all of them together: one climb over
// the alphabet whose step table holds every message under its own settings, so that each
// message adds its letters to the evidence.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reporter.h"
#include "solve/work/units.h"
#include "machine/machine.h"
#include "stats/ngram.h"
#include "stats/quadgram_log_model.h"

namespace purple {

constexpr int PLUGBOARD_BATCH = 8;
// With `evidence`, the annealing runs a climb takes before their tops may end it: on 120
// letters, a top next to the key's was met three times within the first few dozen runs on
// 2 days of 20, before any run reached the key (docs/tuning.md, "Tops judged by letter
// quadruples").
constexpr int PLUGBOARD_EVIDENCE_RUNS = 256;

// A message and the settings it is read under.
struct PlugboardPiece {
    const std::vector<std::uint8_t>* cipher = nullptr;  // codes 'A'..'Z'
    MachineSettings settings;
};

struct PlugboardClimb {
    std::vector<PlugboardPiece> pieces;  // taken in turn until 3000 letters are reached
    const NgramTable* trigrams = nullptr;
    // The weights the climbs and annealing runs follow, when not `trigrams` (null): starts are
    // compared by them, and every score the climb gives is still under `trigrams`.
    const NgramTable* search_weights = nullptr;
    // With search_weights: the starts' tops are compared by their plaintexts' sums under this
    // model (quadgram_log_sum), not by the weights the runs followed.
    const QuadgramLogModel* judge = nullptr;
    int restarts = 0;  // annealing runs from random alphabets besides the climb from the given one, at most
    // The climbs run in batches of PLUGBOARD_BATCH starts; a batch whose best reaches this ends them.
    std::int32_t good_enough = INT32_MAX;
    // For texts too short for a verdict, where wrong alphabets reach good_enough too: reaching it
    // ends the climb only once PLUGBOARD_EVIDENCE_RUNS annealing runs or more have ended and
    // the best stands clear of their tops (plugboard_clear); else the runs go on to `restarts`.
    bool evidence = false;
    std::uint64_t seed = 0;
    const Reporter* reporter = nullptr;  // a progress line after a batch, every progress_seconds
    int progress_seconds = 10;
    // Each annealing trial deciphered and scored whole: the reference the incremental trials
    // are checked against (the same alphabets, slower).
    bool whole_trials = false;
    // Each start is a unit of work (PLUGBOARD_UNITS), run by `workers` (the same alphabets
    // wherever they run).
    Workers workers;
};

// Climbs the whole alphabet (codes 'A'..'Z', sixes letters at 0-5) from `alphabet`, and from
// each of up to `restarts` random ones after an annealing run, and leaves the best in
// `alphabet`: the highest `judged` (PlugboardTop), among equal the earliest start. Returns its
// trigram score over the pieces. The same on any number of threads.
std::int32_t climb_plugboard(const PlugboardClimb& climb, std::uint8_t* alphabet);

// What one start of a climb left: its letters, their score, their score under the weights the
// climb followed (the same without search_weights) and the score the tops are compared by
// (under the judge, else the search score).
struct PlugboardTop {
    std::uint8_t letters[ALPHABET_LETTERS] = {};
    std::int32_t score = -1;
    std::int32_t search_score = -1;
    std::int32_t judged = INT32_MIN;  // a log sum under the judge: below 0
};

// True when the best of the starts' tops (the earliest of the highest `judged`) stands clear
// of the tops with other letters by its score: reached by PLUGBOARD_CLEAR_MEETINGS starts or
// more for each PLUGBOARD_MEETING_RUNS started (or fewer) that gave a top, and
// PLUGBOARD_CLEAR_SHARE of the median of the other tops or more; or at their chance_bar
// (verdict.h) or above, `tops.size()` of them compared. Annealing runs from random starts meet
// on the right alphabet often once the text can tell it, and on a wrong one seldom, then mostly
// not far above the other tops. On 80 letters, within 1,024 runs wrong tops were met twice at
// 1.22-1.24 times the median, and every climb that three meetings ended well before its last
// runs ended on the key; over 4,096 runs, with three meetings enough, wrong tops were met three
// times on 2 days of 20 after 1,000 to 1,900 runs (docs/tuning.md, "The plugboard from a
// message with its settings known").
constexpr int PLUGBOARD_CLEAR_MEETINGS = 3;
constexpr int PLUGBOARD_MEETING_RUNS = 1024;
constexpr double PLUGBOARD_CLEAR_SHARE = 1.2;
bool plugboard_clear(const std::vector<PlugboardTop>& tops);

// One start of a climb, for any process (unit_table.cpp).
extern const UnitKindEntry PLUGBOARD_UNITS;

}  // namespace purple
