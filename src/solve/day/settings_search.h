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
#include "solve/day/traffic.h"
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
    int threads = 0;
    const std::atomic<bool>* stop = nullptr;
    const Reporter* reporter = nullptr;  // progress lines, when given
    const char* label = "";              // names the message in them
    int progress_seconds = 10;
    // Where its units (a motion and a sixes start each) run: null, on `threads` here with
    // progress lines; else as the dealer deals them.
    const UnitDealer* dealer = nullptr;
};

struct SettingsFound {
    bool found = false;  // false when every setting contradicts a crib (or the search was stopped first)
    MachineSettings settings;
    std::int32_t score = 0;
};

// True when the decipherment holds every crib: at its place, or anywhere for TEXT@?. A crib
// that does not fit in the n letters (of a message searched on its first 3000) is no test.
bool holds_cribs(const std::vector<Crib>& cribs, const std::uint8_t* plain, int n);

// The best-scoring setting; among equal scores the first in the order motion, sixes start,
// switch 1, 2, 3. The same on any number of threads.
SettingsFound search_settings(const SettingsSearch& search);

// The runner of a settings search's units in another process (unit_runners.h); an empty
// function when the context does not read.
RunUnit settings_unit_runner(const std::string& context);

extern const UnitKindEntry SETTINGS_UNITS;

}  // namespace purple
