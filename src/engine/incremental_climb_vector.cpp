#include "engine/incremental_climb_vector.h"

#include <cstring>

#include "engine/position_sets.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define PURPLE_VECTOR_TRIALS 1
#endif

namespace purple {

#ifdef PURPLE_VECTOR_TRIALS
// Compiled for AVX-512 whatever the build's flags; called only when the processor has it.
#define VECTOR_CODE __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt"), noinline))

namespace {

// The vector path of a trial, without a branch on the text. Exchanges places i and j, keeps
// the trial positions as a set and deciphers every position of the text, 64 at a time, from
// three rows of the step table by place and the new alphabet held in a register. Positions
// that do not change get their letter again, so a rejected trial needs no undo.
VECTOR_CODE void decipher_trial_512(IncrementalClimb& climb, int i, int j) {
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

// The groups of word w (groups 64 w .. 64 w + 63) that hold a position of the trial set: the set
// moved back by up to GroupLength - 1 places, cut at the last group.
template <int GroupLength>
std::uint64_t groups_of_word(const std::uint64_t* set, int w, int last_group) {
    std::uint64_t groups = set[w] | set[w] >> 1 | set[w + 1] << 63;
    if constexpr (GroupLength == 3) groups |= set[w] >> 2 | set[w + 1] << 62;
    if (w == last_group >> 6) groups &= ~std::uint64_t{0} >> (63 - (last_group & 63));
    return groups;
}

// The change of the vector path, over groups rather than positions: the groups holding a
// trial position are the trial set moved back by up to GroupLength - 1, cut at the last
// group. The index of every group is computed 32 at a time from the whole plaintext and
// those of the set compressed into a list, whose weights are then read one by one; the
// kept weights of the set are summed 32 at a time. Integer sums in any order agree.
template <int GroupLength>
VECTOR_CODE std::int32_t trial_change_of_groups(IncrementalClimb& climb) {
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
        const std::uint64_t groups = groups_of_word<GroupLength>(set, w, last_group);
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
    _mm256_zeroupper();  // as on the AVX2 path below
    std::int32_t change = 0;
    for (const std::int32_t lane : kept_lanes) change -= lane;
    return change + sum_of_weights(climb.weights, indexes, count);
}

}  // namespace

// The same trial in 256-bit registers (AVX2): the text deciphered 32 positions at a time, the
// 26 letters looked up as two halves of 16 bytes, and the indexes of all groups computed 16 at
// a time; AVX2 has no compress instruction, so a table of byte shuffles packs those of the
// trial set into a list.
#define AVX2_CODE __attribute__((target("avx2,bmi,popcnt"), noinline))

namespace {

// Byte k of the result is all ones where bit k of `bits` is set.
__attribute__((target("avx2"), always_inline)) inline __m256i byte_mask_of(std::uint32_t bits) {
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3,
                                            3, 3, 3, 3, 3, 3, 3);
    const __m256i bit_of_byte = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    const __m256i bytes = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)), spread);
    return _mm256_cmpeq_epi8(_mm256_and_si256(bytes, bit_of_byte), bit_of_byte);
}

AVX2_CODE void decipher_trial_256(IncrementalClimb& climb, int i, int j) {
    const std::uint64_t* at_a = climb.cipher_positions[climb.alphabet[i]];
    const std::uint64_t* at_b = climb.cipher_positions[climb.alphabet[j]];
    const std::uint64_t* out_i = climb.out_positions[i];
    const std::uint64_t* out_j = climb.out_positions[j];
    exchange_places(climb, i, j);
    alignas(32) std::uint8_t letters[32] = {};
    std::memcpy(letters, climb.alphabet, ALPHABET_LETTERS);
    const __m256i low_letters = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(letters)));
    const __m256i high_letters =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(letters + 16)));
    const __m256i fifteen = _mm256_set1_epi8(15);
    const std::uint8_t* row_a = climb.step_rows[j];  // letter a is now at place j
    const std::uint8_t* row_b = climb.step_rows[i];
    const std::uint8_t* row_current = climb.step_rows[CURRENT_PLACES];
    std::uint16_t* plain = climb.plain + GROUP_LEAD;
    for (int w = 0; w < climb.words; ++w) {
        climb.trial_set[w] = at_a[w] | at_b[w] | out_i[w] | out_j[w];
        for (int half = 0; half < 2; ++half) {
            const int base = 64 * w + 32 * half;
            __m256i out = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row_current + base));
            out = _mm256_blendv_epi8(out, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row_a + base)),
                                     byte_mask_of(static_cast<std::uint32_t>(at_a[w] >> 32 * half)));
            out = _mm256_blendv_epi8(out, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row_b + base)),
                                     byte_mask_of(static_cast<std::uint32_t>(at_b[w] >> 32 * half)));
            const __m256i letter = _mm256_blendv_epi8(_mm256_shuffle_epi8(low_letters, out),
                                                      _mm256_shuffle_epi8(high_letters, out),
                                                      _mm256_cmpgt_epi8(out, fifteen));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(plain + base),
                                _mm256_cvtepu8_epi16(_mm256_castsi256_si128(letter)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(plain + base + 16),
                                _mm256_cvtepu8_epi16(_mm256_extracti128_si256(letter, 1)));
        }
    }
    climb.trial_set[climb.words] = 0;
}

// Lane k (16 bits) of the result is all ones where bit k of `bits` is set.
__attribute__((target("avx2"), always_inline)) inline __m256i lane_mask_of(std::uint32_t bits) {
    const __m256i bit_of_lane = _mm256_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192,
                                                  16384, static_cast<short>(0x8000));
    return _mm256_cmpeq_epi16(_mm256_and_si256(_mm256_set1_epi16(static_cast<short>(bits)), bit_of_lane), bit_of_lane);
}

// For each set of eight 16-bit lanes (a byte of bits), the byte shuffle that moves the lanes
// of the set to the front in order.
struct LaneCompress {
    alignas(16) std::uint8_t shuffle[256][16] = {};
    constexpr LaneCompress() {
        for (int bits = 0; bits < 256; ++bits) {
            int to = 0;
            for (int lane = 0; lane < 8; ++lane) {
                if (!(bits >> lane & 1)) continue;
                shuffle[bits][2 * to] = static_cast<std::uint8_t>(2 * lane);
                shuffle[bits][2 * to + 1] = static_cast<std::uint8_t>(2 * lane + 1);
                ++to;
            }
        }
    }
};
constexpr LaneCompress LANE_COMPRESS;

// The groups of the trial set as in the AVX-512 path: the indexes of all groups computed 16 at a
// time from the whole plaintext, those of the set compressed into a list eight lanes at a time
// (a byte shuffle from a table), the kept weights of the set summed 16 at a time; the weights
// of the list are then read one by one.
template <int GroupLength>
AVX2_CODE std::int32_t trial_change_of_groups_avx2(IncrementalClimb& climb) {
    const int last_group = climb.n - 3;
    if (last_group < 0) return 0;
    const std::uint64_t* set = climb.trial_set;
    const std::uint16_t* plain = climb.plain + GROUP_LEAD;
    const std::uint16_t* kept = climb.weight + GROUP_LEAD;
    std::uint16_t* indexes = climb.trial_groups;
    const __m256i twenty_six = _mm256_set1_epi16(26);
    const __m256i zero = _mm256_setzero_si256();
    const auto* table = reinterpret_cast<const __m128i*>(LANE_COMPRESS.shuffle);
    __m256i kept_sum = zero;
    int count = 0;
    const int last_word = last_group >> 6;
    for (int w = 0; w <= last_word; ++w) {
        const std::uint64_t groups = groups_of_word<GroupLength>(set, w, last_group);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const int k = 64 * w + 16 * quarter;
            const auto chosen = static_cast<std::uint32_t>(groups >> 16 * quarter & 0xFFFF);
            __m256i index = _mm256_add_epi16(
                _mm256_mullo_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(plain + k)), twenty_six),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plain + k + 1)));
            if constexpr (GroupLength == 3)
                index = _mm256_add_epi16(_mm256_mullo_epi16(index, twenty_six),
                                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plain + k + 2)));
            const std::uint32_t low = chosen & 0xFF, high = chosen >> 8;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(indexes + count),
                             _mm_shuffle_epi8(_mm256_castsi256_si128(index), _mm_load_si128(table + low)));
            count += __builtin_popcount(low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(indexes + count),
                             _mm_shuffle_epi8(_mm256_extracti128_si256(index, 1), _mm_load_si128(table + high)));
            count += __builtin_popcount(high);
            const __m256i kept_weights = _mm256_and_si256(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kept + k)), lane_mask_of(chosen));
            // Widened to 32 bits by interleaving with zeros (the order of the lanes is lost).
            kept_sum = _mm256_add_epi32(kept_sum, _mm256_unpacklo_epi16(kept_weights, zero));
            kept_sum = _mm256_add_epi32(kept_sum, _mm256_unpackhi_epi16(kept_weights, zero));
        }
    }
    alignas(32) std::int32_t kept_lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(kept_lanes), kept_sum);
    // gcc 12 leaves the upper halves of the registers dirty here, and the code without AVX
    // that follows (the annealing's exp) then ran several times slower.
    _mm256_zeroupper();
    std::int32_t change = 0;
    for (const std::int32_t lane : kept_lanes) change -= lane;
    return change + sum_of_weights(climb.weights, indexes, count);
}

}  // namespace

void decipher_trial_vector(IncrementalClimb& climb, int i, int j) {
    if (climb.trial_path == TrialPath::avx512) decipher_trial_512(climb, i, j);
    else decipher_trial_256(climb, i, j);
}

std::int32_t trial_change_vector(IncrementalClimb& climb) {
    if (climb.trial_path == TrialPath::avx512)
        return climb.group_length == 2 ? trial_change_of_groups<2>(climb) : trial_change_of_groups<3>(climb);
    return climb.group_length == 2 ? trial_change_of_groups_avx2<2>(climb) : trial_change_of_groups_avx2<3>(climb);
}

bool processor_runs(TrialPath path) {
    __builtin_cpu_init();
    switch (path) {
        case TrialPath::portable:
            return true;
        case TrialPath::avx2:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
        case TrialPath::avx512:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
                   __builtin_cpu_supports("popcnt");
    }
    return false;
}
#else
void decipher_trial_vector(IncrementalClimb&, int, int) {}

std::int32_t trial_change_vector(IncrementalClimb&) {
    return 0;
}

bool processor_runs(TrialPath path) {
    return path == TrialPath::portable;
}
#endif

TrialPath widest_trial_path() {
    if (processor_runs(TrialPath::avx512)) return TrialPath::avx512;
    if (processor_runs(TrialPath::avx2)) return TrialPath::avx2;
    return TrialPath::portable;
}

}  // namespace purple
