#include "engine/step_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace purple {

namespace {

void transpose_positions(const StepTable& steps, int first, int last, std::uint8_t (*rows)[POSITION_ROOM]) {
    for (int t = first; t < last; ++t)
        for (int place = 0; place < ALPHABET_LETTERS; ++place) rows[place][t] = steps.place[t][place];
}

#if defined(__SSE2__)
constexpr int BLOCK = 16;

// Places first_place .. first_place+15 of positions t .. t+15: sixteen lines of sixteen bytes
// turned into sixteen rows. Each round interleaves neighbouring lines in units twice as wide
// as the round before; after four rounds line k holds byte r(k) of every input line, r(k)
// being k with its four bits in reverse order.
void transpose_block(const StepTable& steps, int t, int first_place, std::uint8_t (*rows)[POSITION_ROOM]) {
    __m128i line[BLOCK];
    for (int k = 0; k < BLOCK; ++k)
        line[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(steps.place[t + k] + first_place));
    __m128i next[BLOCK];
    // One round: lines 2k and 2k+1 interleaved, their low halves to line k, their high halves
    // to line k+8.
    const auto interleave = [](const __m128i* in, __m128i* out, auto low, auto high) {
        for (int k = 0; k < BLOCK / 2; ++k) {
            out[k] = low(in[2 * k], in[2 * k + 1]);
            out[k + BLOCK / 2] = high(in[2 * k], in[2 * k + 1]);
        }
    };
    interleave(line, next, [](__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); },
               [](__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); });
    interleave(next, line, [](__m128i a, __m128i b) { return _mm_unpacklo_epi16(a, b); },
               [](__m128i a, __m128i b) { return _mm_unpackhi_epi16(a, b); });
    interleave(line, next, [](__m128i a, __m128i b) { return _mm_unpacklo_epi32(a, b); },
               [](__m128i a, __m128i b) { return _mm_unpackhi_epi32(a, b); });
    interleave(next, line, [](__m128i a, __m128i b) { return _mm_unpacklo_epi64(a, b); },
               [](__m128i a, __m128i b) { return _mm_unpackhi_epi64(a, b); });
    constexpr int reversed[BLOCK] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (int k = 0; k < BLOCK; ++k)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[first_place + reversed[k]] + t), line[k]);
}
#endif

}  // namespace

void transpose_step_table_plain(const StepTable& steps, int n, std::uint8_t (*rows)[POSITION_ROOM]) {
    transpose_positions(steps, 0, n, rows);
}

void transpose_step_table(const StepTable& steps, int n, std::uint8_t (*rows)[POSITION_ROOM]) {
#if defined(__SSE2__)
    int t = 0;
    for (; t + BLOCK <= n; t += BLOCK) {
        transpose_block(steps, t, 0, rows);
        transpose_block(steps, t, ALPHABET_LETTERS - BLOCK, rows);  // places 10-25
    }
    transpose_positions(steps, t, n, rows);
#else
    transpose_step_table_plain(steps, n, rows);
#endif
}

}  // namespace purple
