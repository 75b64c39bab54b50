#include "solve/twenties/refine.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/incremental_climb.h"
#include "solve/work/stop.h"
#include "solve/work/unit_bytes.h"

namespace purple {

namespace {

// Trigram score (sum / 100) of the decipherment under the climb's settings, as the climb scores it.
std::int32_t score_arrangement(const IncrementalClimb& climb, const std::uint8_t* letter_of_place, std::uint8_t* plain) {
    std::uint8_t place_of[ALPHABET_LETTERS];
    for (int place = 0; place < ALPHABET_LETTERS; ++place) place_of[letter_of_place[place]] = static_cast<std::uint8_t>(place);
    for (int t = 0; t < climb.n; ++t) plain[t] = letter_of_place[climb.steps.place[t][place_of[climb.cipher[t]]]];
    const std::int32_t* weights = climb.table->weights.data();
    std::int32_t sum = 0;
    for (int k = 0; k + 2 < climb.n; ++k) sum += weights[676 * plain[k] + 26 * plain[k + 1] + plain[k + 2]];
    return sum / 100;
}

// Tries all 720 orders of the sixes letters (places 0-5) and keeps the best if it is strictly
// better. Exchanges of two letters cannot always reach it: the sixes order found at a wrong
// sixes position may be several exchanges away from the right one, each of them worse.
std::int32_t order_sixes_letters(const IncrementalClimb& climb, std::uint8_t* alphabet) {
    std::uint8_t letters[ALPHABET_LETTERS];
    for (int place = 0; place < ALPHABET_LETTERS; ++place) letters[place] = static_cast<std::uint8_t>(alphabet[place] - 'A');
    auto plain = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(climb.n > 0 ? climb.n : 1));
    std::int32_t best = score_arrangement(climb, letters, plain.get());
    std::uint8_t best_order[SIXES_LETTERS];
    std::memcpy(best_order, letters, SIXES_LETTERS);
    std::sort(letters, letters + SIXES_LETTERS);
    do {
        const std::int32_t score = score_arrangement(climb, letters, plain.get());
        if (score > best) {
            best = score;
            std::memcpy(best_order, letters, SIXES_LETTERS);
        }
    } while (std::next_permutation(letters, letters + SIXES_LETTERS));
    for (int place = 0; place < SIXES_LETTERS; ++place) alphabet[place] = static_cast<std::uint8_t>('A' + best_order[place]);
    return best;
}

// The best key the climbs find for one setting, starting from `alphabet`.
FullKey best_key_for_setting(IncrementalClimb& climb, const MachineSettings& settings, const std::uint8_t* alphabet) {
    FullKey key;
    key.settings = settings;
    std::memcpy(key.alphabet, alphabet, ALPHABET_LETTERS);
    set_incremental_settings(climb, settings);
    key.score = climb_whole_alphabet(climb, key.alphabet);
    return key;
}

}  // namespace

std::int32_t climb_whole_alphabet(IncrementalClimb& climb, std::uint8_t* alphabet) {
    order_sixes_letters(climb, alphabet);
    for (;;) {
        const std::int32_t score = climb_to_top(climb, alphabet, 0);
        if (order_sixes_letters(climb, alphabet) <= score) return score;
    }
}

namespace {

int& switch_start(MachineSettings& settings, int which) {
    return which == 0 ? settings.sixes_start : settings.twenties_start[which - 1];
}

}  // namespace

void refine_key(FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams,
                const std::atomic<bool>* stop) {
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, ciphertext.letters, ciphertext.n, trigrams);
    // Climbing under a wrong start position can spoil letters that were right; every other
    // setting is therefore also climbed from the letters as found.
    std::uint8_t found[ALPHABET_LETTERS];
    std::memcpy(found, key.alphabet, ALPHABET_LETTERS);
    FullKey best = best_key_for_setting(*climb, key.settings, found);

    // Each round weighs every single change of a start position against the same key and
    // takes the best; taking the first gain instead could move a right switch before the
    // wrong one is found.
    for (bool improved = true; improved && !stop_requested(stop);) {
        improved = false;
        const FullKey base = best;
        for (int which = 0; which < 1 + TWENTIES_SWITCHES && !stop_requested(stop); ++which) {
            for (int position = 0; position < SWITCH_POSITIONS; ++position) {
                MachineSettings settings = base.settings;
                if (position == switch_start(settings, which)) continue;
                switch_start(settings, which) = position;
                for (const std::uint8_t* start : {static_cast<const std::uint8_t*>(base.alphabet),
                                                  static_cast<const std::uint8_t*>(found)}) {
                    const FullKey trial = best_key_for_setting(*climb, settings, start);
                    if (trial.score > best.score) {
                        best = trial;
                        improved = true;
                    }
                }
            }
        }
    }
    key = best;
}

namespace {

// What every refinement unit needs: the letters searched and the trigram table.
struct RefineUnits {
    std::unique_ptr<Ciphertext> ciphertext = std::make_unique<Ciphertext>();
    NgramTable trigrams;
};

bool read_refine_context(const std::string& context, RefineUnits& units) {
    std::size_t at = 0;
    return take_letters_and_trigrams(context, at, *units.ciphertext, units.trigrams) && at == context.size();
}

// A unit's input is a key; its result the refined key, "" for an input that does not read.
std::string run_refine_unit(const RefineUnits& units, const std::string& input, const std::atomic<bool>* stop) {
    std::size_t at = 0;
    FullKey key;
    if (!take_bytes(input, at, key) || at != input.size()) return std::string();
    refine_key(key, *units.ciphertext, units.trigrams, stop);
    std::string result;
    put_bytes(result, key);
    return result;
}

RunUnit refine_runner(const std::string& context, const std::atomic<bool>* stop) {
    return shared_runner<RefineUnits>(context, stop, read_refine_context, run_refine_unit);
}

}  // namespace

const UnitKindEntry REFINE_UNITS = {UnitKind::refine_key, refine_runner};

void refine_keys(std::vector<FullKey>& keys, const Ciphertext& ciphertext, const NgramTable& trigrams,
                 const Workers& workers) {
    std::vector<std::string> inputs;
    for (const FullKey& key : keys) {
        inputs.emplace_back();
        put_bytes(inputs.back(), key);
    }
    const std::vector<std::string> results =
        deal_units(workers, REFINE_UNITS, letters_and_trigrams(ciphertext, trigrams), std::move(inputs));
    for (std::size_t k = 0; k < keys.size() && k < results.size(); ++k) {
        std::size_t at = 0;
        FullKey refined;
        if (take_bytes(results[k], at, refined)) keys[k] = refined;
    }
}

std::string letters_and_trigrams(const Ciphertext& ciphertext, const NgramTable& trigrams) {
    std::string context;
    put_array<std::uint8_t>(context, std::vector<std::uint8_t>(ciphertext.letters, ciphertext.letters + ciphertext.n));
    put_table(context, trigrams);
    return context;
}

bool take_letters_and_trigrams(const std::string& context, std::size_t& at, Ciphertext& ciphertext,
                               NgramTable& trigrams) {
    std::vector<std::uint8_t> letters;
    if (!take_letters(context, at, letters, MAX_CIPHER_LETTERS) || !take_table(context, at, trigrams) ||
        trigrams.form != NgramForm::trigram)
        return false;
    load_ciphertext(letters, ciphertext);
    return true;
}

bool refine_nearby_settings(FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams,
                            const std::atomic<bool>* stop) {
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, ciphertext.letters, ciphertext.n, trigrams);
    bool changed = false;
    for (bool improved = true; improved && !stop_requested(stop);) {
        improved = false;
        FullKey best = key;
        for (int offsets = 0; offsets < NEARBY_SETTINGS && !stop_requested(stop); ++offsets) {
            if (offsets == NEARBY_SETTINGS / 2) continue;  // every offset 0: the key's own
            MachineSettings settings = key.settings;
            int code = offsets;
            for (int which = 0; which < 1 + TWENTIES_SWITCHES; ++which, code /= 3)
                switch_start(settings, which) = (switch_start(settings, which) + code % 3 - 1 + SWITCH_POSITIONS) %
                                                SWITCH_POSITIONS;
            const FullKey trial = best_key_for_setting(*climb, settings, key.alphabet);
            if (trial.score > best.score) best = trial;
        }
        if (best.score > key.score) {
            refine_key(best, ciphertext, trigrams, stop);
            key = best;
            changed = improved = true;
        }
    }
    return changed;
}

}  // namespace purple
