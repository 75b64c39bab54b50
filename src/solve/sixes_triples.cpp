/*
 * Judges a guess of six letters and a start position by how likely each deciphered letter is after
 * the two before it, then improves guesses under that measure. build_triple_model has to fill the
 * model first; each evaluation derives a fresh weight table from it for the guess at hand and runs
 * the message through that table. climb_sixes_by_triples runs one such climb per start on several
 * threads, then ranks the ends and merges repeats.
 */
#include "solve/sixes_triples.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/thread_pool.h"
#include "stats/ngram.h"

namespace purple {

namespace {

constexpr int STATES = SIXES_LETTERS + 1;  // the six letters by place, then "one of the twenty"
constexpr int UNKNOWN = SIXES_LETTERS;
constexpr double PAIR_SHARE = 0.5;        // weight of the pairs' prediction in a triple's weight

// Log weight of each state triple given the two before it, for one set of six letters.
struct TripleWeights {
    double log_weight[STATES][STATES][STATES];
};

// Splits the alphabet into seven groups, one for each of the six letters and one for the other
// twenty, and adds up the model's weights group by group. Three known letters take one weight,
// three unknown ones 20 x 20 x 20 = 8000. The six must be distinct, or a letter would fall into
// two groups.
TripleWeights triple_weights(const TripleModel& model, const std::uint8_t* sixes) {
    bool is_sixes[ALPHABET_LETTERS] = {};
    for (int k = 0; k < SIXES_LETTERS; ++k) is_sixes[sixes[k] - 'A'] = true;
    std::vector<int> members[STATES];
    for (int k = 0; k < SIXES_LETTERS; ++k) members[k].push_back(sixes[k] - 'A');
    for (int letter = 0; letter < ALPHABET_LETTERS; ++letter)
        if (!is_sixes[letter]) members[UNKNOWN].push_back(letter);

    double sum[STATES][STATES][STATES] = {};
    for (int i = 0; i < STATES; ++i)
        for (int j = 0; j < STATES; ++j)
            for (int l = 0; l < STATES; ++l)
                for (const int x : members[i])
                    for (const int y : members[j])
                        for (const int z : members[l]) sum[i][j][l] += model.weight[676 * x + 26 * y + z];
    TripleWeights weights;
    // The lumped state says only that the letter is one of twenty, so its share is divided among
    // them: 0.8 counts as 0.8 / 20 = 0.04. Without this, guesses that leave more of the text
    // unknown would score too well.
    const double any_of_twenty = std::log(static_cast<double>(TWENTIES_LETTERS));
    for (int i = 0; i < STATES; ++i) {
        for (int j = 0; j < STATES; ++j) {
            // Scales the seven shares after each pair of states to add up to 1. The model leaves
            // no weight at 0, so neither the division nor the logarithm meets a zero.
            double total = 0;
            for (int l = 0; l < STATES; ++l) total += sum[i][j][l];
            for (int l = 0; l < STATES; ++l)
                weights.log_weight[i][j][l] =
                    std::log(sum[i][j][l] / total) - (l == UNKNOWN ? any_of_twenty : 0.0);
        }
    }
    return weights;
}

double evaluate(const TripleModel& model, const Ciphertext& ciphertext, const std::uint8_t* sixes, int position) {
    const TripleWeights weights = triple_weights(model, sixes);
    int place_of[ALPHABET_LETTERS];
    std::fill(place_of, place_of + ALPHABET_LETTERS, -1);
    for (int k = 0; k < SIXES_LETTERS; ++k) place_of[sixes[k] - 'A'] = k;
    double total = 0;
    // Placeholders until two letters have been read. The first two letters add nothing to the
    // total, so a message shorter than three letters scores 0.
    int before = UNKNOWN, last = UNKNOWN;
    int switch_position = position;
    for (int t = 0; t < ciphertext.n; ++t) {
        const int place = place_of[ciphertext.letters[t] - 'A'];
        // Contacts count from 1 and states from 0, hence the + 1 and - 1.
        const int state = place < 0 ? UNKNOWN : sixes_output_contact(switch_position, place + 1) - 1;
        if (t >= 2) total += weights.log_weight[before][last][state];
        before = last;
        last = state;
        // The switch steps on every letter, also on those outside the six, and wraps to 0 after
        // the last position.
        switch_position = switch_position + 1 == SWITCH_POSITIONS ? 0 : switch_position + 1;
    }
    return total;
}

// Keeps a change of `sixes` while it raises the likelihood; returns the final likelihood.
double climb(const TripleModel& model, const Ciphertext& ciphertext, std::uint8_t* sixes, int position) {
    double best = evaluate(model, ciphertext, sixes, position);
    // Judges `sixes` as already changed in place; on false the caller must undo the change. Ties
    // are refused, so the score rises with each kept change and the climb can't circle among equal
    // guesses.
    auto keep_if_better = [&]() {
        const double score = evaluate(model, ciphertext, sixes, position);
        if (score <= best) return false;
        best = score;
        return true;
    };
    // Ends after a whole pass without a gain, which costs 15 exchanges and 6 x 20 replacements,
    // 135 evaluations.
    for (bool improved = true; improved;) {
        improved = false;
        for (int k = 0; k < SIXES_LETTERS; ++k) {
            for (int l = k + 1; l < SIXES_LETTERS; ++l) {
                std::swap(sixes[k], sixes[l]);
                if (keep_if_better()) improved = true;
                else std::swap(sixes[k], sixes[l]);
            }
        }
        for (int k = 0; k < SIXES_LETTERS; ++k) {
            for (std::uint8_t letter = 'A'; letter <= 'Z'; ++letter) {
                // Skips letters already among the six, which keeps them distinct as triple_weights
                // needs.
                if (std::find(sixes, sixes + SIXES_LETTERS, letter) != sixes + SIXES_LETTERS) continue;
                const std::uint8_t old = sixes[k];
                sixes[k] = letter;
                if (keep_if_better()) improved = true;
                else sixes[k] = old;
            }
        }
    }
    return best;
}


}  // namespace

// Counts letters, pairs and triples in one pass, then smooths the triples. An unseen triple whose
// pairs occur 9 and 4 times around a middle letter seen 100 times gets 0.5 x 9.1 x 4.1 / 102.6,
// about 0.18.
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
    return true;
}

double sixes_triple_likelihood(const TripleModel& model, const Ciphertext& ciphertext,
                               const std::uint8_t sixes[SIXES_LETTERS], int position) {
    return evaluate(model, ciphertext, sixes, position);
}

std::vector<SixesCandidate> climb_sixes_by_triples(const TripleModel& model, const Ciphertext& ciphertext,
                                                   const std::vector<SixesCandidate>& starts, int count,
                                                   int threads) {
    // The climbs change letters in place, so they work on a copy. Each task writes only its own
    // slot, so the outcome doesn't depend on which thread finishes first.
    std::vector<SixesCandidate> climbed = starts;
    std::vector<double> likelihood(starts.size());
    parallel_for(static_cast<int>(starts.size()), threads, [&](int k, int) {
        SixesCandidate& candidate = climbed[static_cast<std::size_t>(k)];
        likelihood[static_cast<std::size_t>(k)] = climb(model, ciphertext, candidate.sixes, candidate.position - 1);
        candidate.score = 0;
        candidate.by_likelihood = true;
    });
    // Sorts indices because the likelihoods lie in a separate vector; equal ones keep the order of
    // their starts.
    std::vector<std::size_t> order(starts.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return likelihood[a] > likelihood[b]; });
    std::vector<SixesCandidate> sorted;
    for (const std::size_t k : order) sorted.push_back(climbed[k]);
    // With a single list, taking in turn just drops climbs that ended at the same result and stops
    // at `count`.
    return take_sixes_candidates_in_turn({sorted}, count);
}

// Goes round by round, skipping lists that have run out. For {A, B}, {A, C}, {D} and a count of 3,
// the first round gives A and D, the second adds B.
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
