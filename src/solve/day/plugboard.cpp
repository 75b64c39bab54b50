#include "solve/day/plugboard.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <array>
#include <cstring>
#include <memory>

#include "engine/annealing.h"
#include "engine/fixed_sequence.h"
#include "engine/incremental_climb.h"
#include "engine/thread_pool.h"
#include "solve/work/stop.h"
#include "solve/work/unit_bytes.h"
#include "machine/step_table.h"
#include "solve/outcome/verdict.h"
#include "solve/twenties/refine.h"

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

// Trigram sum (the score times 100) of the joined text under an arrangement of letter numbers.
std::int32_t joined_sum(const Joined& joined, const std::int32_t* weights, const std::uint8_t* letter_of_place,
                        std::uint8_t* plain) {
    std::uint8_t place_of[ALPHABET_LETTERS];
    for (int place = 0; place < ALPHABET_LETTERS; ++place) place_of[letter_of_place[place]] = static_cast<std::uint8_t>(place);
    const int n = static_cast<int>(joined.cipher.size());
    for (int t = 0; t < n; ++t) plain[t] = letter_of_place[joined.steps->place[t][place_of[joined.cipher[static_cast<std::size_t>(t)] - 'A']]];
    std::int32_t sum = 0;
    for (int t = 0; t + 2 < n; ++t) sum += weights[676 * plain[t] + 26 * plain[t + 1] + plain[t + 2]];
    return sum;
}

// The score (the sum / 100) of the joined text under letters (codes 'A'..'Z'), with `plain`
// for its decipherment.
std::int32_t trigram_score(const Joined& joined, const NgramTable& trigrams, const std::uint8_t* alphabet,
                           std::vector<std::uint8_t>& plain) {
    std::uint8_t letters[ALPHABET_LETTERS];
    for (int k = 0; k < ALPHABET_LETTERS; ++k) letters[k] = static_cast<std::uint8_t>(alphabet[k] - 'A');
    return joined_sum(joined, trigrams.weights.data(), letters, plain.data()) / 100;
}

// Temperatures in the trigram sum's units (a weight of 1.00 is 100); the steps are exchanges tried.
constexpr AnnealSchedule PLUGBOARD_ANNEALING = {800, 30, 1000000};

// Simulated annealing over an arrangement: exchanges of two places, a worse one kept by
// annealing.h's rule as the temperature falls (multiplied by the cooling after each step).
// A climb from a random start stops at the first local top; on short texts there
// are many, and annealing passes them. `current` is the start's sum; `trial(i, j)` returns the
// sum with places i and j exchanged, `settle(keep)` keeps or undoes that exchange, and
// `record()` takes the arrangement as the best seen.
template <typename Trial, typename Settle, typename Record>
void anneal_steps(std::uint64_t seed, std::int32_t current, Trial trial, Settle settle, Record record) {
    std::int32_t top = current;
    record();
    std::uint64_t state = seed;
    const double cooling = anneal_cooling(PLUGBOARD_ANNEALING);
    double temperature = PLUGBOARD_ANNEALING.hot;
    for (int step = 0; step < PLUGBOARD_ANNEALING.steps; ++step, temperature *= cooling) {
        const int i = static_cast<int>(next_fixed_value(state) % ALPHABET_LETTERS);
        const int j = static_cast<int>(next_fixed_value(state) % ALPHABET_LETTERS);
        if (i == j) continue;
        const std::int32_t sum = trial(i, j);
        // The chance is drawn only for a worse exchange.
        const bool keep = sum >= current || anneal_keeps_worse(sum - current, temperature, anneal_chance(state));
        settle(keep);
        if (!keep) continue;
        current = sum;
        if (current > top) {
            top = current;
            record();
        }
    }
}

// Anneals the arrangement (codes 'A'..'Z') and leaves the best seen, each trial deciphered
// and scored whole: the reference for anneal_incremental.
void anneal(const Joined& joined, const NgramTable& trigrams, std::uint64_t seed, std::uint8_t* alphabet) {
    std::uint8_t letters[ALPHABET_LETTERS], best[ALPHABET_LETTERS];
    for (int k = 0; k < ALPHABET_LETTERS; ++k) letters[k] = static_cast<std::uint8_t>(alphabet[k] - 'A');
    std::vector<std::uint8_t> plain(joined.cipher.size() + 1);
    int last_i = 0, last_j = 0;
    anneal_steps(
        seed, joined_sum(joined, trigrams.weights.data(), letters, plain.data()),
        [&](int i, int j) {
            last_i = i, last_j = j;
            std::swap(letters[i], letters[j]);
            return joined_sum(joined, trigrams.weights.data(), letters, plain.data());
        },
        [&](bool keep) {
            if (!keep) std::swap(letters[last_i], letters[last_j]);
        },
        [&] { std::memcpy(best, letters, ALPHABET_LETTERS); });
    for (int k = 0; k < ALPHABET_LETTERS; ++k) alphabet[k] = static_cast<std::uint8_t>('A' + best[k]);
}

// The same run, each trial scored by the climb's incremental exchange (`climb` holds the
// joined text and its steps): the same sums, so the same arrangement.
void anneal_incremental(IncrementalClimb& climb, std::uint64_t seed, std::uint8_t* alphabet) {
    std::uint8_t best[ALPHABET_LETTERS];
    anneal_steps(
        seed, load_incremental_arrangement(climb, alphabet),
        [&](int i, int j) { return try_incremental_exchange(climb, i, j); },
        [&](bool keep) { settle_incremental_exchange(climb, keep); }, [&] { incremental_arrangement(climb, best); });
    std::memcpy(alphabet, best, ALPHABET_LETTERS);
}

void random_alphabet(std::uint64_t seed, std::uint8_t* alphabet) {
    for (int k = 0; k < ALPHABET_LETTERS; ++k) alphabet[k] = static_cast<std::uint8_t>('A' + k);
    std::uint64_t state = seed;
    shuffle_letters(alphabet, ALPHABET_LETTERS, state);
}

// What every start of one climb shares, read back in another process: the joined pieces,
// the weights, the given alphabet, the seed and how the annealing trials are scored.
struct PlugboardUnits {
    Joined joined;
    NgramTable trigrams;
    std::uint8_t alphabet[ALPHABET_LETTERS] = {};
    std::uint64_t seed = 0;
    std::uint8_t whole_trials = 0;
};

std::string plugboard_context(const Joined& joined, const PlugboardClimb& climb, const std::uint8_t* alphabet) {
    std::string bytes;
    put_array<std::uint8_t>(bytes, joined.cipher);
    for (std::size_t t = 0; t < joined.cipher.size(); ++t) put_bytes(bytes, joined.steps->place[t]);
    put_table(bytes, climb.search_weights ? *climb.search_weights : *climb.trigrams);
    std::uint8_t given[ALPHABET_LETTERS];
    std::memcpy(given, alphabet, ALPHABET_LETTERS);
    put_bytes(bytes, given);
    put_bytes(bytes, climb.seed);
    put_bytes(bytes, static_cast<std::uint8_t>(climb.whole_trials ? 1 : 0));
    return bytes;
}

// True when the letters are 26 distinct codes 'A'..'Z' (or, with `places`, places 0-25).
bool is_arrangement(const std::uint8_t* letters, bool places) {
    bool seen[ALPHABET_LETTERS] = {};
    for (int k = 0; k < ALPHABET_LETTERS; ++k) {
        const int value = letters[k] - (places ? 0 : 'A');
        if (value < 0 || value >= ALPHABET_LETTERS || seen[value]) return false;
        seen[value] = true;
    }
    return true;
}

bool read_plugboard_context(const std::string& context, PlugboardUnits& units) {
    std::size_t at = 0;
    std::vector<std::uint8_t>& cipher = units.joined.cipher;
    if (!take_array<std::uint8_t>(context, at, cipher, MAX_STEP_TABLE_LETTERS)) return false;
    for (std::size_t t = 0; t < cipher.size(); ++t)
        if (!take_bytes(context, at, units.joined.steps->place[t]) || cipher[t] < 'A' || cipher[t] > 'Z' ||
            !is_arrangement(units.joined.steps->place[t], true))
            return false;
    units.joined.steps->n = static_cast<int>(cipher.size());
    return take_table(context, at, units.trigrams) && units.trigrams.form == NgramForm::trigram &&
           take_bytes(context, at, units.alphabet) && is_arrangement(units.alphabet, false) &&
           take_bytes(context, at, units.seed) && take_bytes(context, at, units.whole_trials) &&
           units.whole_trials <= 1 && at == context.size();
}

// The letters a start leaves: the given alphabet climbed (start 0), or a random one annealed
// and climbed.
std::int32_t run_start(const PlugboardUnits& units, int start, IncrementalClimb& climb, std::uint8_t* letters) {
    if (start == 0) {
        std::memcpy(letters, units.alphabet, ALPHABET_LETTERS);
    } else {
        const std::uint64_t seed = units.seed * 1000003 + static_cast<std::uint64_t>(start);
        random_alphabet(seed, letters);
        if (units.whole_trials) anneal(units.joined, units.trigrams, seed, letters);
        else anneal_incremental(climb, seed, letters);
    }
    return climb_whole_alphabet(climb, letters);
}

// A unit's input is its start's number; its result the letters and their score, "" for an
// input that does not read.
std::string run_plugboard_unit(const PlugboardUnits& units, const std::string& input) {
    std::size_t at = 0;
    int start = 0;
    if (!take_bytes(input, at, start) || at != input.size() || start < 0 || units.joined.cipher.empty())
        return std::string();
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, units.joined.cipher.data(), static_cast<int>(units.joined.cipher.size()),
                              units.trigrams);
    set_incremental_steps(*climb, *units.joined.steps);
    std::uint8_t letters[ALPHABET_LETTERS];
    const std::int32_t score = run_start(units, start, *climb, letters);
    std::string result;
    put_bytes(result, letters);
    put_bytes(result, score);
    return result;
}

// Once `stop` is set, the annealing starts not yet begun give no result (the climb from the
// given alphabet always runs).
RunUnit plugboard_runner(const std::string& context, const std::atomic<bool>* stop) {
    const auto run = [](const PlugboardUnits& units, const std::string& input, const std::atomic<bool>* stopped) {
        std::size_t at = 0;
        int start = 0;
        if (take_bytes(input, at, start) && start > 0 && stop_requested(stopped)) return std::string();
        return run_plugboard_unit(units, input);
    };
    return shared_runner<PlugboardUnits>(context, stop, read_plugboard_context, run);
}

}  // namespace

const UnitKindEntry PLUGBOARD_UNITS = {UnitKind::plugboard_start, plugboard_runner};

bool plugboard_clear(const std::vector<PlugboardTop>& tops) {
    const PlugboardTop* best = nullptr;
    for (const PlugboardTop& top : tops)
        if (top.score >= 0 && (!best || top.judged > best->judged)) best = &top;
    if (!best) return false;
    int reached = 0, run = 0;
    std::vector<std::int32_t> others;
    for (const PlugboardTop& top : tops) {
        if (top.score < 0) continue;
        ++run;
        if (std::memcmp(top.letters, best->letters, ALPHABET_LETTERS) == 0) ++reached;
        else others.push_back(top.score);
    }
    if (others.size() < 2) return false;
    std::vector<std::int32_t> sorted = others;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const int meetings = PLUGBOARD_CLEAR_MEETINGS * ((run + PLUGBOARD_MEETING_RUNS - 1) / PLUGBOARD_MEETING_RUNS);
    if (reached >= meetings && best->score >= PLUGBOARD_CLEAR_SHARE * median) return true;
    return best->score >= chance_bar(others, static_cast<double>(tops.size())).bar;
}

namespace {

// True once the starts so far may end the climb.
bool climb_ends(const PlugboardClimb& climb, std::int32_t best, int annealed, const std::vector<PlugboardTop>& tops) {
    if (best < climb.good_enough) return false;
    return !climb.evidence || (annealed >= PLUGBOARD_EVIDENCE_RUNS && plugboard_clear(tops));
}

}  // namespace

std::int32_t climb_plugboard(const PlugboardClimb& climb, std::uint8_t* alphabet) {
    const Joined joined = join_pieces(climb.pieces);
    const int starts = 1 + climb.restarts;
    Workers workers = climb.workers;
    workers.threads = std::min(thread_count(workers.threads), std::min(starts, PLUGBOARD_BATCH));
    const OpenUnits units = open_units(PLUGBOARD_UNITS, plugboard_context(joined, climb, alphabet), climb.workers.stop);
    std::array<std::uint8_t, ALPHABET_LETTERS> best_letters;
    std::memcpy(best_letters.data(), alphabet, ALPHABET_LETTERS);
    std::int32_t best = -1, best_judged = INT32_MIN;  // the best start's score, and the one it was chosen by
    std::vector<std::uint8_t> plain(joined.cipher.size() + 1);
    std::vector<PlugboardTop> tops;  // with `evidence`: every start's, in order
    int annealed = 0;
    auto last_report = std::chrono::steady_clock::now();
    // The climb from the given alphabet alone first: when it reads well enough, no annealing
    // (with `evidence`, annealing runs always, PLUGBOARD_EVIDENCE_RUNS of them at least).
    for (int first = 0; first < starts && !climb_ends(climb, best, annealed, tops);
         first += first == 0 ? 1 : PLUGBOARD_BATCH) {
        if (first > 0 && stop_requested(climb.workers.stop)) break;
        const int count = first == 0 ? 1 : std::min(PLUGBOARD_BATCH, starts - first);
        std::vector<std::string> inputs(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) put_bytes(inputs[static_cast<std::size_t>(k)], first + k);
        const std::vector<std::string> results = deal_units(workers, units, std::move(inputs));
        // The first best start of the batch (a start not run gives no result).
        for (const std::string& result : results) {
            std::size_t at = 0;
            PlugboardTop top;
            if (!take_bytes(result, at, top.letters) || !take_bytes(result, at, top.search_score)) continue;
            top.score = climb.search_weights ? trigram_score(joined, *climb.trigrams, top.letters, plain)
                                             : top.search_score;
            // trigram_score leaves the plaintext's letter numbers in `plain`.
            top.judged = climb.search_weights && climb.judge
                             ? quadgram_log_sum(*climb.judge, plain.data(), static_cast<int>(joined.cipher.size()))
                             : top.search_score;
            if (first > 0) ++annealed;
            if (climb.evidence) tops.push_back(top);
            if (top.judged > best_judged) {
                best_judged = top.judged;
                best = top.score;
                std::memcpy(best_letters.data(), top.letters, ALPHABET_LETTERS);
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (climb.reporter && now - last_report >= std::chrono::seconds(climb.progress_seconds)) {
            last_report = now;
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
