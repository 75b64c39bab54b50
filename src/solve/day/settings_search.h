// The settings of one message given the plugboard: every start position of the four switches
// and every motion that the known parts leave open, each decipherment scored with trigrams,
// and ruled out when it contradicts a crib.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/reporter.h"
#include "solve/work/units.h"
#include "machine/machine.h"
#include "solve/plan/traffic.h"
#include "stats/ngram.h"

namespace purple {

struct SettingsSearch {
    const std::vector<std::uint8_t>* cipher = nullptr;  // the searched letters (codes 'A'..'Z')
    const std::uint8_t* alphabet = nullptr;             // 26 codes: sixes letters at 0-5
    const TrafficMessage* known = nullptr;              // known positions, motion and cribs
    // The sixes start positions (0-based) to try when the positions are not known; null or
    // empty: all 25.
    const std::vector<int>* sixes_starts = nullptr;
    const NgramTable* trigrams = nullptr;
    // Where its units (a motion and a sixes start each) run, and the flag that ends them early.
    Workers workers;
    const Reporter* reporter = nullptr;  // progress lines, when given
    const char* label = "";              // names the message in them
    int progress_seconds = 10;
};

struct SettingsFound {
    bool found = false;  // false when every setting contradicts a crib (or the search was stopped first)
    MachineSettings settings;
    std::int32_t score = 0;
};

// The best-scoring setting; among equal scores the first in the order motion, sixes start,
// switch 1, 2, 3. The same on any number of threads or processes.
SettingsFound search_settings(const SettingsSearch& search);

// The search's units: the context holds the letters, alphabet, what is known, the trigrams,
// the motions and the sixes starts; a unit's input is its number (raw int bytes), its result
// a SettingsFound.
extern const UnitKindEntry SETTINGS_UNITS;

}  // namespace purple
