// The work of one unit of each stage of the crib search (crib_search.h), as any process runs
// it: stage 1 for one motion and sixes start, one step of stage 2 for a run of the beam's
// placements, stage 3 for one key. Each reads a CribWork and stops early, with what it has,
// when the work's `stop` is set.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "attacks/intake.h"
#include "machine/machine.h"
#include "solve/crib/crib_menu.h"
#include "solve/crib/letter_model.h"
#include "solve/crib/switch_permutations.h"
#include "solve/plan/traffic.h"
#include "solve/key/key.h"
#include "stats/ngram.h"

namespace purple {

constexpr int CRIB_MENU_LIMIT = 4096;     // placements of one setting taken from the menu, at most
constexpr int CRIB_WINDOW_LETTERS = 400;  // letters around the crib that judge a placement
constexpr int EXTEND_CHUNK = 1024;        // beam entries grown by one unit of stage 2

// A crib with a known place and letters, all inside `letters` letters.
bool crib_inside(const Crib& crib, int letters);

// A placement of stages 1 and 2 under its settings, and its score by the letter-pair measure.
struct CribEntry {
    MachineSettings settings;
    MenuPlacement placement;
    double score = 0;
};

// A placement of stage 2 grown from the beam's entry `parent` by one place, and its score.
struct CribChild {
    double score = 0;
    std::uint32_t parent = 0;
    MenuPlacement placement;
};

struct SwitchRange {
    int first = 0;
    int last = SWITCH_POSITIONS - 1;
};

// The settings stage 1 goes through: the motions (stage_motion's indices), sixes starts and
// twenties starts the known parts leave open. A unit of stage 1 is one motion and sixes start.
struct MenuPlan {
    std::vector<int> motions;
    SwitchRange sixes;
    SwitchRange ranges[TWENTIES_SWITCHES];
    // When `sixes_fixed`, only placements that put these six letters (codes 'A'..'Z') on the
    // sixes places in this order, and no other letter there.
    bool sixes_fixed = false;
    std::uint8_t sixes_letters[SIXES_LETTERS] = {};
    int starts() const { return sixes.last - sixes.first + 1; }
    int units() const { return static_cast<int>(motions.size()) * starts(); }
};

// What a unit reads: the searched letters (codes 'A'..'Z'; `ciphertext` the same letters as the
// climbs take them), the crib at its place, its menu, the measure and the trigrams.
struct CribWork {
    const std::vector<std::uint8_t>* cipher = nullptr;
    const Ciphertext* ciphertext = nullptr;
    const Crib* crib = nullptr;
    const CribMenu* menu = nullptr;
    const PairMeasure* measure = nullptr;
    const NgramTable* trigrams = nullptr;
    std::size_t menu_kept = 0;  // placements a unit of stage 1 keeps
    const std::atomic<bool>* stop = nullptr;
    int window_first = 0;  // letters judged by the placement measure: window_first ..
    int window_end = 0;    // .. window_end - 1, the crib's and its neighbours (set_window)
    // The place each letter must take when the plan fixes the sixes letters: 0-5 for those, -1
    // (any twenties place) for the others; null when the plan does not.
    const std::int8_t* sixes_place = nullptr;
    // The plan leaves one start position of each switch (they are given): the complete keys'
    // climbs keep them and climb the letters alone.
    bool positions_fixed = false;
};

// Whether `plan` leaves one start position of each switch.
bool fixes_positions(const MenuPlan& plan);

// The places sixes_place holds for `plan` (all -1 when it fixes no sixes letters).
void fixed_sixes_places(const MenuPlan& plan, std::int8_t places[ALPHABET_LETTERS]);

// The measure's letters: CRIB_WINDOW_LETTERS around the crib, or all when fewer.
void set_window(CribWork& work);

// The measure of stages 1 and 2 for a placement at the settings of `steps` (the window's): each
// letter the placement deciphers in the window outside the crib counts the log of its
// probability after the letter before it (or alone when that one is unknown) against 1/26,
// added in text order.
double placement_score(const CribWork& work, const WindowSteps& steps, const MenuPlacement& placement);

// The best `count` of `entries` by score, equal scores in their order; best first, or in their
// order when `in_order`. Any run of entries keeps what the whole would: entries the whole keeps
// are among the best `count` of their run.
template <typename Scored>
void keep_best(std::vector<Scored>& entries, std::size_t count, bool in_order = false) {
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
    const auto better = [&](std::uint32_t a, std::uint32_t b) {
        return entries[a].score > entries[b].score || (entries[a].score == entries[b].score && a < b);
    };
    if (order.size() > count) {
        std::nth_element(order.begin(), order.begin() + static_cast<long>(count), order.end(), better);
        order.resize(count);
    } else if (in_order) {
        return;
    }
    if (in_order)
        std::sort(order.begin(), order.end());
    else
        std::sort(order.begin(), order.end(), better);
    std::vector<Scored> kept;
    kept.reserve(order.size());
    for (const std::uint32_t k : order) kept.push_back(entries[k]);
    entries.swap(kept);
}

// Stage 1, unit `unit` of the plan: the best `work.menu_kept` placements of its settings, best
// first; `left` counts the settings with a placement, `placements` the placements let through.
std::vector<CribEntry> menu_unit(const CribWork& work, const MenuPlan& plan, int unit, WindowSteps& steps, long& left,
                                 long& placements);

// One step of stage 2 for `count` entries of the beam from `first`: group g of the menu (g >= 0),
// or else the single letter `letter`, on every place the crib and the placement allow. Of the
// placements grown, the best `width`, in the order they were grown.
std::vector<CribChild> extend_chunk(const CribWork& work, const CribEntry* parents, std::uint32_t first, int count, int g,
                                    int letter, int width, WindowSteps& steps);

// A complete placement as a key (score 0).
FullKey key_of(const CribEntry& entry);

// Stage 3: `start` climbed over every exchange and sixes order, then refined (its start
// positions too, unless the work's are fixed); `start` itself when the climbed key's
// decipherment contradicts the crib.
FullKey climbed_key(const CribWork& work, const FullKey& start);

}  // namespace purple
