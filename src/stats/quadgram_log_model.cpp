#include "stats/quadgram_log_model.h"

#include <cmath>
#include <cstddef>

namespace purple {

namespace {

constexpr std::size_t L = 26;

}  // namespace

void build_quadgram_log_model(const SourceText& source, QuadgramLogModel& model) {
    const std::vector<std::uint8_t>& text = source.letters;
    const std::size_t n = text.size();
    // Groups of each length counted where they start, and how often each shorter group leads
    // one a letter longer.
    std::vector<double> singles(L), pairs(L * L), triples(L * L * L), quadruples(L * L * L * L);
    std::vector<double> letter_leads(L), pair_leads(L * L), triple_leads(L * L * L);
    for (std::size_t t = 0; t < n; ++t) {
        const std::size_t a = text[t] - 'A';
        singles[a] += 1;
        if (t + 1 >= n) continue;
        const std::size_t ab = L * a + (text[t + 1] - 'A');
        pairs[ab] += 1, letter_leads[a] += 1;
        if (t + 2 >= n) continue;
        const std::size_t abc = L * ab + (text[t + 2] - 'A');
        triples[abc] += 1, pair_leads[ab] += 1;
        if (t + 3 >= n) continue;
        quadruples[L * abc + (text[t + 3] - 'A')] += 1, triple_leads[abc] += 1;
    }
    model.weights.assign(QUADGRAM_ENTRIES, 0);
    const double letter_share = 1 - QUADGRAM_MODEL_SHARE - QUADGRAM_MODEL_TRIPLE_SHARE - QUADGRAM_MODEL_PAIR_SHARE;
    for (std::size_t wxy = 0; wxy < L * L * L; ++wxy) {
        const std::size_t xy = wxy % (L * L), y = wxy % L;
        for (std::size_t z = 0; z < L; ++z) {
            const double single = (singles[z] + 0.5) / (static_cast<double>(n) + 0.5 * L);
            const double pair = letter_leads[y] > 0 ? pairs[L * y + z] / letter_leads[y] : single;
            double p = QUADGRAM_MODEL_PAIR_SHARE * pair, rest = letter_share;
            if (pair_leads[xy] > 0) p += QUADGRAM_MODEL_TRIPLE_SHARE * triples[L * xy + z] / pair_leads[xy];
            else rest += QUADGRAM_MODEL_TRIPLE_SHARE;
            if (triple_leads[wxy] > 0) p += QUADGRAM_MODEL_SHARE * quadruples[L * wxy + z] / triple_leads[wxy];
            else rest += QUADGRAM_MODEL_SHARE;
            p += rest * single;
            model.weights[L * wxy + z] = static_cast<std::int32_t>(std::lround(100 * std::log2(p)));
        }
    }
}

std::int32_t quadgram_log_sum(const QuadgramLogModel& model, const std::uint8_t* letters, int n) {
    std::int32_t sum = 0;
    for (int t = 0; t + 3 < n; ++t)
        sum += model.weights[L * L * L * letters[t] + L * L * letters[t + 1] + L * letters[t + 2] + letters[t + 3]];
    return sum;
}

}  // namespace purple
