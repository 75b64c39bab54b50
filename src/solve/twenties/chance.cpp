/*
 * Collects the scores that wrong keys get on the same letters as a given key.
 * wrong_settings_scores keeps the key's alphabet and scores it under random settings in this
 * thread. wrong_key_scores deals units to workers, and each unit climbs from a shuffled alphabet
 * at random twenties starts. The random draws begin from a seed made of the key and the
 * ciphertext, so equal input gives equal draws. Units travel as bytes: one context shared by all,
 * and a ChanceUnit for each.
 */
#include "solve/twenties/chance.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "engine/fixed_sequence.h"
#include "engine/incremental_climb.h"
#include "solve/key/motions.h"
#include "solve/twenties/chain_climb.h"
#include "solve/twenties/refine.h"
#include "solve/work/unit_bytes.h"

namespace purple {

namespace {

constexpr std::uint64_t CHANCE_SEED = 0x6a09e667f3bcc909ULL;

// One wrong combination: the twenties start positions (0-based) and the seed of its letter
// order and chain.
struct ChanceUnit {
    std::int32_t twenties_start[TWENTIES_SWITCHES] = {0, 0, 0};
    // Units are copied as raw bytes. Three 4-byte starts end at byte 12, and this field fills the
    // gap up to 16, where the 8-byte seed is aligned. Without it, bytes of no fixed value would
    // enter the input.
    std::int32_t unused = 0;  // no padding bytes
    std::uint64_t seed = 0;
};

struct ChanceUnits {
    std::unique_ptr<Ciphertext> ciphertext = std::make_unique<Ciphertext>();
    NgramTable trigrams;
    FullKey key;
};

// The order written here, letters and trigrams and then the key, is the order read_chance_context
// takes them in. Change both together.
std::string chance_context(const FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams) {
    std::string context = letters_and_trigrams(ciphertext, trigrams);
    put_bytes(context, key);
    return context;
}

bool read_chance_context(const std::string& context, ChanceUnits& units) {
    std::size_t at = 0;
    // Bytes left over make the context unreadable too, not only missing ones.
    return take_letters_and_trigrams(context, at, *units.ciphertext, units.trigrams) &&
           take_bytes(context, at, units.key) && at == context.size();
}

// A unit's result is the best score as 4 bytes; "" for an input that does not read.
std::string run_chance_unit(const ChanceUnits& units, const std::string& input, const std::atomic<bool>*) {
    std::size_t at = 0;
    ChanceUnit unit;
    if (!take_bytes(input, at, unit) || at != input.size()) return std::string();
    // The units object is const and serves one unit after another, so each works on its own copy.
    // The sixes start and the motion stay those of the key.
    FullKey key = units.key;
    for (int s = 0; s < TWENTIES_SWITCHES; ++s) {
        if (unit.twenties_start[s] < 0 || unit.twenties_start[s] >= SWITCH_POSITIONS) return std::string();
        key.settings.twenties_start[s] = unit.twenties_start[s];
    }
    const Ciphertext& ciphertext = *units.ciphertext;
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, ciphertext.letters, ciphertext.n, units.trigrams);
    set_incremental_settings(*climb, key.settings);
    std::uint64_t state = unit.seed;
    // Only the twenties letters are shuffled, and the sixes letters keep their places. The shuffle
    // advances state, so the chain's seed below is a later draw from the same sequence.
    shuffle_letters(key.alphabet + SIXES_LETTERS, TWENTIES_LETTERS, state);
    chain_climb(*climb, key.alphabet, next_fixed_value(state), chain_limits_for(ciphertext.n));
    // The unit reports the score of this last climb. The one chain_climb returns is not used.
    const std::int32_t score = climb_whole_alphabet(*climb, key.alphabet);
    std::string result;
    put_bytes(result, score);
    return result;
}

RunUnit chance_runner(const std::string& context, const std::atomic<bool>* stop) {
    return shared_runner<ChanceUnits>(context, stop, read_chance_context, run_chance_unit);
}

// A seed that depends on the key's letters and settings and on the letters searched.
std::uint64_t key_seed(const FullKey& key, const Ciphertext& ciphertext) {
    std::uint64_t state = CHANCE_SEED;
    std::uint64_t mixed = 0;
    // Multiplying by 31 before adding makes the order of the letters count, not just which letters
    // there are.
    for (int k = 0; k < ALPHABET_LETTERS; ++k) mixed = next_fixed_value(state) ^ (mixed * 31 + key.alphabet[k]);
    mixed ^= static_cast<std::uint64_t>(key.settings.sixes_start) << 8;
    // The starts go to bits 16, 24 and 32, above the sixes start at bit 8, so positions below 256
    // do not overlap.
    for (int s = 0; s < TWENTIES_SWITCHES; ++s) mixed ^= static_cast<std::uint64_t>(key.settings.twenties_start[s]) << (16 + 8 * s);
    for (int t = 0; t < ciphertext.n; ++t) mixed = (mixed ^ ciphertext.letters[t]) * 0x100000001b3ULL;
    return mixed;
}

}  // namespace

const UnitKindEntry CHANCE_UNITS = {UnitKind::chance_scores, chance_runner};

std::vector<std::int32_t> wrong_settings_scores(const FullKey& key, const Ciphertext& ciphertext,
                                               const NgramTable& trigrams, int count) {
    // The xor starts a different sequence from that of wrong_key_scores, which uses key_seed as it
    // is.
    std::uint64_t state = key_seed(key, ciphertext) ^ CHANCE_SEED;
    std::vector<std::int32_t> scores;
    FullKey wrong = key;
    while (static_cast<int>(scores.size()) < count) {
        MachineSettings& settings = wrong.settings;
        settings.sixes_start = static_cast<int>(next_fixed_value(state) % SWITCH_POSITIONS);
        bool shares = false;
        for (int s = 0; s < TWENTIES_SWITCHES; ++s) {
            settings.twenties_start[s] = static_cast<int>(next_fixed_value(state) % SWITCH_POSITIONS);
            shares = shares || settings.twenties_start[s] == key.settings.twenties_start[s];
        }
        settings.motion = stage_motion(static_cast<int>(next_fixed_value(state) % MOTION_COUNT));
        // A draw that shares a twenties start with the key, switch for switch, is thrown away:
        // against 3, 7, 12 the draw 5, 7, 1 is dropped for its 7. The sixes start and the motion
        // may coincide.
        if (!shares) scores.push_back(score_key(wrong, ciphertext, trigrams));
    }
    return scores;
}

int chance_combinations(int n) {
    // A message of exactly CHANCE_LONG_LETTERS already gets the count for long ones.
    return n < CHANCE_LONG_LETTERS ? CHANCE_COMBINATIONS : CHANCE_LONG_COMBINATIONS;
}

std::vector<std::int32_t> wrong_key_scores(const FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams,
                                           const Workers& workers, int count) {
    std::uint64_t state = key_seed(key, ciphertext);
    std::vector<std::string> inputs;
    while (static_cast<int>(inputs.size()) < count) {
        ChanceUnit unit;
        bool shares = false;
        for (int s = 0; s < TWENTIES_SWITCHES; ++s) {
            unit.twenties_start[s] = static_cast<std::int32_t>(next_fixed_value(state) % SWITCH_POSITIONS);
            shares = shares || unit.twenties_start[s] == key.settings.twenties_start[s];
        }
        // Drawn before the test below, so a rejected attempt uses up as many values as an accepted
        // one.
        unit.seed = next_fixed_value(state);
        if (shares) continue;
        inputs.emplace_back();
        put_bytes(inputs.back(), unit);
    }
    const std::vector<std::string> results =
        deal_units(workers, CHANCE_UNITS, chance_context(key, ciphertext, trigrams), std::move(inputs));
    std::vector<std::int32_t> scores;
    for (const std::string& result : results) {
        std::size_t at = 0;
        std::int32_t score = 0;
        // A result that holds no score is left out, so the list can be shorter than count.
        if (take_bytes(result, at, score)) scores.push_back(score);
    }
    return scores;
}

}  // namespace purple
