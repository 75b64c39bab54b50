#include "engine/incremental_climb.h"

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define PURPLE_VECTOR_TRIALS 1
#endif

namespace purple {

namespace {

void add_position(std::uint64_t* set, int t) {
    set[t >> 6] |= std::uint64_t{1} << (t & 63);
}

void remove_position(std::uint64_t* set, int t) {
    set[t >> 6] &= ~(std::uint64_t{1} << (t & 63));
}

// Calls visit(t) for every position of the set, in increasing order.
template <typename Visit>
void for_each_position(const std::uint64_t* set, int words, Visit visit) {
    for (int w = 0; w < words; ++w)
        for (std::uint64_t bits = set[w]; bits != 0; bits &= bits - 1) visit(w * 64 + __builtin_ctzll(bits));
}

// The 16-bit values p[0] .. p[3] (letters or indexes) as one number, p[m] in bits 16m .. 16m+15.
std::uint64_t four_values(const std::uint16_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t letters;
        std::memcpy(&letters, p, sizeof letters);
        return letters;
    } else {
        return p[0] | std::uint64_t{p[1]} << 16 | std::uint64_t{p[2]} << 32 | std::uint64_t{p[3]} << 48;
    }
}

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

void exchange_places(IncrementalClimb& climb, int i, int j) {
    const std::uint8_t a = climb.alphabet[i];
    const std::uint8_t b = climb.alphabet[j];
    climb.alphabet[i] = b;
    climb.alphabet[j] = a;
    climb.place_of[a] = static_cast<std::uint8_t>(j);
    climb.place_of[b] = static_cast<std::uint8_t>(i);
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

#ifdef PURPLE_VECTOR_TRIALS
// Compiled for AVX-512 whatever the build's flags; called only when the processor has it.
#define VECTOR_CODE __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt"), noinline))

// The vector path of a trial, without a branch on the text. Exchanges places i and j, keeps
// the trial positions as a set and deciphers every position of the text, 64 at a time, from
// three rows of the step table by place and the new alphabet held in a register. Positions
// that do not change get their letter again, so a rejected trial needs no undo.
VECTOR_CODE void decipher_trial_vector(IncrementalClimb& climb, int i, int j) {
    const std::uint64_t* at_a = climb.cipher_positions[climb.alphabet[i]];
    const std::uint64_t* at_b = climb.cipher_positions[climb.alphabet[j]];
    const std::uint64_t* out_i = climb.out_positions[i];
    const std::uint64_t* out_j = climb.out_positions[j];
    exchange_places(climb, i, j);
    alignas(64) std::uint8_t letters[64] = {};
    std::memcpy(letters, climb.alphabet, ALPHABET_LETTERS);
    const __m512i letter_of_place = _mm512_load_si512(letters);
    const std::uint8_t* row_a = climb.step_rows[j];  // letter a is now at place j
    const std::uint8_t* row_b = climb.step_rows[i];
    const std::uint8_t* row_current = climb.step_rows[CURRENT_PLACES];
    std::uint16_t* plain = climb.plain + GROUP_LEAD;
    for (int w = 0; w < climb.words; ++w) {
        const int base = 64 * w;
        climb.trial_set[w] = at_a[w] | at_b[w] | out_i[w] | out_j[w];
        __m512i out = _mm512_loadu_si512(row_current + base);
        out = _mm512_mask_loadu_epi8(out, at_a[w], row_a + base);
        out = _mm512_mask_loadu_epi8(out, at_b[w], row_b + base);
        // (The all-lanes masked forms keep gcc 12 from warning about the plain forms' undefined source.)
        const __m512i letter = _mm512_maskz_permutexvar_epi8(~std::uint64_t{0}, out, letter_of_place);
        _mm512_storeu_si512(plain + base, _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xFF, letter, 0)));
        _mm512_storeu_si512(plain + base + 32, _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xFF, letter, 1)));
    }
    climb.trial_set[climb.words] = 0;
}

// Four indexes are read at a time: the loads, not the additions, limit this loop.
std::int32_t sum_of_weights(const std::uint16_t* weights, const std::uint16_t* indexes, int count) {
    std::int32_t sum = 0;
    int s = 0;
    for (; s + 4 <= count; s += 4) {
        const std::uint64_t four = four_values(indexes + s);
        sum += weights[four & 0xFFFF] + weights[four >> 16 & 0xFFFF] + weights[four >> 32 & 0xFFFF] + weights[four >> 48];
    }
    for (; s < count; ++s) sum += weights[indexes[s]];
    return sum;
}

// The change of the vector path, over groups rather than positions: the groups holding a
// trial position are the trial set moved back by up to GroupLength - 1, cut at the last
// group. The index of every group is computed 32 at a time from the whole plaintext and
// those of the set compressed into a list, whose weights are then read one by one; the
// kept weights of the set are summed 32 at a time. Integer sums in any order agree.
template <int GroupLength>
VECTOR_CODE std::int32_t trial_change_vector(IncrementalClimb& climb) {
    const int last_group = climb.n - 3;
    if (last_group < 0) return 0;
    const std::uint64_t* set = climb.trial_set;
    const std::uint16_t* plain = climb.plain + GROUP_LEAD;
    const std::uint16_t* kept = climb.weight + GROUP_LEAD;
    std::uint16_t* indexes = climb.trial_groups;
    const __m512i twenty_six = _mm512_set1_epi16(26);
    __m512i kept_sum = _mm512_setzero_si512();
    int count = 0;
    const int last_word = last_group >> 6;
    for (int w = 0; w <= last_word; ++w) {
        std::uint64_t groups = set[w] | set[w] >> 1 | set[w + 1] << 63;
        if constexpr (GroupLength == 3) groups |= set[w] >> 2 | set[w + 1] << 62;
        if (w == last_word) groups &= ~std::uint64_t{0} >> (63 - (last_group & 63));
        for (int half = 0; half < 2; ++half) {
            const int k = 64 * w + 32 * half;
            const auto chosen = static_cast<__mmask32>(groups >> 32 * half);
            __m512i index = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_loadu_si512(plain + k), twenty_six),
                                             _mm512_loadu_si512(plain + k + 1));
            if constexpr (GroupLength == 3)
                index = _mm512_add_epi16(_mm512_mullo_epi16(index, twenty_six), _mm512_loadu_si512(plain + k + 2));
            _mm512_storeu_si512(indexes + count, _mm512_maskz_compress_epi16(chosen, index));
            count += __builtin_popcount(chosen);
            const __m512i kept_weights = _mm512_maskz_loadu_epi16(chosen, kept + k);
            // Widened to 32 bits by interleaving with zeros (the order of the lanes is lost).
            kept_sum = _mm512_add_epi32(kept_sum, _mm512_unpacklo_epi16(kept_weights, _mm512_setzero_si512()));
            kept_sum = _mm512_add_epi32(kept_sum, _mm512_unpackhi_epi16(kept_weights, _mm512_setzero_si512()));
        }
    }
    alignas(64) std::int32_t kept_lanes[16];
    _mm512_store_si512(kept_lanes, kept_sum);
    std::int32_t change = 0;
    for (const std::int32_t lane : kept_lanes) change -= lane;
    return change + sum_of_weights(climb.weights, indexes, count);
}

bool processor_has_vector_trials() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("popcnt");
}
#else
void decipher_trial_vector(IncrementalClimb&, int, int) {}

template <int GroupLength>
std::int32_t trial_change_vector(IncrementalClimb&) {
    return 0;
}

bool processor_has_vector_trials() {
    return false;
}
#endif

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
            if (climb.vector_trials) {
                decipher_trial_vector(climb, i, j);
                const std::int32_t sum = climb.sum + trial_change_vector<GroupLength>(climb);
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
    climb.vector_trials = processor_has_vector_trials();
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
    compute_step_table(settings, climb.n, climb.steps);
    for (int t = 0; t < climb.n; ++t)
        for (int place = 0; place < ALPHABET_LETTERS; ++place) climb.step_rows[place][t] = climb.steps.place[t][place];
    for (std::uint8_t* row : climb.step_rows) std::memset(row + climb.n, 0, POSITION_ROOM - climb.n);
}

std::int32_t incremental_climb_pass(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place) {
    if (climb.group_length == 2) return exchange_pass<2>(climb, alphabet, first_place);
    return exchange_pass<3>(climb, alphabet, first_place);
}

std::int32_t climb_to_top(IncrementalClimb& climb, std::uint8_t* alphabet, int first_place) {
    std::int32_t score = incremental_climb_pass(climb, alphabet, first_place);
    for (;;) {
        const std::int32_t next = incremental_climb_pass(climb, alphabet, first_place);
        if (next <= score) return score;
        score = next;
    }
}

}  // namespace purple
