/*
 * Searches for the plugboard alphabet under which several pieces of cipher text, each with known
 * settings, score best together. climb_plugboard joins the pieces into one text with one step
 * table, climbs from the caller's alphabet, and if that falls short of `good_enough` runs batches
 * of random starts, each annealed and then climbed. The joined text is shared between threads and
 * only read, while each worker has its own IncrementalClimb. Random numbers come from a fixed
 * sequence seeded by the start's number, so a start's result does not depend on the thread that
 * runs it.
 */
#include "solve/plugboard.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <cmath>
#include <array>
#include <cstring>
#include <memory>

#include "engine/fixed_sequence.h"
#include "engine/incremental_climb.h"
#include "engine/thread_pool.h"
#include "machine/step_table.h"
#include "solve/refine.h"

namespace purple {

namespace {

// `steps` row t belongs to `cipher` letter t. Holding the table by pointer lets a Joined be moved
// without copying the table.
struct Joined {
    std::vector<std::uint8_t> cipher;
    std::unique_ptr<StepTable> steps = std::make_unique<StepTable>();
};

// The pieces one after another, each under its own settings, up to the table's size.
Joined join_pieces(const std::vector<PlugboardPiece>& pieces) {
    Joined joined;
    for (const PlugboardPiece& piece : pieces) {
        // The piece that reaches the table's end is cut to the room left, and those after it are
        // dropped. The letters already joined are also the first free row, so rows have to be
        // computed before the letters are appended.
        const int room = MAX_STEP_TABLE_LETTERS - static_cast<int>(joined.cipher.size());
        const int n = std::min(room, static_cast<int>(piece.cipher->size()));
        if (n <= 0) break;
        compute_step_rows(piece.settings, static_cast<int>(joined.cipher.size()), n, *joined.steps);
        joined.cipher.insert(joined.cipher.end(), piece.cipher->begin(), piece.cipher->begin() + n);
    }
    joined.steps->n = static_cast<int>(joined.cipher.size());
    return joined;
}

// A uniform number in [0, 1) from the fixed sequence.
double unit_value(std::uint64_t& state) {
    // The shift leaves 53 bits, which a double holds exactly, so the largest result is 1 - 2^-53
    // and never rounds up to 1.
    return static_cast<double>(next_fixed_value(state) >> 11) * 0x1.0p-53;
}

// Trigram sum (the score times 100) of the joined text under an arrangement of letter numbers.
std::int32_t joined_sum(const Joined& joined, const std::int32_t* weights, const std::uint8_t* letter_of_place,
                        std::uint8_t* plain) {
    // The inverse of `letter_of_place`. One arrangement serves both ends: a cipher letter is
    // turned into its place, the step table maps that to another place, and `letter_of_place`
    // gives the plain letter there.
    std::uint8_t place_of[ALPHABET_LETTERS];
    for (int place = 0; place < ALPHABET_LETTERS; ++place) place_of[letter_of_place[place]] = static_cast<std::uint8_t>(place);
    const int n = static_cast<int>(joined.cipher.size());
    for (int t = 0; t < n; ++t) plain[t] = letter_of_place[joined.steps->place[t][place_of[joined.cipher[static_cast<std::size_t>(t)] - 'A']]];
    std::int32_t sum = 0;
    // The index is a base-26 number of three letters: 19, 7, 4 gives 676 * 19 + 26 * 7 + 4 =
    // 13030. Texts under three letters sum to 0.
    for (int t = 0; t + 2 < n; ++t) sum += weights[676 * plain[t] + 26 * plain[t + 1] + plain[t + 2]];
    return sum;
}

// Simulated annealing over the arrangement (codes 'A'..'Z'): exchanges of two places, a worse
// one kept with probability exp(change / temperature) as the temperature falls from
// ANNEAL_HOT to ANNEAL_COLD. Leaves the best arrangement seen. A climb from a random start
// stops at the first local top; on short texts there are many, and annealing passes them.
void anneal(const Joined& joined, const NgramTable& trigrams, std::uint64_t seed, std::uint8_t* alphabet) {
    std::uint8_t letters[ALPHABET_LETTERS], best[ALPHABET_LETTERS];
    for (int k = 0; k < ALPHABET_LETTERS; ++k) letters[k] = static_cast<std::uint8_t>(alphabet[k] - 'A');
    std::vector<std::uint8_t> plain(joined.cipher.size() + 1);
    std::int32_t current = joined_sum(joined, trigrams.weights.data(), letters, plain.data());
    std::int32_t top = current;
    std::memcpy(best, letters, ALPHABET_LETTERS);
    std::uint64_t state = seed;
    // The factor that takes the temperature from ANNEAL_HOT to ANNEAL_COLD in ANNEAL_STEPS
    // multiplications.
    const double cooling = std::pow(ANNEAL_COLD / ANNEAL_HOT, 1.0 / ANNEAL_STEPS);
    double temperature = ANNEAL_HOT;
    for (int step = 0; step < ANNEAL_STEPS; ++step, temperature *= cooling) {
        const int i = static_cast<int>(next_fixed_value(state) % ALPHABET_LETTERS);
        const int j = static_cast<int>(next_fixed_value(state) % ALPHABET_LETTERS);
        // Drawing the same place twice still uses up a step and its cooling, but no acceptance
        // number.
        if (i == j) continue;
        std::swap(letters[i], letters[j]);
        const std::int32_t trial = joined_sum(joined, trigrams.weights.data(), letters, plain.data());
        // unit_value is drawn only for a worse trial, because || stops at the first true side.
        // anneal_incremental has to draw in the same order, or the two runs would part. A loss
        // equal to the temperature is kept with probability exp(-1), about 0.37.
        if (trial >= current || unit_value(state) < std::exp((trial - current) / temperature)) {
            current = trial;
            if (current > top) {
                top = current;
                std::memcpy(best, letters, ALPHABET_LETTERS);
            }
        } else {
            // Exchanging the same two places again undoes the refused trial.
            std::swap(letters[i], letters[j]);
        }
    }
    for (int k = 0; k < ALPHABET_LETTERS; ++k) alphabet[k] = static_cast<std::uint8_t>('A' + best[k]);
}

// The same run as anneal, each trial scored by the climb's incremental exchange (`climb` holds
// the joined text and its steps): the same sums, so the same arrangement.
void anneal_incremental(IncrementalClimb& climb, std::uint64_t seed, std::uint8_t* alphabet) {
    std::uint8_t best[ALPHABET_LETTERS];
    std::int32_t current = load_incremental_arrangement(climb, alphabet);
    std::int32_t top = current;
    std::memcpy(best, alphabet, ALPHABET_LETTERS);
    std::uint64_t state = seed;
    const double cooling = std::pow(ANNEAL_COLD / ANNEAL_HOT, 1.0 / ANNEAL_STEPS);
    double temperature = ANNEAL_HOT;
    for (int step = 0; step < ANNEAL_STEPS; ++step, temperature *= cooling) {
        const int i = static_cast<int>(next_fixed_value(state) % ALPHABET_LETTERS);
        const int j = static_cast<int>(next_fixed_value(state) % ALPHABET_LETTERS);
        if (i == j) continue;
        // Each tried exchange is settled, kept or not, before the next is tried. `current` then
        // stays the sum of the arrangement the climb holds.
        const std::int32_t trial = try_incremental_exchange(climb, i, j);
        const bool keep = trial >= current || unit_value(state) < std::exp((trial - current) / temperature);
        settle_incremental_exchange(climb, keep);
        if (!keep) continue;
        current = trial;
        if (current > top) {
            top = current;
            // Copied out at once, since later exchanges, worse ones included, go on changing the
            // climb's arrangement.
            incremental_arrangement(climb, best);
        }
    }
    std::memcpy(alphabet, best, ALPHABET_LETTERS);
}

// A Fisher-Yates shuffle of A to Z: place k swaps with one of places 0 to k, so the result is a
// permutation, and the same seed gives the same one.
void random_alphabet(std::uint64_t seed, std::uint8_t* alphabet) {
    for (int k = 0; k < ALPHABET_LETTERS; ++k) alphabet[k] = static_cast<std::uint8_t>('A' + k);
    std::uint64_t state = seed;
    for (int k = ALPHABET_LETTERS - 1; k > 0; --k) {
        const int pick = static_cast<int>(next_fixed_value(state) % static_cast<std::uint64_t>(k + 1));
        std::swap(alphabet[k], alphabet[pick]);
    }
}

}  // namespace

std::int32_t climb_plugboard(const PlugboardClimb& climb, std::uint8_t* alphabet) {
    const Joined joined = join_pieces(climb.pieces);
    const int starts = 1 + climb.restarts;
    // More workers than starts, or than a batch holds, would have nothing to do, and each costs an
    // IncrementalClimb of its own.
    const int threads = std::min(thread_count(climb.threads), std::min(starts, PLUGBOARD_BATCH));
    std::vector<std::unique_ptr<IncrementalClimb>> climbs;
    for (int w = 0; w < threads; ++w) {
        climbs.push_back(std::make_unique<IncrementalClimb>());
        prepare_incremental_climb(*climbs.back(), joined.cipher.data(), static_cast<int>(joined.cipher.size()),
                                  *climb.trigrams);
        set_incremental_steps(*climbs.back(), *joined.steps);
    }
    std::array<std::uint8_t, ALPHABET_LETTERS> best_letters;
    std::memcpy(best_letters.data(), alphabet, ALPHABET_LETTERS);
    std::int32_t best = -1;
    auto last_report = std::chrono::steady_clock::now();
    // The climb from the given alphabet alone first: when it reads well enough, no annealing.
    for (int first = 0; first < starts && best < climb.good_enough; first += first == 0 ? 1 : PLUGBOARD_BATCH) {
        if (first > 0 && climb.stop && climb.stop->load()) break;
        // Start 0 is a batch of its own; then come starts 1 to PLUGBOARD_BATCH and so on, the last
        // batch cut to what is left. `good_enough` is tested between batches only, so a batch
        // under way is not ended by a good score.
        const int count = first == 0 ? 1 : std::min(PLUGBOARD_BATCH, starts - first);
        std::vector<std::array<std::uint8_t, ALPHABET_LETTERS>> results(static_cast<std::size_t>(count));
        std::vector<std::int32_t> scores(static_cast<std::size_t>(count), -1);
        parallel_for(count, threads, [&](int k, int worker) {
            const int start = first + k;
            // Start 0 runs even when `stop` is already set, so the caller gets a climbed alphabet
            // back. Skipped starts keep the score -1.
            if (start > 0 && climb.stop && climb.stop->load()) return;
            std::uint8_t* letters = results[static_cast<std::size_t>(k)].data();
            if (start == 0) {
                std::memcpy(letters, alphabet, ALPHABET_LETTERS);
            } else {
                // Depends only on the climb's seed and the start's number. The shuffle and the
                // annealing each begin their own sequence from it.
                const std::uint64_t seed = climb.seed * 1000003 + static_cast<std::uint64_t>(start);
                random_alphabet(seed, letters);
                if (climb.whole_trials) anneal(joined, *climb.trigrams, seed, letters);
                else anneal_incremental(*climbs[static_cast<std::size_t>(worker)], seed, letters);
            }
            // Annealing ends on the best arrangement it passed, which need not be a local top; the
            // climb takes it on from there and gives the score that is compared.
            scores[static_cast<std::size_t>(k)] =
                climb_whole_alphabet(*climbs[static_cast<std::size_t>(worker)], letters);
        });
        // max_element gives the first of equal scores and `>` keeps the earlier batch, so ties go
        // to the lowest start, whichever thread finishes first.
        const auto top = std::max_element(scores.begin(), scores.end()) - scores.begin();
        if (scores[static_cast<std::size_t>(top)] > best) {
            best = scores[static_cast<std::size_t>(top)];
            best_letters = results[static_cast<std::size_t>(top)];
        }
        const auto now = std::chrono::steady_clock::now();
        if (climb.reporter && now - last_report >= std::chrono::seconds(climb.progress_seconds)) {
            last_report = now;
            // Start 0 is no annealing run, hence the - 1: after the first batch the count is 0.
            report_progress(*climb.reporter, "[plugboard] " + std::to_string(first + count - 1) + " of up to " +
                                                  std::to_string(climb.restarts) + " annealing runs, best " +
                                                  std::to_string(best) + " (reads as text from " +
                                                  std::to_string(climb.good_enough) + ")\n");
        }
    }
    std::memcpy(alphabet, best_letters.data(), ALPHABET_LETTERS);
    return best;
}

}  // namespace purple
