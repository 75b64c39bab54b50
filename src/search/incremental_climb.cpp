/*
 * Improves an alphabet by exchanging pairs of its places and keeping each exchange that raises the
 * n-gram score, rescoring only the groups an exchange can touch. The climb holds the message, the
 * step table and the current decipherment, with bit sets that tell which positions depend on a
 * letter or a place. Call prepare_incremental_climb first, then set_incremental_settings, which
 * needs its message length, then passes. Each pass rebuilds the decipherment from the alphabet it
 * is given, and every trial in it is either kept or undone before the next.
 */
#include "search/incremental_climb.h"

#include <cstring>

namespace {

// Position t is bit t % 64 of word t / 64: position 70 is bit 6 of word 1.
void add_position(std::uint64_t* set, int t) {
    set[t >> 6] |= std::uint64_t{1} << (t & 63);
}

void remove_position(std::uint64_t* set, int t) {
    set[t >> 6] &= ~(std::uint64_t{1} << (t & 63));
}

// Calls visit(t) for every position of the set, in increasing order.
template <typename Visit>
void for_each_position(const std::uint64_t* set, int words, Visit visit) {
    // bits &= bits - 1 clears the lowest set bit, so the loop runs once per member, and
    // __builtin_ctzll never sees zero, for which it is undefined.
    for (int w = 0; w < words; ++w)
        for (std::uint64_t bits = set[w]; bits != 0; bits &= bits - 1) visit(w * 64 + __builtin_ctzll(bits));
}

// Weight of the group starting at letter k, its letters read as base-26 digits: BC is at 26 * 1 +
// 2 = 28, BCD at 676 * 1 + 26 * 2 + 3 = 731.
template <int GroupLength>
std::int32_t group_weight(const IncrementalClimb& climb, const std::int32_t* weights, int k) {
    const std::uint8_t* p = climb.plain + k;
    if constexpr (GroupLength == 2) return weights[26 * p[0] + p[1]];
    else return weights[676 * p[0] + 26 * p[1] + p[2]];
}

// Calls visit(k) once for every group that holds one of the trial's positions, in increasing
// order; the positions are in increasing order, so the groups of one follow those of the last.
template <int GroupLength, typename Visit>
void for_each_trial_group(const IncrementalClimb& climb, int count, Visit visit) {
    // Group starts end at n - 3 for both group lengths, as in load_arrangement. The two bounds
    // must agree, or a trial would compare weights that were never loaded.
    const int last_group = climb.n - 3;
    int next = 0;
    for (int s = 0; s < count; ++s) {
        const int t = climb.trial_positions[s];
        // Starting no earlier than next keeps a shared group from counting twice. With trigrams,
        // position 5 visits groups 3, 4 and 5, and position 6 then visits only 6.
        const int first = t - GroupLength + 1 > next ? t - GroupLength + 1 : next;
        const int last = t < last_group ? t : last_group;
        for (int k = first; k <= last; ++k) visit(k);
        if (last >= next) next = last + 1;
    }
}

// Derives places, deciphered places, plaintext, group weights and sum from a new arrangement.
template <int GroupLength>
void load_arrangement(IncrementalClimb& climb, const std::uint8_t* alphabet) {
    // Letters are held as 0-25 inside the climb, and place_of is the inverse of alphabet.
    for (int place = 0; place < ALPHABET_LETTERS; ++place) {
        climb.alphabet[place] = static_cast<std::uint8_t>(alphabet[place] - 'A');
        climb.place_of[climb.alphabet[place]] = static_cast<std::uint8_t>(place);
    }
    std::memset(climb.out_positions, 0, sizeof climb.out_positions);
    for (int t = 0; t < climb.n; ++t) {
        const int out = climb.steps.place[t][climb.place_of[climb.cipher[t]]];
        climb.out_place[t] = static_cast<std::uint8_t>(out);
        add_position(climb.out_positions[out], t);
        climb.plain[t] = climb.alphabet[out];
    }
    const std::int32_t* weights = climb.table->weights.data();
    climb.sum = 0;
    // Each weight is stored as it is summed, so that a trial can later subtract the old weight of
    // a group without its old letters.
    for (int k = 0; k + 2 < climb.n; ++k) climb.sum += climb.weight[k] = group_weight<GroupLength>(climb, weights, k);
}

// Keeps alphabet and place_of inverse to each other. Calling it again with the same places
// restores both.
void exchange_places(IncrementalClimb& climb, int i, int j) {
    const std::uint8_t a = climb.alphabet[i];
    const std::uint8_t b = climb.alphabet[j];
    climb.alphabet[i] = b;
    climb.alphabet[j] = a;
    climb.place_of[a] = static_cast<std::uint8_t>(j);
    climb.place_of[b] = static_cast<std::uint8_t>(i);
}

// Exchanges places i and j and deciphers the positions that can change, keeping their old
// letters; returns the new sum. The caller keeps the exchange or undoes it.
template <int GroupLength>
std::int32_t try_exchange(IncrementalClimb& climb, int i, int j, int& count) {
    const int a = climb.alphabet[i];
    const int b = climb.alphabet[j];
    // A position can change in two ways: its cipher letter is one of the two and so enters the
    // switches at another place, or it comes out at place i or j, where another letter now stands.
    for (int w = 0; w < climb.words; ++w)
        climb.trial_set[w] = climb.cipher_positions[a][w] | climb.cipher_positions[b][w] | climb.out_positions[i][w] |
                             climb.out_positions[j][w];
    exchange_places(climb, i, j);
    count = 0;
    // The set is walked in increasing order, which for_each_trial_group relies on, and each old
    // letter is saved before it is overwritten.
    for_each_position(climb.trial_set, climb.words, [&](int t) {
        climb.trial_positions[count] = static_cast<std::uint16_t>(t);
        climb.old_letter[count++] = climb.plain[t];
        climb.plain[t] = climb.alphabet[climb.steps.place[t][climb.place_of[climb.cipher[t]]]];
    });
    const std::int32_t* weights = climb.table->weights.data();
    std::int32_t change = 0;
    // Runs only after all the letters are rewritten, since a group may span several changed
    // positions. climb.weight still holds the weights from before the exchange.
    for_each_trial_group<GroupLength>(climb, count, [&](int k) {
        change += group_weight<GroupLength>(climb, weights, k) - climb.weight[k];
    });
    return climb.sum + change;
}

// A trial leaves weight, sum, out_place and out_positions alone, so restoring the letters and the
// two places is enough. count must come from the matching try_exchange.
void undo_exchange(IncrementalClimb& climb, int i, int j, int count) {
    for (int s = 0; s < count; ++s) climb.plain[climb.trial_positions[s]] = climb.old_letter[s];
    exchange_places(climb, i, j);
}

template <int GroupLength>
void keep_exchange(IncrementalClimb& climb, int i, int j, int count, std::int32_t new_sum) {
    const std::int32_t* weights = climb.table->weights.data();
    for_each_trial_group<GroupLength>(climb, count, [&](int k) {
        climb.weight[k] = group_weight<GroupLength>(climb, weights, k);
    });
    // Only positions holding the two letters change their deciphered place.
    for (const int letter : {climb.alphabet[i], climb.alphabet[j]}) {
        for_each_position(climb.cipher_positions[letter], climb.words, [&](int t) {
            // out_place[t] names the set that t is in, so t has to leave that set before out_place
            // is overwritten.
            remove_position(climb.out_positions[climb.out_place[t]], t);
            const int out = climb.steps.place[t][climb.place_of[letter]];
            climb.out_place[t] = static_cast<std::uint8_t>(out);
            add_position(climb.out_positions[out], t);
        });
    }
    climb.sum = new_sum;
}

// Tries each pair of places from first_place on once. A kept exchange takes effect at once, so
// later pairs are tried on the changed alphabet. A first_place of 6 leaves the six sixes letters
// where they are.
template <int GroupLength>
std::int32_t climb_pass(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place) {
    load_arrangement<GroupLength>(climb, alphabet);
    // Scores are compared in whole hundreds, while climb.sum keeps full precision. A rise from
    // 12345 to 12399 is not kept, as both give 123; 12400 is.
    std::int32_t best = climb.sum / 100;
    for (int i = first_place; i < ALPHABET_LETTERS - 1; ++i) {
        for (int j = i + 1; j < ALPHABET_LETTERS; ++j) {
            int count = 0;
            const std::int32_t sum = try_exchange<GroupLength>(climb, i, j, count);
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
    // Only the address is kept, so the table must outlive the climb's use of it.
    climb.table = &table;
    climb.group_length = table.form == NgramForm::bigram ? 2 : 3;
    climb.n = n;
    // Rounded up to whole words: 65 letters need 2.
    climb.words = (n + 63) / 64;
    std::memset(climb.cipher_positions, 0, sizeof climb.cipher_positions);
    for (int t = 0; t < n; ++t) {
        climb.cipher[t] = static_cast<std::uint8_t>(cipher_codes[t] - 'A');
        add_position(climb.cipher_positions[climb.cipher[t]], t);
    }
}

void set_incremental_settings(IncrementalClimb& climb, const MachineSettings& settings) {
    // The step table depends on the settings and the length but not on the alphabet, so it serves
    // any number of passes.
    compute_step_table(settings, climb.n, climb.steps);
}

// Choosing the group length here makes it a compile-time constant in the inner loops.
std::int32_t incremental_climb_pass(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place) {
    if (climb.group_length == 2) return climb_pass<2>(climb, alphabet, first_place);
    return climb_pass<3>(climb, alphabet, first_place);
}
