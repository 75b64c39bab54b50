#include "stats/trigram_log_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace purple {

namespace {

constexpr std::size_t L = ALPHABET_LETTERS;

std::size_t pair_at(std::size_t x, std::size_t y) { return L * x + y; }
std::size_t triple_at(std::size_t x, std::size_t y, std::size_t z) { return L * L * x + L * y + z; }

}  // namespace

void build_trigram_log_model(const SourceText& source, NgramTable& table) {
    std::vector<std::uint8_t> codes(source.letters.size());
    for (std::size_t t = 0; t < codes.size(); ++t) codes[t] = static_cast<std::uint8_t>(source.letters[t] - 'A');
    const std::size_t n = codes.size();
    std::vector<double> triples(TRIGRAM_ENTRIES), pairs(BIGRAM_ENTRIES), singles(L);
    for (std::size_t t = 0; t < n; ++t) {
        singles[codes[t]] += 1;
        if (t + 1 < n) pairs[pair_at(codes[t], codes[t + 1])] += 1;
        if (t + 2 < n) triples[triple_at(codes[t], codes[t + 1], codes[t + 2])] += 1;
    }
    // How often each pair and each letter leads a longer group.
    std::vector<double> pair_leads(BIGRAM_ENTRIES), letter_leads(L);
    for (std::size_t x = 0; x < L; ++x)
        for (std::size_t y = 0; y < L; ++y) {
            for (std::size_t z = 0; z < L; ++z) pair_leads[pair_at(x, y)] += triples[triple_at(x, y, z)];
            letter_leads[x] += pairs[pair_at(x, y)];
        }
    const double letter_share = 1 - LOG_MODEL_TRIGRAM_SHARE - LOG_MODEL_PAIR_SHARE;
    std::vector<double> log_p(TRIGRAM_ENTRIES);
    for (std::size_t x = 0; x < L; ++x)
        for (std::size_t y = 0; y < L; ++y)
            for (std::size_t z = 0; z < L; ++z) {
                const double single = (singles[z] + 0.5) / (static_cast<double>(n) + 0.5 * L);
                const double pair = letter_leads[y] > 0 ? pairs[pair_at(y, z)] / letter_leads[y] : single;
                const double lead = pair_leads[pair_at(x, y)];
                const double p = lead > 0 ? LOG_MODEL_TRIGRAM_SHARE * triples[triple_at(x, y, z)] / lead +
                                                LOG_MODEL_PAIR_SHARE * pair + letter_share * single
                                          : LOG_MODEL_PAIR_SHARE * pair + (1 - LOG_MODEL_PAIR_SHARE) * single;
                log_p[triple_at(x, y, z)] = std::log2(p);
            }
    const double least = *std::min_element(log_p.begin(), log_p.end());
    table.form = NgramForm::trigram;
    table.weights.assign(TRIGRAM_ENTRIES, 0);
    for (std::size_t at = 0; at < log_p.size(); ++at)
        table.weights[at] = static_cast<std::int32_t>(std::lround(100 * (log_p[at] - least)));
}

}  // namespace purple
