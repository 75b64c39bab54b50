#include "solve/plugboard.h"

#include <algorithm>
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

struct Joined {
    std::vector<std::uint8_t> cipher;
    std::unique_ptr<StepTable> steps = std::make_unique<StepTable>();
};

// The pieces one after another, each under its own settings, up to the table's size.
Joined join_pieces(const std::vector<PlugboardPiece>& pieces) {
    Joined joined;
    for (const PlugboardPiece& piece : pieces) {
        const int room = MAX_STEP_TABLE_LETTERS - static_cast<int>(joined.cipher.size());
        const int n = std::min(room, static_cast<int>(piece.cipher->size()));
        if (n <= 0) break;
        compute_step_rows(piece.settings, static_cast<int>(joined.cipher.size()), n, *joined.steps);
        joined.cipher.insert(joined.cipher.end(), piece.cipher->begin(), piece.cipher->begin() + n);
    }
    joined.steps->n = static_cast<int>(joined.cipher.size());
    return joined;
}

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
    for (int first = 0; first < starts && best < climb.good_enough; first += PLUGBOARD_BATCH) {
        if (first > 0 && climb.stop && climb.stop->load()) break;
        const int count = std::min(PLUGBOARD_BATCH, starts - first);
        std::vector<std::array<std::uint8_t, ALPHABET_LETTERS>> results(static_cast<std::size_t>(count));
        std::vector<std::int32_t> scores(static_cast<std::size_t>(count), -1);
        parallel_for(count, threads, [&](int k, int worker) {
            const int start = first + k;
            if (start > 0 && climb.stop && climb.stop->load()) return;
            std::uint8_t* letters = results[static_cast<std::size_t>(k)].data();
            if (start == 0)
                std::memcpy(letters, alphabet, ALPHABET_LETTERS);
            else
                random_alphabet(climb.seed * 1000003 + static_cast<std::uint64_t>(start), letters);
            scores[static_cast<std::size_t>(k)] =
                climb_whole_alphabet(*climbs[static_cast<std::size_t>(worker)], letters);
        });
        const auto top = std::max_element(scores.begin(), scores.end()) - scores.begin();
        if (scores[static_cast<std::size_t>(top)] > best) {
            best = scores[static_cast<std::size_t>(top)];
            best_letters = results[static_cast<std::size_t>(top)];
        }
    }
    std::memcpy(alphabet, best_letters.data(), ALPHABET_LETTERS);
    return best;
}

}  // namespace purple
