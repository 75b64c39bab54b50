#include "stats/pair_model.h"

#include <cmath>

namespace purple {

void build_pair_model(const SourceText& source, PairModel& model) {
    const std::uint8_t* letters = source.letters.data();
    const int n = static_cast<int>(source.letters.size());
    double counts[ALPHABET_LETTERS][ALPHABET_LETTERS] = {};
    for (int k = 0; k + 1 < n; ++k) counts[letters[k] - 'A'][letters[k + 1] - 'A'] += 1;
    const double total = (n > 1 ? n - 1 : 0) + 0.5 * ALPHABET_LETTERS * ALPHABET_LETTERS;
    for (int x = 0; x < ALPHABET_LETTERS; ++x) {
        for (int y = 0; y < ALPHABET_LETTERS; ++y) {
            model.probability[x][y] = (counts[x][y] + 0.5) / total;
            model.log_probability[x][y] = std::log(model.probability[x][y]);
        }
    }
}

}  // namespace purple
