#include "solve/twenties/refine.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/incremental_climb.h"
#include "machine/settings_text.h"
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

// The text's score under orders of the sixes letters (places 0-5), the other places held.
// A letter of the twenties deciphers at a twenties place whatever the order, so only the
// positions holding one of the six change, and only the groups holding such a position are
// weighed again: the same integer sum as score_arrangement's.
struct SixesOrderScore {
    std::vector<std::uint8_t> plain;
    std::vector<int> sixes_positions;  // positions whose cipher letter is one of the six
    std::vector<int> groups;           // groups holding such a position
    std::int32_t fixed_sum = 0;        // the weights of the other groups
};

SixesOrderScore prepare_sixes_order_score(const IncrementalClimb& climb, const std::uint8_t* letter_of_place) {
    SixesOrderScore score;
    score.plain.resize(static_cast<std::size_t>(climb.n));
    score_arrangement(climb, letter_of_place, score.plain.data());
    bool is_six[ALPHABET_LETTERS] = {};
    for (int place = 0; place < SIXES_LETTERS; ++place) is_six[letter_of_place[place]] = true;
    std::vector<char> changes(static_cast<std::size_t>(climb.n), 0);
    for (int t = 0; t < climb.n; ++t)
        if (is_six[climb.cipher[t]]) score.sixes_positions.push_back(t), changes[static_cast<std::size_t>(t)] = 1;
    const std::int32_t* weights = climb.table->weights.data();
    const std::uint8_t* plain = score.plain.data();
    for (int k = 0; k + 2 < climb.n; ++k) {
        if (changes[static_cast<std::size_t>(k)] || changes[static_cast<std::size_t>(k) + 1] ||
            changes[static_cast<std::size_t>(k) + 2])
            score.groups.push_back(k);
        else
            score.fixed_sum += weights[676 * plain[k] + 26 * plain[k + 1] + plain[k + 2]];
    }
    return score;
}

std::int32_t score_sixes_order(const IncrementalClimb& climb, SixesOrderScore& score,
                               const std::uint8_t* letter_of_place) {
    std::uint8_t place_of[ALPHABET_LETTERS];
    for (int place = 0; place < SIXES_LETTERS; ++place)
        place_of[letter_of_place[place]] = static_cast<std::uint8_t>(place);
    std::uint8_t* plain = score.plain.data();
    for (const int t : score.sixes_positions)
        plain[t] = letter_of_place[climb.steps.place[t][place_of[climb.cipher[t]]]];
    const std::int32_t* weights = climb.table->weights.data();
    std::int32_t sum = score.fixed_sum;
    for (const int k : score.groups) sum += weights[676 * plain[k] + 26 * plain[k + 1] + plain[k + 2]];
    return sum / 100;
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

// Exchanges of two letters cannot always reach the best order: the sixes order found at a
// wrong sixes position may be several exchanges away from the right one, each of them worse.
std::int32_t order_sixes_letters(const IncrementalClimb& climb, std::uint8_t* alphabet) {
    std::uint8_t letters[ALPHABET_LETTERS];
    for (int place = 0; place < ALPHABET_LETTERS; ++place) letters[place] = static_cast<std::uint8_t>(alphabet[place] - 'A');
    SixesOrderScore score = prepare_sixes_order_score(climb, letters);
    std::int32_t best = score_sixes_order(climb, score, letters);
    std::uint8_t best_order[SIXES_LETTERS];
    std::memcpy(best_order, letters, SIXES_LETTERS);
    std::sort(letters, letters + SIXES_LETTERS);
    do {
        const std::int32_t order_score = score_sixes_order(climb, score, letters);
        if (order_score > best) {
            best = order_score;
            std::memcpy(best_order, letters, SIXES_LETTERS);
        }
    } while (std::next_permutation(letters, letters + SIXES_LETTERS));
    for (int place = 0; place < SIXES_LETTERS; ++place) alphabet[place] = static_cast<std::uint8_t>('A' + best_order[place]);
    return best;
}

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

// The settings a round of refine_key weighs against `base`: every other start position of a
// single switch, in switch order.
std::vector<MachineSettings> single_switch_moves(const MachineSettings& base) {
    std::vector<MachineSettings> moves;
    for (int which = 0; which < 1 + TWENTIES_SWITCHES; ++which) {
        for (int position = 0; position < SWITCH_POSITIONS; ++position) {
            MachineSettings settings = base;
            if (position == switch_start(settings, which)) continue;
            switch_start(settings, which) = position;
            moves.push_back(settings);
        }
    }
    return moves;
}

// The settings within one step of the key's on each of the four switches, the key's own left out.
std::vector<MachineSettings> nearby_settings(const MachineSettings& key) {
    std::vector<MachineSettings> nearby;
    for (int offsets = 0; offsets < NEARBY_SETTINGS; ++offsets) {
        if (offsets == NEARBY_SETTINGS / 2) continue;  // every offset 0: the key's own
        MachineSettings settings = key;
        int code = offsets;
        for (int which = 0; which < 1 + TWENTIES_SWITCHES; ++which, code /= 3)
            switch_start(settings, which) =
                (switch_start(settings, which) + code % 3 - 1 + SWITCH_POSITIONS) % SWITCH_POSITIONS;
        nearby.push_back(settings);
    }
    return nearby;
}

// The first trial that scores strictly above `best` and above every trial before it, as a
// climb through them in turn keeps it; false when none beats `best`.
bool take_best(const std::vector<FullKey>& trials, FullKey& best) {
    bool improved = false;
    for (const FullKey& trial : trials) {
        if (trial.score > best.score) {
            best = trial;
            improved = true;
        }
    }
    return improved;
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

namespace {

// What every unit of the climbs at given settings needs: the letters, the trigram table, and
// the climbs of units that have ended, kept for the next.
struct SettingClimbUnits {
    RefineUnits shared;
    std::mutex mutex;
    std::vector<std::unique_ptr<IncrementalClimb>> free_climbs;
};

bool read_setting_climb_context(const std::string& context, SettingClimbUnits& units) {
    return read_refine_context(context, units.shared);
}

// A unit's input is a key: its letters climbed at its settings as refine_key climbs them; the
// result is the key found, "" for an input that does not read.
std::string run_setting_climb_unit(SettingClimbUnits& units, const std::string& input, const std::atomic<bool>*) {
    std::size_t at = 0;
    FullKey key;
    if (!take_bytes(input, at, key) || at != input.size()) return std::string();
    std::uint8_t letters[ALPHABET_LETTERS];
    if (!read_alphabet(std::string(reinterpret_cast<const char*>(key.alphabet), ALPHABET_LETTERS), letters))
        return std::string();
    std::unique_ptr<IncrementalClimb> climb;
    {
        std::lock_guard<std::mutex> lock(units.mutex);
        if (!units.free_climbs.empty()) {
            climb = std::move(units.free_climbs.back());
            units.free_climbs.pop_back();
        }
    }
    if (!climb) {
        climb = std::make_unique<IncrementalClimb>();
        const Ciphertext& ciphertext = *units.shared.ciphertext;
        prepare_incremental_climb(*climb, ciphertext.letters, ciphertext.n, units.shared.trigrams);
    }
    const FullKey found = best_key_for_setting(*climb, key.settings, key.alphabet);
    {
        std::lock_guard<std::mutex> lock(units.mutex);
        units.free_climbs.push_back(std::move(climb));
    }
    std::string result;
    put_bytes(result, found);
    return result;
}

RunUnit setting_climb_runner(const std::string& context, const std::atomic<bool>* stop) {
    return shared_runner<SettingClimbUnits>(context, stop, read_setting_climb_context, run_setting_climb_unit);
}

// Every key of `starts` climbed at its settings, each a unit; false when the units' context or
// a result does not read.
bool climb_at_settings(const Workers& workers, const OpenUnits& open, const std::vector<FullKey>& starts,
                       std::vector<FullKey>& found) {
    std::vector<std::string> inputs;
    for (const FullKey& start : starts) {
        inputs.emplace_back();
        put_bytes(inputs.back(), start);
    }
    const std::vector<std::string> results = deal_units(workers, open, std::move(inputs));
    if (results.size() != starts.size()) return false;
    found.assign(starts.size(), FullKey{});
    for (std::size_t k = 0; k < results.size(); ++k) {
        std::size_t at = 0;
        if (!take_bytes(results[k], at, found[k]) || at != results[k].size()) return false;
    }
    return true;
}

FullKey with_letters(const MachineSettings& settings, const std::uint8_t* alphabet) {
    FullKey key;
    key.settings = settings;
    std::memcpy(key.alphabet, alphabet, ALPHABET_LETTERS);
    return key;
}

// refine_key with every round's climbs dealt as units on `open`; false (the key untouched)
// when a batch does not read.
bool refine_key_dealt(FullKey& key, const Workers& workers, const OpenUnits& open) {
    std::uint8_t found[ALPHABET_LETTERS];
    std::memcpy(found, key.alphabet, ALPHABET_LETTERS);
    std::vector<FullKey> climbed;
    if (!climb_at_settings(workers, open, {with_letters(key.settings, found)}, climbed)) return false;
    FullKey best = climbed[0];
    for (bool improved = true; improved && !stop_requested(workers.stop);) {
        const FullKey base = best;
        std::vector<FullKey> trials;
        for (const MachineSettings& settings : single_switch_moves(base.settings)) {
            trials.push_back(with_letters(settings, base.alphabet));
            trials.push_back(with_letters(settings, found));
        }
        if (!climb_at_settings(workers, open, trials, climbed)) return false;
        improved = take_best(climbed, best);
    }
    key = best;
    return true;
}

}  // namespace

const UnitKindEntry SETTING_CLIMB_UNITS = {UnitKind::setting_climbs, setting_climb_runner};

void refine_key(FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams, const Workers& workers) {
    const OpenUnits open = open_units(SETTING_CLIMB_UNITS, letters_and_trigrams(ciphertext, trigrams), workers.stop);
    FullKey dealt = key;
    if (refine_key_dealt(dealt, workers, open)) {
        key = dealt;
    } else {
        refine_key(key, ciphertext, trigrams, workers.stop);
    }
}

bool refine_nearby_settings(FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams,
                            const std::atomic<bool>* stop) {
    return refine_nearby_settings(key, ciphertext, trigrams, Workers{nullptr, 1, stop});
}

bool refine_nearby_settings(FullKey& key, const Ciphertext& ciphertext, const NgramTable& trigrams,
                            const Workers& workers) {
    const OpenUnits open = open_units(SETTING_CLIMB_UNITS, letters_and_trigrams(ciphertext, trigrams), workers.stop);
    bool changed = false;
    for (bool improved = true; improved && !stop_requested(workers.stop);) {
        improved = false;
        std::vector<FullKey> trials;
        for (const MachineSettings& settings : nearby_settings(key.settings))
            trials.push_back(with_letters(settings, key.alphabet));
        std::vector<FullKey> climbed;
        if (!climb_at_settings(workers, open, trials, climbed)) return changed;
        FullKey best = key;
        if (take_best(climbed, best)) {
            if (!refine_key_dealt(best, workers, open)) refine_key(best, ciphertext, trigrams, workers.stop);
            key = best;
            changed = improved = true;
        }
    }
    return changed;
}

}  // namespace purple
