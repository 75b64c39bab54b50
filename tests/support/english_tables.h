// The statistics of the bundled English sample, built once for every test that needs them.
#pragma once

#include <string>
#include <vector>

#include "attacks/sixes_attack.h"

#include "stats/ngram.h"
#include "stats/pair_model.h"
#include "stats/source_text.h"

namespace purple {

struct EnglishTables {
    std::string path;  // examples/sample_english.txt
    SourceText source;  // its first MAX_SOURCE_LETTERS letters
    NgramTable bigrams;
    NgramTable trigrams;
    PairModel pairs;
    double score_per_group = 0;  // the real-text yardstick of the trigrams
};

const EnglishTables& english_tables();

// The sample's letters as text.
std::string english_letters();

// The sixes attack's climbs at every position of `ciphertext` (as purple-climb runs them, on
// two threads), with the English bigrams; its report goes to a scratch folder.
std::vector<PositionClimbs> sixes_attack_climbs(const Ciphertext& ciphertext);

}  // namespace purple
