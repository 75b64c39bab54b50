// The key of a message from a crib at a known place, with nothing else known: every setting
// of the switches that the crib's menu lets through, with the letters it places, then the
// rest of the alphabet letter group by letter group, keeping the best placements by how the
// letters placed so far read, and the best complete keys climbed as whole keys.
//
// 1. Menu: for every setting left open (every motion, sixes start and twenties starts the
//    known parts allow, switch 1 from `switch1_from`), the placements of the menu's strong
//    groups that agree with the crib (crib_menu.h). Each is judged by the letters it
//    deciphers outside the crib (among the CRIB_WINDOW_LETTERS around it, crib_stages.h):
//    a letter counts the log of its probability after the letter before it (or alone when
//    that one is unknown) against 1/26 (letter_model.h); the best CRIB_BEAM are kept.
// 2. Extension: the menu's other groups, then each letter the crib lacks (most frequent in
//    the ciphertext first), are placed in turn on every place the crib allows; after each,
//    the best CRIB_BEAM placements by the same measure are kept.
// 3. Keys: the complete alphabets are scored with trigrams over the whole text; the best
//    CRIB_CLIMBS are climbed over every exchange and sixes order, then refined as whole keys
//    (their start positions kept when the known parts give them; the best alone first: when
//    it scores `good_enough`, the others are not climbed); a climbed key whose decipherment
//    contradicts the crib is left as it was before the climb.
// 4. When no key reaches `good_enough`, stages 2 and 3 run again keeping CRIB_WIDE_BEAM
//    placements: a short crib places few letters, and the measure then ranks the key's
//    placement lower.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reporter.h"
#include "solve/work/units.h"
#include "solve/key/key.h"
#include "solve/plan/traffic.h"
#include "stats/ngram.h"
#include "stats/source_text.h"

namespace purple {

constexpr int CRIB_BEAM = 20000;          // placements kept after the menu and after each extension
constexpr int CRIB_WIDE_BEAM = 100000;    // ... in the second pass, when no key of the first reaches the bar
constexpr int CRIB_CLIMBS = 4;            // complete keys climbed as whole keys

struct CribSearch {
    const std::vector<std::uint8_t>* cipher = nullptr;  // the searched letters (codes 'A'..'Z')
    Crib crib;                                          // at a known place, inside the letters
    const TrafficMessage* known = nullptr;              // known positions and motion, when given
    int switch1_from = 0;                               // 0-based first start of twenties switch 1
    int sixes_start = -1;  // 0-based: the one sixes start searched when positions are not known; -1: all
    // When given, six letters (codes 'A'..'Z', contact order) the key's sixes places must hold.
    const std::uint8_t* sixes_letters = nullptr;
    const SourceText* source = nullptr;                 // for the letter-pair measure
    const NgramTable* trigrams = nullptr;
    const Reporter* reporter = nullptr;  // a line per stage, when given, and progress lines
    int progress_seconds = 10;
    std::int32_t good_enough = INT32_MAX;  // a climbed key scoring this ends the climbs
    int beam = CRIB_BEAM;
    int wide_beam = CRIB_WIDE_BEAM;
    int climbs = CRIB_CLIMBS;
    Workers workers;  // where its units run (threads here, or a dealer) and its stop flag
};

struct CribOutcome {
    long settings = 0;          // settings tried
    long settings_left = 0;     // settings with at least one placement
    long placements = 0;        // placements the menu let through
    int menu_letters = 0;       // letters the menu's strong groups place
    std::vector<FullKey> keys;  // best first, each holding the crib; score = trigram score
};

// False for a crib the search cannot use: unknown place, or not inside the cipher letters.
bool crib_search_applies(const Crib& crib, int letters);

// Runs the search. The same on any number of threads and through any dealer; stops early,
// with what it has, when `stop` is set.
CribOutcome search_crib(const CribSearch& search);

// The search's units: the context holds the letters, the crib, stage 1's settings, the letter
// model, the beams and the trigram table; an input is one unit of any stage.
extern const UnitKindEntry CRIB_UNITS;

}  // namespace purple
