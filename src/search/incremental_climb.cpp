#include "search/incremental_climb.h"

namespace {

std::int32_t group_weight(const IncrementalClimb& climb, int k) {
    const std::uint8_t* p = climb.plain + k;
    const std::int32_t* weights = climb.table->weights.data();
    if (climb.group_length == 2) return weights[26 * p[0] + p[1]];
    return weights[676 * p[0] + 26 * p[1] + p[2]];
}

int group_count(const IncrementalClimb& climb) {
    return climb.n > 2 ? climb.n - 2 : 0;
}

void bucket_add(IncrementalClimb& climb, int t) {
    const int place = climb.out_place[t];
    climb.slot_in_bucket[t] = climb.bucket_size[place];
    climb.bucket[place][climb.bucket_size[place]++] = static_cast<std::uint16_t>(t);
}

void bucket_remove(IncrementalClimb& climb, int t) {
    const int place = climb.out_place[t];
    const int last = climb.bucket[place][--climb.bucket_size[place]];
    climb.bucket[place][climb.slot_in_bucket[t]] = static_cast<std::uint16_t>(last);
    climb.slot_in_bucket[last] = climb.slot_in_bucket[t];
}

// Derives places, deciphered places, plaintext, buckets and sum from a new arrangement.
void load_arrangement(IncrementalClimb& climb, const std::uint8_t* alphabet) {
    for (int place = 0; place < ALPHABET_LETTERS; ++place) {
        climb.alphabet[place] = static_cast<std::uint8_t>(alphabet[place] - 'A');
        climb.place_of[climb.alphabet[place]] = static_cast<std::uint8_t>(place);
        climb.bucket_size[place] = 0;
    }
    for (int t = 0; t < climb.n; ++t) {
        climb.out_place[t] = climb.steps.place[t][climb.place_of[climb.cipher[t]]];
        climb.plain[t] = climb.alphabet[climb.out_place[t]];
        bucket_add(climb, t);
    }
    climb.sum = 0;
    for (int k = 0; k < group_count(climb); ++k) climb.sum += group_weight(climb, k);
}

void collect_position(IncrementalClimb& climb, int t, int& touched_count) {
    if (climb.position_stamp[t] == climb.stamp) return;
    climb.position_stamp[t] = climb.stamp;
    climb.touched[touched_count++] = static_cast<std::uint16_t>(t);
}

// Score sum after exchanging the letters at places i and j; the plaintext is left as before.
std::int32_t trial_sum(IncrementalClimb& climb, int i, int j, int& touched_count) {
    if (++climb.stamp == 0) {  // wrapped: old marks could match again
        for (int t = 0; t < climb.n; ++t) climb.position_stamp[t] = climb.group_stamp[t] = 0;
        climb.stamp = 1;
    }
    const int a = climb.alphabet[i];
    const int b = climb.alphabet[j];
    touched_count = 0;
    for (int letter : {a, b})
        for (int s = climb.letter_start[letter]; s < climb.letter_start[letter + 1]; ++s)
            collect_position(climb, climb.letter_positions[s], touched_count);
    for (int place : {i, j})
        for (int s = 0; s < climb.bucket_size[place]; ++s) collect_position(climb, climb.bucket[place][s], touched_count);

    const int last_group = group_count(climb) - 1;
    int group_total = 0;
    std::int32_t old_part = 0;
    for (int s = 0; s < touched_count; ++s) {
        const int t = climb.touched[s];
        const int cipher = climb.cipher[t];
        int place = climb.place_of[cipher];
        if (cipher == a) place = j;
        else if (cipher == b) place = i;
        const int out = climb.steps.place[t][place];
        climb.new_letter[s] = static_cast<std::uint8_t>(out == i ? b : out == j ? a : climb.alphabet[out]);
        for (int k = t - climb.group_length + 1; k <= t; ++k) {
            if (k < 0 || k > last_group || climb.group_stamp[k] == climb.stamp) continue;
            climb.group_stamp[k] = climb.stamp;
            climb.groups[group_total++] = static_cast<std::uint16_t>(k);
            old_part += group_weight(climb, k);
        }
    }
    for (int s = 0; s < touched_count; ++s) {
        climb.old_letter[s] = climb.plain[climb.touched[s]];
        climb.plain[climb.touched[s]] = climb.new_letter[s];
    }
    std::int32_t new_part = 0;
    for (int g = 0; g < group_total; ++g) new_part += group_weight(climb, climb.groups[g]);
    for (int s = 0; s < touched_count; ++s) climb.plain[climb.touched[s]] = climb.old_letter[s];
    return climb.sum - old_part + new_part;
}

// Makes the exchange of places i and j the current arrangement.
void accept_exchange(IncrementalClimb& climb, int i, int j, int touched_count, std::int32_t new_sum) {
    const int a = climb.alphabet[i];
    const int b = climb.alphabet[j];
    for (int s = 0; s < touched_count; ++s) climb.plain[climb.touched[s]] = climb.new_letter[s];
    climb.alphabet[i] = static_cast<std::uint8_t>(b);
    climb.alphabet[j] = static_cast<std::uint8_t>(a);
    climb.place_of[a] = static_cast<std::uint8_t>(j);
    climb.place_of[b] = static_cast<std::uint8_t>(i);
    // Only positions holding a or b change their deciphered place.
    for (int letter : {a, b}) {
        for (int s = climb.letter_start[letter]; s < climb.letter_start[letter + 1]; ++s) {
            const int t = climb.letter_positions[s];
            bucket_remove(climb, t);
            climb.out_place[t] = climb.steps.place[t][climb.place_of[letter]];
            bucket_add(climb, t);
        }
    }
    climb.sum = new_sum;
}

}  // namespace

void prepare_incremental_climb(IncrementalClimb& climb, const std::uint8_t* cipher_codes, int n,
                               const NgramTable& table) {
    climb.table = &table;
    climb.group_length = table.form == NgramForm::bigram ? 2 : 3;
    climb.n = n;
    int count[ALPHABET_LETTERS] = {};
    for (int t = 0; t < n; ++t) {
        climb.cipher[t] = static_cast<std::uint8_t>(cipher_codes[t] - 'A');
        ++count[climb.cipher[t]];
    }
    climb.letter_start[0] = 0;
    for (int letter = 0; letter < ALPHABET_LETTERS; ++letter)
        climb.letter_start[letter + 1] = static_cast<std::uint16_t>(climb.letter_start[letter] + count[letter]);
    int filled[ALPHABET_LETTERS] = {};
    for (int t = 0; t < n; ++t) {
        const int letter = climb.cipher[t];
        climb.letter_positions[climb.letter_start[letter] + filled[letter]++] = static_cast<std::uint16_t>(t);
    }
    for (int t = 0; t < n; ++t) climb.position_stamp[t] = climb.group_stamp[t] = 0;
    climb.stamp = 0;
}

void set_incremental_settings(IncrementalClimb& climb, const MachineSettings& settings) {
    compute_step_table(settings, climb.n, climb.steps);
}

std::int32_t incremental_climb_pass(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place) {
    load_arrangement(climb, alphabet);
    std::int32_t best = climb.sum / 100;
    for (int i = first_place; i < ALPHABET_LETTERS - 1; ++i) {
        for (int j = i + 1; j < ALPHABET_LETTERS; ++j) {
            int touched_count = 0;
            const std::int32_t sum = trial_sum(climb, i, j, touched_count);
            if (sum / 100 > best) {
                accept_exchange(climb, i, j, touched_count, sum);
                best = sum / 100;
            }
        }
    }
    for (int place = 0; place < ALPHABET_LETTERS; ++place) alphabet[place] = static_cast<std::uint8_t>('A' + climb.alphabet[place]);
    return best;
}
