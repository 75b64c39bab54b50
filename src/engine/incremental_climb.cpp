#include "engine/incremental_climb.h"

#include <cstddef>
#include <cstring>

#include "engine/incremental_climb_vector.h"
#include "engine/position_sets.h"
#include "engine/step_rows.h"

namespace purple {

namespace {

// Index of the group that starts at letter `First` of a four-letter number. One multiplication
// adds 676, 26 and 1 times the group's letters (26 and 1 times for bigrams) into the top 16
// bits; the other products of letters 0-25 add up to less than 2^47 below them or fall off
// the top.
template <int GroupLength, int First>
std::size_t group_index(std::uint64_t letters) {
    constexpr std::uint64_t multiplier = [] {
        std::uint64_t m = 0;
        for (int g = 0, factor = GroupLength == 2 ? 26 : 676; g < GroupLength; ++g, factor /= 26)
            m += static_cast<std::uint64_t>(factor) << 16 * (3 - First - g);
        return m;
    }();
    return static_cast<std::size_t>(letters * multiplier >> 48);
}

// Weight of the group whose first letter is at p.
template <int GroupLength>
std::int32_t group_weight(const std::uint16_t* weights, const std::uint16_t* p) {
    if constexpr (GroupLength == 2) return weights[26 * p[0] + p[1]];
    else return weights[676 * p[0] + 26 * p[1] + p[2]];
}

// Derives places, deciphered places, plaintext, group weights and sum from a new arrangement.
template <int GroupLength>
void load_arrangement(IncrementalClimb& climb, const std::uint8_t* alphabet) {
    for (int place = 0; place < ALPHABET_LETTERS; ++place) {
        climb.alphabet[place] = static_cast<std::uint8_t>(alphabet[place] - 'A');
        climb.place_of[climb.alphabet[place]] = static_cast<std::uint8_t>(place);
    }
    for (std::uint64_t* set : climb.out_positions) std::memset(set, 0, sizeof set[0] * climb.words);
    std::uint16_t* plain = climb.plain + GROUP_LEAD;
    for (int t = 0; t < climb.n; ++t) {
        const int out = climb.steps.place[t][climb.place_of[climb.cipher[t]]];
        climb.step_rows[CURRENT_PLACES][t] = static_cast<std::uint8_t>(out);
        add_position(climb.out_positions[out], t);
        plain[t] = climb.alphabet[out];
    }
    std::uint16_t* kept = climb.weight + GROUP_LEAD;
    climb.sum = 0;
    for (int k = 0; k + 2 < climb.n; ++k) {
        kept[k] = static_cast<std::uint16_t>(group_weight<GroupLength>(climb.weights, plain + k));
        climb.sum += kept[k];
    }
}

// Lists the positions of a set in text order; returns how many.
int list_positions(const std::uint64_t* set, int words, std::uint16_t* positions) {
    std::uint16_t* next = positions;
    for_each_position(set, words, [&](int t) { *next++ = static_cast<std::uint16_t>(t); });
    return static_cast<int>(next - positions);
}

// Exchanges places i and j and deciphers the positions that can change, listing them in
// text order; returns how many. This and trial_change stay out of line: inlined into the
// pass, their loops run short of registers.
[[gnu::noinline]] int decipher_trial(IncrementalClimb& climb, int i, int j) {
    const std::uint64_t* at_a = climb.cipher_positions[climb.alphabet[i]];
    const std::uint64_t* at_b = climb.cipher_positions[climb.alphabet[j]];
    const std::uint64_t* out_i = climb.out_positions[i];
    const std::uint64_t* out_j = climb.out_positions[j];
    for (int w = 0; w < climb.words; ++w) climb.trial_set[w] = at_a[w] | at_b[w] | out_i[w] | out_j[w];
    const int count = list_positions(climb.trial_set, climb.words, climb.trial_positions);
    // Letters a and b are deciphered from their new places' rows, every other letter keeps
    // its deciphered place (at places i and j it finds the other letter there).
    std::uint8_t row_of[ALPHABET_LETTERS];
    std::memset(row_of, CURRENT_PLACES, sizeof row_of);
    row_of[climb.alphabet[i]] = static_cast<std::uint8_t>(j);
    row_of[climb.alphabet[j]] = static_cast<std::uint8_t>(i);
    exchange_places(climb, i, j);
    const std::uint8_t* cipher = climb.cipher;
    const std::uint8_t* letter = climb.alphabet;
    const auto* rows = climb.step_rows;
    std::uint16_t* plain = climb.plain + GROUP_LEAD;
    for (int s = 0; s < count; ++s) {
        const std::size_t t = climb.trial_positions[s];
        plain[t] = letter[rows[row_of[cipher[t]]][t]];
    }
    return count;
}

// Change of the sum from the kept weights of the groups holding trial positions to their
// weights in the deciphered trial. Each group is counted at the first trial position it
// holds: group t - g (g < GroupLength) at position t when the trial position before t lies
// further back than t - g. All groups of a position are weighed and those not counted are
// masked out (the sign of last + g - t, spread): conditions here compile to branches that
// are hardly ever predicted. The groups that start in the lead are masked out too; the
// positions whose own group lies past the last group (the last two of the text at most)
// take a checked path.
template <int GroupLength>
[[gnu::noinline]] std::int32_t trial_change(const IncrementalClimb& climb, int count) {
    const std::uint16_t* weights = climb.weights;
    const std::uint16_t* plain = climb.plain + GROUP_LEAD;
    const std::uint16_t* kept = climb.weight + GROUP_LEAD;
    const std::uint16_t* positions = climb.trial_positions;
    const int last_group = climb.n - 3;
    int inner = count;
    while (inner > 0 && positions[inner - 1] > last_group) --inner;
    std::int32_t change = 0;
    int last = -1;
    for (const std::uint16_t* at = positions; at != positions + inner; ++at) {
        const int t = *at;
        const int distance = last - t;
        const std::uint64_t before = four_values(plain + t - 2);  // letters t-2 .. t+1
        change += weights[group_index<GroupLength, 0>(four_values(plain + t))] - kept[t];
        change += (weights[group_index<GroupLength, 1>(before)] - kept[t - 1]) & (distance + 1) >> 31;
        if constexpr (GroupLength == 3) change += (weights[group_index<3, 0>(before)] - kept[t - 2]) & (distance + 2) >> 31;
        last = t;
    }
    for (int s = inner; s < count; ++s) {
        const int t = positions[s];
        for (int g = GroupLength - 1; g >= 0; --g)
            if (t - g > last && t - g <= last_group) change += group_weight<GroupLength>(weights, plain + t - g) - kept[t - g];
        last = t;
    }
    return change;
}

// The deciphered places are still those of the arrangement before the trial.
void undo_exchange(IncrementalClimb& climb, int i, int j, int count) {
    exchange_places(climb, i, j);
    std::uint16_t* plain = climb.plain + GROUP_LEAD;
    const std::uint8_t* out_place = climb.step_rows[CURRENT_PLACES];
    for (int s = 0; s < count; ++s) {
        const int t = climb.trial_positions[s];
        plain[t] = climb.alphabet[out_place[t]];
    }
}

template <int GroupLength>
void keep_exchange(IncrementalClimb& climb, int i, int j, int count, std::int32_t new_sum) {
    const std::uint16_t* plain = climb.plain + GROUP_LEAD;
    std::uint16_t* kept = climb.weight + GROUP_LEAD;
    // Every group of every trial position is weighed again, without checks: those that start
    // in the lead or past the last group are never counted.
    for (int s = 0; s < count; ++s) {
        const int t = climb.trial_positions[s];
        const std::uint64_t before = four_values(plain + t - 2);  // t-2 .. t+1
        kept[t] = climb.weights[group_index<GroupLength, 0>(four_values(plain + t))];
        kept[t - 1] = climb.weights[group_index<GroupLength, 1>(before)];
        if constexpr (GroupLength == 3) kept[t - 2] = climb.weights[group_index<3, 0>(before)];
    }
    // Only positions holding the two letters change their deciphered place.
    for (const int letter : {climb.alphabet[i], climb.alphabet[j]}) {
        for_each_position(climb.cipher_positions[letter], climb.words, [&](int t) {
            remove_position(climb.out_positions[climb.step_rows[CURRENT_PLACES][t]], t);
            const int out = climb.steps.place[t][climb.place_of[letter]];
            climb.step_rows[CURRENT_PLACES][t] = static_cast<std::uint8_t>(out);
            add_position(climb.out_positions[out], t);
        });
    }
    climb.sum = new_sum;
}

template <int GroupLength>
std::int32_t exchange_pass(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place) {
    load_arrangement<GroupLength>(climb, alphabet);
    std::int32_t best = climb.sum / 100;
    for (int i = first_place; i < ALPHABET_LETTERS - 1; ++i) {
        for (int j = i + 1; j < ALPHABET_LETTERS; ++j) {
            if (climb.trial_path != TrialPath::portable) {
                decipher_trial_vector(climb, i, j);
                const std::int32_t sum = climb.sum + trial_change_vector(climb);
                if (sum / 100 > best) {
                    const int count = list_positions(climb.trial_set, climb.words, climb.trial_positions);
                    keep_exchange<GroupLength>(climb, i, j, count, sum);
                    best = sum / 100;
                } else {
                    exchange_places(climb, i, j);  // the next trial deciphers every position again
                }
                continue;
            }
            const int count = decipher_trial(climb, i, j);
            const std::int32_t sum = climb.sum + trial_change<GroupLength>(climb, count);
            if (sum / 100 > best) {
                keep_exchange<GroupLength>(climb, i, j, count, sum);
                best = sum / 100;
            } else {
                undo_exchange(climb, i, j, count);
            }
        }
    }
    for (int place = 0; place < ALPHABET_LETTERS; ++place) alphabet[place] = static_cast<std::uint8_t>('A' + climb.alphabet[place]);
    return best;
}

}  // namespace

void prepare_incremental_climb(IncrementalClimb& climb, const std::uint8_t* cipher_codes, int n,
                               const NgramTable& table) {
    climb.table = &table;
    climb.group_length = table.form == NgramForm::bigram ? 2 : 3;
    for (std::size_t e = 0; e < table.weights.size(); ++e) climb.weights[e] = static_cast<std::uint16_t>(table.weights[e]);
    climb.trial_path = widest_trial_path();
    climb.n = n;
    climb.words = (n + 63) / 64;
    std::memset(climb.cipher_positions, 0, sizeof climb.cipher_positions);
    // Lead and tail hold letter 0 and weight 0, whatever is read there stays a valid index.
    std::memset(climb.plain, 0, sizeof climb.plain);
    std::memset(climb.weight, 0, sizeof climb.weight[0] * GROUP_LEAD);
    for (int t = 0; t < n; ++t) {
        climb.cipher[t] = static_cast<std::uint8_t>(cipher_codes[t] - 'A');
        add_position(climb.cipher_positions[climb.cipher[t]], t);
    }
}

void set_incremental_settings(IncrementalClimb& climb, const MachineSettings& settings) {
    if (climb.switch_rows) look_up_step_table(*climb.switch_rows, settings, climb.n, climb.steps);
    else compute_step_table(settings, climb.n, climb.steps);
    set_incremental_steps(climb, climb.steps);
}

void set_incremental_steps(IncrementalClimb& climb, const StepTable& steps) {
    if (&steps != &climb.steps) {
        for (int t = 0; t < climb.n; ++t) std::memcpy(climb.steps.place[t], steps.place[t], ALPHABET_LETTERS);
        climb.steps.n = climb.n;
    }
    transpose_step_table(climb.steps, climb.n, climb.step_rows);
    for (std::uint8_t* row : climb.step_rows) std::memset(row + climb.n, 0, POSITION_ROOM - climb.n);
}

std::int32_t incremental_climb_pass(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place) {
    if (climb.group_length == 2) return exchange_pass<2>(climb, alphabet, first_place);
    return exchange_pass<3>(climb, alphabet, first_place);
}

std::int32_t load_incremental_arrangement(IncrementalClimb& climb, const std::uint8_t* alphabet) {
    if (climb.group_length == 2) load_arrangement<2>(climb, alphabet);
    else load_arrangement<3>(climb, alphabet);
    return climb.sum;
}

std::int32_t try_incremental_exchange(IncrementalClimb& climb, int i, int j) {
    climb.pending_i = i;
    climb.pending_j = j;
    if (climb.trial_path != TrialPath::portable) {
        decipher_trial_vector(climb, i, j);
        climb.pending_sum = climb.sum + trial_change_vector(climb);
        return climb.pending_sum;
    }
    const int count = decipher_trial(climb, i, j);
    climb.pending_count = count;
    climb.pending_sum =
        climb.sum + (climb.group_length == 2 ? trial_change<2>(climb, count) : trial_change<3>(climb, count));
    return climb.pending_sum;
}

void settle_incremental_exchange(IncrementalClimb& climb, bool keep) {
    const int i = climb.pending_i, j = climb.pending_j;
    if (!keep) {
        // The vector path deciphers every position at its next trial.
        if (climb.trial_path != TrialPath::portable) exchange_places(climb, i, j);
        else undo_exchange(climb, i, j, climb.pending_count);
        return;
    }
    const int count = climb.trial_path != TrialPath::portable
                          ? list_positions(climb.trial_set, climb.words, climb.trial_positions)
                          : climb.pending_count;
    if (climb.group_length == 2) keep_exchange<2>(climb, i, j, count, climb.pending_sum);
    else keep_exchange<3>(climb, i, j, count, climb.pending_sum);
}

void incremental_arrangement(const IncrementalClimb& climb, std::uint8_t* alphabet) {
    for (int place = 0; place < ALPHABET_LETTERS; ++place)
        alphabet[place] = static_cast<std::uint8_t>('A' + climb.alphabet[place]);
}

std::int32_t climb_to_top(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place) {
    std::int32_t score = incremental_climb_pass(climb, alphabet, first_place);
    for (;;) {
        const std::int32_t next = incremental_climb_pass(climb, alphabet, first_place);
        if (next <= score) return score;
        score = next;
    }
}

std::int32_t climb_to_top_above(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place,
                                const std::int32_t floors[2]) {
    std::int32_t score = incremental_climb_pass(climb, alphabet, first_place);
    for (int pass = 1;; ++pass) {
        if (pass <= 2 && score < floors[pass - 1]) return score;
        const std::int32_t next = incremental_climb_pass(climb, alphabet, first_place);
        if (next <= score) return score;
        score = next;
    }
}

}  // namespace purple
