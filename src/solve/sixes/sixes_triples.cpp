#include "solve/sixes/sixes_triples.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/thread_pool.h"
#include "solve/sixes/six_letter_climb.h"
#include "stats/ngram.h"

namespace purple {

namespace {

constexpr int STATES = TRIPLE_STATES;
constexpr int UNKNOWN = SIXES_LETTERS;
constexpr double PAIR_SHARE = 0.5;        // weight of the pairs' prediction in a triple's weight

}  // namespace

TripleWeights triple_weights(const TripleModel& model, const std::uint8_t* sixes) {
    // Each state as signed letters of the extended table: a sixes letter alone, or "one of the
    // twenty" as any letter less each of the six. A sum takes its terms letter by letter of
    // the first place, then the second, then the third.
    struct Term {
        int letter;
        double sign;
    };
    Term terms[STATES][SIXES_LETTERS + 1];
    int count[STATES];
    for (int k = 0; k < SIXES_LETTERS; ++k) {
        terms[k][0] = {sixes[k] - 'A', 1.0};
        count[k] = 1;
        terms[UNKNOWN][k + 1] = {sixes[k] - 'A', -1.0};
    }
    terms[UNKNOWN][0] = {ANY_LETTER, 1.0};
    count[UNKNOWN] = SIXES_LETTERS + 1;

    // The sums of one first and second state are made side by side for every third state:
    // each sum's additions are one chain, and the seven chains overlap.
    double sum[STATES][STATES][STATES];
    for (int i = 0; i < STATES; ++i)
        for (int j = 0; j < STATES; ++j) {
            double total[STATES] = {};
            for (int a = 0; a < count[i]; ++a)
                for (int b = 0; b < count[j]; ++b) {
                    const double sign = terms[i][a].sign * terms[j][b].sign;
                    const double* row =
                        &model.extended[EXTENDED_SIDE * (EXTENDED_SIDE * terms[i][a].letter + terms[j][b].letter)];
                    for (int l = 0; l < SIXES_LETTERS; ++l) total[l] += sign * row[terms[l][0].letter];
                    for (int c = 0; c < count[UNKNOWN]; ++c)
                        total[UNKNOWN] += sign * terms[UNKNOWN][c].sign * row[terms[UNKNOWN][c].letter];
                }
            for (int l = 0; l < STATES; ++l) sum[i][j][l] = total[l];
        }
    TripleWeights weights;
    const double any_of_twenty = std::log(static_cast<double>(TWENTIES_LETTERS));
    for (int i = 0; i < STATES; ++i) {
        for (int j = 0; j < STATES; ++j) {
            double total = 0;
            for (int l = 0; l < STATES; ++l) total += sum[i][j][l];
            for (int l = 0; l < STATES; ++l)
                weights.log_weight[i][j][l] =
                    std::log(sum[i][j][l] / total) - (l == UNKNOWN ? any_of_twenty : 0.0);
        }
    }
    return weights;
}

double weighed_triple_likelihood(const TripleWeights& weights, const std::uint8_t* letters, int n,
                                 const std::uint8_t* sixes, int position) {
    int place_of[ALPHABET_LETTERS];
    std::fill(place_of, place_of + ALPHABET_LETTERS, -1);
    for (int k = 0; k < SIXES_LETTERS; ++k) place_of[sixes[k] - 'A'] = k;
    double total = 0;
    int before = UNKNOWN, last = UNKNOWN;
    int switch_position = position;
    for (int t = 0; t < n; ++t) {
        const int place = place_of[letters[t] - 'A'];
        const int state = place < 0 ? UNKNOWN : sixes_output_contact(switch_position, place + 1) - 1;
        if (t >= 2) total += weights.log_weight[before][last][state];
        before = last;
        last = state;
        switch_position = switch_position + 1 == SWITCH_POSITIONS ? 0 : switch_position + 1;
    }
    return total;
}

void weighed_triple_likelihoods(const TripleWeights& weights, const std::uint8_t* letters, int n,
                                const std::uint8_t* sixes, double likelihood[SWITCH_POSITIONS]) {
    // state_at[place + 1][r]: the state of a letter at sixes place `place` (-1: none of the six)
    // at switch position r mod 25, for r below 50, so that the positions at one letter read
    // their states as one row.
    std::uint8_t state_at[SIXES_LETTERS + 1][2 * SWITCH_POSITIONS];
    for (int r = 0; r < 2 * SWITCH_POSITIONS; ++r) {
        state_at[0][r] = UNKNOWN;
        for (int k = 0; k < SIXES_LETTERS; ++k)
            state_at[k + 1][r] = static_cast<std::uint8_t>(sixes_output_contact(r % SWITCH_POSITIONS, k + 1) - 1);
    }
    std::uint8_t row_of[ALPHABET_LETTERS] = {};
    for (int k = 0; k < SIXES_LETTERS; ++k) row_of[sixes[k] - 'A'] = static_cast<std::uint8_t>(k + 1);
    const double* log_weight = &weights.log_weight[0][0][0];
    // For each start position: the states of the two letters before as 7 before + last, and the last.
    int pair[SWITCH_POSITIONS], last[SWITCH_POSITIONS];
    double total[SWITCH_POSITIONS];
    for (int p = 0; p < SWITCH_POSITIONS; ++p) pair[p] = STATES * UNKNOWN + UNKNOWN, last[p] = UNKNOWN, total[p] = 0;
    for (int t = 0, r = 0; t < n; ++t, r = r + 1 == SWITCH_POSITIONS ? 0 : r + 1) {
        const std::uint8_t* state = state_at[row_of[letters[t] - 'A']] + r;
        if (t >= 2)
            for (int p = 0; p < SWITCH_POSITIONS; ++p) total[p] += log_weight[STATES * pair[p] + state[p]];
        for (int p = 0; p < SWITCH_POSITIONS; ++p) {
            pair[p] = STATES * last[p] + state[p];
            last[p] = state[p];
        }
    }
    std::copy(total, total + SWITCH_POSITIONS, likelihood);
}

namespace {

double evaluate(const TripleModel& model, const Ciphertext& ciphertext, const std::uint8_t* sixes, int position) {
    return weighed_triple_likelihood(triple_weights(model, sixes), ciphertext.letters, ciphertext.n, sixes, position);
}

// Keeps a change of `sixes` while it raises the likelihood; returns the final likelihood.
double climb(const TripleModel& model, const Ciphertext& ciphertext, std::uint8_t* sixes, int position) {
    return climb_six_letters(
        sixes, [&](const std::uint8_t* guess) { return evaluate(model, ciphertext, guess, position); });
}


}  // namespace

bool build_triple_model(const SourceText& source, TripleModel& model) {
    const std::uint8_t* letters = source.letters.data();
    const int n = static_cast<int>(source.letters.size());
    if (n < 3) return false;
    double singles[ALPHABET_LETTERS] = {}, pairs[ALPHABET_LETTERS][ALPHABET_LETTERS] = {};
    model.weight.assign(TRIGRAM_ENTRIES, 0.0);
    for (int k = 0; k < n; ++k) {
        const int x = letters[k] - 'A';
        singles[x] += 1;
        if (k + 1 < n) pairs[x][letters[k + 1] - 'A'] += 1;
        if (k + 2 < n) model.weight[676 * x + 26 * (letters[k + 1] - 'A') + (letters[k + 2] - 'A')] += 1;
    }
    // Each triple also gets a share of what its two pairs predict, with every pair and letter
    // counted a little more than seen so that the prediction is never 0.
    for (int x = 0; x < ALPHABET_LETTERS; ++x)
        for (int y = 0; y < ALPHABET_LETTERS; ++y)
            for (int z = 0; z < ALPHABET_LETTERS; ++z)
                model.weight[676 * x + 26 * y + z] +=
                    PAIR_SHARE * (pairs[x][y] + 0.1) * (pairs[y][z] + 0.1) / (singles[y] + 0.1 * ALPHABET_LETTERS);
    // Sums over any letter in one, two or all three places.
    model.extended.assign(EXTENDED_SIDE * EXTENDED_SIDE * EXTENDED_SIDE, 0.0);
    for (int x = 0; x < ALPHABET_LETTERS; ++x)
        for (int y = 0; y < ALPHABET_LETTERS; ++y)
            for (int z = 0; z < ALPHABET_LETTERS; ++z) {
                const double weight = model.weight[676 * x + 26 * y + z];
                for (const int a : {x, ANY_LETTER})
                    for (const int b : {y, ANY_LETTER})
                        for (const int c : {z, ANY_LETTER})
                            model.extended[EXTENDED_SIDE * EXTENDED_SIDE * a + EXTENDED_SIDE * b + c] += weight;
            }
    return true;
}

double sixes_triple_likelihood(const TripleModel& model, const Ciphertext& ciphertext,
                               const std::uint8_t sixes[SIXES_LETTERS], int position) {
    return evaluate(model, ciphertext, sixes, position);
}

std::vector<SixesCandidate> climb_sixes_by_triples(const TripleModel& model, const Ciphertext& ciphertext,
                                                   const std::vector<SixesCandidate>& starts, int count,
                                                   int threads) {
    std::vector<SixesCandidate> climbed = starts;
    std::vector<double> likelihood(starts.size());
    parallel_for(static_cast<int>(starts.size()), threads, [&](int k, int) {
        SixesCandidate& candidate = climbed[static_cast<std::size_t>(k)];
        likelihood[static_cast<std::size_t>(k)] = climb(model, ciphertext, candidate.sixes, candidate.position - 1);
        candidate.score = 0;
        candidate.by_likelihood = true;
    });
    std::vector<std::size_t> order(starts.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return likelihood[a] > likelihood[b]; });
    std::vector<SixesCandidate> sorted;
    for (const std::size_t k : order) sorted.push_back(climbed[k]);
    return take_sixes_candidates_in_turn({sorted}, count);
}

std::vector<SixesCandidate> take_sixes_candidates_in_turn(const std::vector<std::vector<SixesCandidate>>& lists,
                                                          int count) {
    std::vector<SixesCandidate> taken;
    std::size_t longest = 0;
    for (const auto& list : lists) longest = std::max(longest, list.size());
    for (std::size_t k = 0; k < longest && static_cast<int>(taken.size()) < count; ++k) {
        for (const auto& list : lists)
            if (k < list.size()) add_new_candidate(taken, list[k], count);
    }
    return taken;
}

}  // namespace purple
