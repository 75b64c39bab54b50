// Whether a message's sixes letters stand clear of every other guess, for a solve that found
// no key: the sixes letters and position alone then give its skeleton, the plaintext letters
// whose cipher letters are sixes letters. Measured on 199 messages of 150-300 letters (English,
// romanized Japanese, German): of those whose best guess stood this clear, every one had its
// position and at least five of its six letters right (docs/tuning.md, "Sixes letters clear").
#pragma once

#include <cstdint>
#include <vector>

#include "solve/key/candidate.h"
#include "solve/work/units.h"
#include "stats/source_text.h"

namespace purple {

struct SixesEvidence {
    bool clear = false;      // the best guess stands POOLED_CLEAR_MARGIN above the next
    SixesCandidate best;     // the best guess: its letters in contact order and position
    double margin = 0;       // its log likelihood above the next guess's
};

// The pooled sixes search of a day run on the one message (`letters`, its first 3,000 read),
// its searches as many as the sixes stage's wide search makes, under the letter models of
// `model_source`. The same wherever its units run.
SixesEvidence sixes_evidence(const SourceText& model_source, const std::vector<std::uint8_t>& letters,
                             const Workers& workers);

}  // namespace purple
