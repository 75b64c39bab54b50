// The twenties attack: for every combination of twenties start positions, hill climbs over
// the order of the twenty twenties letters with the sixes letters, position and motion known.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "attacks/intake.h"
#include "attacks/sixes_attack.h"
#include "engine/incremental_climb.h"
#include "engine/random_source.h"
#include "engine/reporter.h"
#include "machine/machine.h"
#include "stats/ngram.h"

namespace purple {

constexpr int TWENTIES_RESTARTS = 50;
constexpr int STALE_LIMIT = 16;
constexpr std::int32_t TWENTIES_SEED = -123456;

// What one climb at a combination needs: the data, the trial settings and the sixes letters.
struct TwentiesSearch {
    const NgramTable* table = nullptr;
    std::int32_t cipher[MAX_CIPHER_LETTERS];  // the ciphertext as 32-bit codes
    std::int32_t plaintext[MAX_CIPHER_LETTERS];
    MachineSettings settings;
    LetterSets<std::int32_t> letters;
};

// One sweep over the 190 pairs of twenties letters (search.letters.twenties), keeping strictly
// better exchanges; returns the final score.
std::int32_t climb_pass(TwentiesSearch& search, std::int32_t cipher_letters, int letter_count);

// The key of a record: the run's best so far once written.
struct TwentiesRecord {
    std::int32_t score = 0;
    LetterSets<std::int32_t> letters = {};
    int twenties_start[TWENTIES_SWITCHES] = {0, 0, 0};  // 0-based
};

// State of one twenties run, carried across its combinations.
struct TwentiesRun {
    const char* report_path = nullptr;
    int sixes_position = 1;  // 1-based
    Motion motion;
    Reporter reporter;  // console lines; record() after each new best, once run.best holds it
    SearchEngine engine = SearchEngine::fast;
    TwentiesRecord best;  // the last record written; its score is the run's high score
    std::string* report_text = nullptr;  // when set, records are appended here, not to report_path
    std::unique_ptr<TwentiesSearch> search;   // letters and settings; the plain engine's buffers
    std::unique_ptr<IncrementalClimb> climb;  // fast engine only
};

void prepare_twenties_run(TwentiesRun& run, const Ciphertext& ciphertext, const NgramTable& table,
                          const char* report_path, int sixes_position, const Motion& motion,
                          const Reporter& reporter, SearchEngine engine);

// Up to 50 climbs at one combination of start positions (0-based), each followed by a random
// change, ending early (without that change) when 16 climbs in a row do not beat the
// combination's best. Records and prints every new high score. Returns the number of climbs.
int run_twenties_combination(TwentiesRun& run, const char* sixes_text, std::int32_t cipher_letters,
                             RandomSource& random, const int start[TWENTIES_SWITCHES]);

// Runs the attack; sixes_text holds six validated uppercase letters, positions are 1-based
// and clamped. Returns the exit status as run_sixes_climb does.
int run_twenties_climb(const char* cipher_path, const char* report_path, const char* source_path,
                       const char* sixes_text, int sixes_position, int twenties_position, const Motion& motion,
                       const Reporter& reporter, SearchEngine engine = SearchEngine::fast);

}  // namespace purple
