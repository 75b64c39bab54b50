#include "solve/sixes/sixes_likelihood.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/fixed_sequence.h"
#include "engine/thread_pool.h"
#include "solve/sixes/six_letter_climb.h"
#include "stats/ngram.h"

namespace purple {

namespace {

constexpr int UNKNOWN = ALPHABET_LETTERS;  // a position that holds one of the twenty other letters
constexpr int ATTACK_STARTS = 4;           // distinct letter sets taken from the attack's climbs
constexpr int OTHER_STARTS = 8;            // further starts at every position

// What one climb at one sixes start position needs.
struct PositionSearch {
    const PairModel* model = nullptr;
    const Ciphertext* ciphertext = nullptr;
    int position = 0;
    // out[s][k]: for a cipher letter at sixes place k with the switch at s, the place deciphered.
    std::uint8_t out[SWITCH_POSITIONS][SIXES_LETTERS];
};

PositionSearch position_search(const PairModel& model, const Ciphertext& ciphertext, int position) {
    PositionSearch search;
    search.model = &model;
    search.ciphertext = &ciphertext;
    search.position = position;
    for (int s = 0; s < SWITCH_POSITIONS; ++s)
        for (int k = 0; k < SIXES_LETTERS; ++k)
            search.out[s][k] = static_cast<std::uint8_t>(sixes_output_contact(s, k + 1) - 1);
    return search;
}

double evaluate(const PositionSearch& search, const std::uint8_t* sixes) {
    const PairModel& model = *search.model;
    int place_of[ALPHABET_LETTERS];
    std::fill(place_of, place_of + ALPHABET_LETTERS, -1);
    for (int k = 0; k < SIXES_LETTERS; ++k) place_of[sixes[k] - 'A'] = k;

    // The decipherment as a chain of letters, each weighed given the one before it. A position
    // whose cipher letter is not one of the six holds one of the twenty others; as their order
    // is unknown, each of them is taken to give any of the twenty cipher letters alike (1/20).
    // Those positions are lumped into one state, weighed by the pair probabilities summed over
    // the twenty letters.
    double first[ALPHABET_LETTERS] = {};   // probability of a pair starting with the letter
    double row[ALPHABET_LETTERS] = {};     // ... with the letter, then one of the twenty
    double column[ALPHABET_LETTERS] = {};  // ... with one of the twenty, then the letter
    double unknown_first = 0;              // ... with one of the twenty
    double unknown_pair = 0;               // ... with one of the twenty, then one of the twenty
    for (int x = 0; x < ALPHABET_LETTERS; ++x) {
        for (int y = 0; y < ALPHABET_LETTERS; ++y) {
            const double p = model.probability[x][y];
            first[x] += p;
            if (place_of[x] < 0) {
                unknown_first += p;
                column[y] += p;
            }
            if (place_of[y] < 0) {
                row[x] += p;
                if (place_of[x] < 0) unknown_pair += p;
            }
        }
    }
    const double any_of_twenty = std::log(static_cast<double>(TWENTIES_LETTERS));
    double weight[ALPHABET_LETTERS + 1][ALPHABET_LETTERS + 1];
    for (int x = 0; x < ALPHABET_LETTERS; ++x) {
        const double log_first = std::log(first[x]);
        for (int y = 0; y < ALPHABET_LETTERS; ++y) weight[x][y] = model.log_probability[x][y] - log_first;
        weight[x][UNKNOWN] = std::log(row[x]) - log_first - any_of_twenty;
        weight[UNKNOWN][x] = std::log(column[x]) - std::log(unknown_first);
    }
    weight[UNKNOWN][UNKNOWN] = std::log(unknown_pair) - std::log(unknown_first) - any_of_twenty;

    const Ciphertext& text = *search.ciphertext;
    double sum = 0;
    int previous = UNKNOWN;
    int sixes_position = search.position;
    for (int t = 0; t < text.n; ++t) {
        const int place = place_of[text.letters[t] - 'A'];
        const int letter = place < 0 ? UNKNOWN : sixes[search.out[sixes_position][place]] - 'A';
        if (t > 0) sum += weight[previous][letter];
        previous = letter;
        sixes_position = sixes_position + 1 == SWITCH_POSITIONS ? 0 : sixes_position + 1;
    }
    return sum;
}

// Exchanges within the six and replacements of one of them by another letter, kept while they
// raise the likelihood.
double climb(const PositionSearch& search, std::uint8_t* sixes) {
    return climb_six_letters(sixes, [&](const std::uint8_t* guess) { return evaluate(search, guess); });
}

struct Found {
    std::uint8_t sixes[SIXES_LETTERS];
    int position = 0;
    double likelihood = 0;
};

void random_sixes(std::uint64_t& state, std::uint8_t* sixes) {
    std::uint8_t letters[ALPHABET_LETTERS];
    for (int k = 0; k < ALPHABET_LETTERS; ++k) letters[k] = static_cast<std::uint8_t>('A' + k);
    for (int k = 0; k < SIXES_LETTERS; ++k) {
        const int pick = k + static_cast<int>(next_fixed_value(state) % static_cast<std::uint64_t>(ALPHABET_LETTERS - k));
        std::swap(letters[k], letters[pick]);
        sixes[k] = letters[k];
    }
}

// The result of a climb from each start at one position.
std::vector<Found> search_position(const PairModel& model, const Ciphertext& ciphertext, int position,
                                   const PositionClimbs* attack) {
    const PositionSearch search = position_search(model, ciphertext, position);

    std::vector<std::array<std::uint8_t, SIXES_LETTERS>> starts;
    if (attack) {
        int order[SIXES_RETRIES];
        for (int r = 0; r < SIXES_RETRIES; ++r) order[r] = r;
        std::stable_sort(order, order + SIXES_RETRIES, [&](int a, int b) { return attack->score[a] > attack->score[b]; });
        for (int r = 0; r < SIXES_RETRIES && static_cast<int>(starts.size()) < ATTACK_STARTS; ++r) {
            const std::uint8_t* letters = attack->sixes[order[r]];
            bool repeated = false;
            for (const auto& start : starts) repeated = repeated || same_sixes_letters(start.data(), letters);
            if (repeated) continue;
            std::array<std::uint8_t, SIXES_LETTERS> start;
            std::copy(letters, letters + SIXES_LETTERS, start.begin());
            starts.push_back(start);
        }
    }
    std::uint64_t state = 0x5eed0000u + static_cast<std::uint64_t>(position);
    for (int k = 0; k < OTHER_STARTS; ++k) {
        std::array<std::uint8_t, SIXES_LETTERS> start;
        random_sixes(state, start.data());
        starts.push_back(start);
    }

    std::vector<Found> found;
    for (const auto& start : starts) {
        Found result;
        std::copy(start.begin(), start.end(), result.sixes);
        result.position = position;
        result.likelihood = climb(search, result.sixes);
        found.push_back(result);
    }
    return found;
}

}  // namespace

double sixes_likelihood(const PairModel& model, const Ciphertext& ciphertext, const std::uint8_t sixes[SIXES_LETTERS],
                        int position) {
    const PositionSearch search = position_search(model, ciphertext, position);
    return evaluate(search, sixes);
}

std::vector<SixesCandidate> likely_sixes_candidates(const PairModel& model, const Ciphertext& ciphertext,
                                                    const std::vector<PositionClimbs>& attack_climbs, int count,
                                                    int threads) {
    std::vector<std::vector<Found>> by_position(SWITCH_POSITIONS);
    parallel_for(SWITCH_POSITIONS, threads, [&](int p, int) {
        const PositionClimbs* attack =
            p < static_cast<int>(attack_climbs.size()) ? &attack_climbs[static_cast<std::size_t>(p)] : nullptr;
        by_position[static_cast<std::size_t>(p)] = search_position(model, ciphertext, p, attack);
    });

    std::vector<Found> all;
    for (const auto& found : by_position) all.insert(all.end(), found.begin(), found.end());
    std::stable_sort(all.begin(), all.end(), [](const Found& a, const Found& b) { return a.likelihood > b.likelihood; });
    std::vector<SixesCandidate> picked;
    for (const Found& found : all) {
        SixesCandidate candidate;
        std::copy(found.sixes, found.sixes + SIXES_LETTERS, candidate.sixes);
        candidate.position = found.position + 1;
        candidate.by_likelihood = true;
        add_new_candidate(picked, candidate, count);
    }
    return picked;
}

}  // namespace purple
