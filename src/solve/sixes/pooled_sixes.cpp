/*
 * Searches for the six letters that best explain several messages together, each message being
 * free to start at its own position. Guesses are climbed, the best distinct ones annealed and
 * climbed again, and the round is repeated from new random guesses until the best stands clear,
 * the searches run out or a stop is asked for. The climbs travel as byte strings: a context with
 * the model and messages, opened once for a search, and a small input and result per unit. Random
 * states are fixed before units are dealt, so they do not depend on which worker runs what.
 */
#include "solve/sixes/pooled_sixes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/annealing.h"
#include "engine/fixed_sequence.h"
#include "solve/work/stop.h"
#include "solve/work/unit_bytes.h"
#include "solve/sixes/six_letter_climb.h"
#include "solve/key/candidate.h"
#include "solve/sixes/sixes_likelihood.h"
#include "stats/pair_model.h"

namespace purple {

namespace {

// The base of every random state here. Being constant, it makes the same search draw the same
// guesses each time.
constexpr std::uint64_t POOLED_SEED = 0x9001ed5eedULL;
constexpr int POOLED_ANNEALED = 8;  // best distinct results of the climbs annealed again
// Temperatures in units of the log likelihood.
constexpr AnnealSchedule POOLED_ANNEALING = {5, 0.2, 20000};

// The score that climbing, annealing and the final results share: for each message the log
// likelihood of its best start position, added up. `positions` and `close`, when given, are
// refilled with one entry per message, in message order.
double summed(const TripleModel& model, const std::vector<const std::vector<std::uint8_t>*>& messages,
              const std::uint8_t* sixes, std::vector<int>* positions, std::vector<std::vector<int>>* close = nullptr) {
    // The weights depend on the guess alone, so they are worked out once and used for all
    // messages.
    const TripleWeights weights = triple_weights(model, sixes);
    double total = 0;
    if (positions) positions->clear();
    if (close) close->clear();
    for (const std::vector<std::uint8_t>* message : messages) {
        double likelihood[SWITCH_POSITIONS];
        weighed_triple_likelihoods(weights, message->data(), static_cast<int>(message->size()), sixes, likelihood);
        int best = 0;
        // A strict comparison, so the lowest of equally likely positions is taken.
        for (int p = 1; p < SWITCH_POSITIONS; ++p)
            if (likelihood[p] > likelihood[best]) best = p;
        total += likelihood[best];
        // Positions are handed out counting from 1, while `likelihood` is indexed from 0.
        if (positions) positions->push_back(best + 1);
        if (close) {
            std::vector<int> order;
            // Keeps the positions whose log likelihood lies within POSITION_DOUBT of the best one.
            for (int p = 0; p < SWITCH_POSITIONS; ++p)
                if (likelihood[p] >= likelihood[best] - POSITION_DOUBT) order.push_back(p);
            // Most likely first; the stable sort leaves equal ones in rising order of position.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return likelihood[a] > likelihood[b]; });
            // Only after the sort, whose comparison uses these values as indexes: a 25 would read
            // past the end of `likelihood`.
            for (int& p : order) ++p;
            close->push_back(order);
        }
    }
    return total;
}

// Improves `sixes` in place and returns what climb_six_letters returns. Each guess tried costs a
// pass over all the messages.
double climb(const TripleModel& model, const std::vector<const std::vector<std::uint8_t>*>& messages,
             std::uint8_t* sixes) {
    return climb_six_letters(sixes, [&](const std::uint8_t* guess) { return summed(model, messages, guess, nullptr); });
}

// Annealing from `sixes`: random exchanges of two places and replacements of a letter,
// a worse guess kept with probability exp(change / temperature); leaves the best seen.
void anneal(const TripleModel& model, const std::vector<const std::vector<std::uint8_t>*>& messages,
            std::uint8_t* sixes, std::uint64_t& state) {
    // The walk may go downhill, so the best guess seen is kept apart from the current one.
    std::uint8_t best[SIXES_LETTERS];
    std::copy(sixes, sixes + SIXES_LETTERS, best);
    double current = summed(model, messages, sixes, nullptr), best_score = current;
    for (int step = 0; step < POOLED_ANNEALING.steps; ++step) {
        const double temperature = anneal_temperature(POOLED_ANNEALING, step);
        std::uint8_t trial[SIXES_LETTERS];
        std::copy(sixes, sixes + SIXES_LETTERS, trial);
        const int place = static_cast<int>(next_fixed_value(state) % SIXES_LETTERS);
        // One step in three exchanges two places, which keeps the letters and changes their order;
        // the others bring in a new letter.
        if (next_fixed_value(state) % 3 == 0) {
            // `other` may equal `place`. The trial is then the current guess with the same score,
            // and accepting it changes nothing.
            const int other = static_cast<int>(next_fixed_value(state) % SIXES_LETTERS);
            std::swap(trial[place], trial[other]);
        } else {
            for (;;) {
                const auto letter = static_cast<std::uint8_t>('A' + next_fixed_value(state) % ALPHABET_LETTERS);
                // Draws again until the letter is not among the six, the one being replaced
                // included. This keeps the letters distinct, and as 20 of the 26 letters are free
                // the loop soon ends.
                if (std::find(trial, trial + SIXES_LETTERS, letter) != trial + SIXES_LETTERS) continue;
                trial[place] = letter;
                break;
            }
        }
        const double score = summed(model, messages, trial, nullptr);
        const double chance = anneal_chance(state);  // drawn for every trial, kept or not
        // For example, a trial 2 below the current score is kept with chance exp(-2 / 5), about
        // 0.67, at temperature 5, but only exp(-2 / 0.2), about 0.00005, at 0.2.
        if (score >= current || anneal_keeps_worse(score - current, temperature, chance)) {
            std::copy(trial, trial + SIXES_LETTERS, sixes);
            current = score;
            if (score > best_score) best_score = score, std::copy(trial, trial + SIXES_LETTERS, best);
        }
    }
    // The walk may have ended on a worse guess than the best it passed, so the best is put back.
    std::copy(best, best + SIXES_LETTERS, sixes);
}

// The best `count` of `results` with distinct letter sets, best first; among equal
// likelihoods the earlier.
std::vector<PooledSixes> best_distinct(std::vector<PooledSixes> results, int count) {
    // Sorted first, so that of several results with the same letters in different orders the
    // likeliest is the one met first and kept.
    std::stable_sort(results.begin(), results.end(),
                     [](const PooledSixes& a, const PooledSixes& b) { return a.likelihood > b.likelihood; });
    std::vector<PooledSixes> picked;
    for (const PooledSixes& result : results) {
        if (static_cast<int>(picked.size()) >= count) break;
        // No positions means the unit gave no result. Its likelihood says nothing and must not
        // compete, wherever the sort has placed it.
        if (result.positions.empty()) continue;
        bool repeated = false;
        for (const PooledSixes& kept : picked) repeated = repeated || same_sixes_letters(kept.sixes, result.sixes);
        if (!repeated) picked.push_back(result);
    }
    return picked;
}

// Units of work: a climb from a guess, or an annealing run (then a climb) from a guess with its
// random state; the result is the guess reached and its summed likelihood.
constexpr std::uint64_t MAX_POOLED_MESSAGES = 100000;

// What a worker rebuilds from the context bytes. `messages` points into `letters`, so `letters`
// must not be resized once it is filled, and a copy of the struct would still point at the
// original's letters.
struct PooledUnits {
    TripleModel model;
    std::vector<std::vector<std::uint8_t>> letters;
    std::vector<const std::vector<std::uint8_t>*> messages;
};

// Writes both model tables, the message count and then each message. read_pooled_context takes
// them in the same order and with the same types.
std::string pooled_context(const TripleModel& model, const std::vector<const std::vector<std::uint8_t>*>& messages) {
    std::string bytes;
    put_array<double>(bytes, model.weight);
    put_array<double>(bytes, model.extended);
    put_bytes(bytes, static_cast<std::uint64_t>(messages.size()));
    for (const std::vector<std::uint8_t>* message : messages) put_array<std::uint8_t>(bytes, *message);
    return bytes;
}

bool read_pooled_context(const std::string& context, PooledUnits& units) {
    std::size_t at = 0;
    std::uint64_t count = 0;
    // Both tables must have exactly their full size, and the count is checked before it is used to
    // size `letters`.
    if (!take_array<double>(context, at, units.model.weight, TRIGRAM_ENTRIES) ||
        units.model.weight.size() != TRIGRAM_ENTRIES ||
        !take_array<double>(context, at, units.model.extended, EXTENDED_SIDE * EXTENDED_SIDE * EXTENDED_SIDE) ||
        units.model.extended.size() != EXTENDED_SIDE * EXTENDED_SIDE * EXTENDED_SIDE ||
        !take_bytes(context, at, count) || count > MAX_POOLED_MESSAGES)
        return false;
    // Sized in one go before addresses are taken: growing the vector inside the loop could move
    // its elements and leave the earlier pointers dangling.
    units.letters.resize(static_cast<std::size_t>(count));
    for (std::vector<std::uint8_t>& letters : units.letters) {
        if (!take_letters(context, at, letters, MAX_CIPHER_LETTERS)) return false;
        units.messages.push_back(&letters);
    }
    // Bytes left over mean the context was not written by pooled_context in this layout, so it is
    // refused.
    return at == context.size();
}

// Input: the guess (six distinct letters), whether it is annealed, and the annealing's random state.
std::string pooled_unit_input(const std::uint8_t* sixes, bool anneals, std::uint64_t anneal_state) {
    std::string bytes;
    put_bytes(bytes, six_letters_of(sixes));
    // The cast fixes the width at one byte, which is what run_pooled_unit takes back.
    put_bytes(bytes, static_cast<std::uint8_t>(anneals ? 1 : 0));
    put_bytes(bytes, anneal_state);
    return bytes;
}

// Result: the guess reached and its summed likelihood; "" for an input that does not read.
std::string run_pooled_unit(const PooledUnits& units, const std::string& input) {
    // Works from the unit's bytes and the context alone, so any worker gets the same result for
    // the same input.
    SixLetters sixes;
    std::size_t at = 0;
    std::uint8_t anneals = 0;
    std::uint64_t anneal_state = 0;
    if (!take_bytes(input, at, sixes) || !take_bytes(input, at, anneals) || !take_bytes(input, at, anneal_state) ||
        anneals > 1 || at != input.size())
        return std::string();
    // Accepts six different letters from A to Z. The search before each letter finds an equal
    // earlier one: in "ABCABD" the second A is found at the first place, so the input is refused.
    for (auto letter = sixes.begin(); letter != sixes.end(); ++letter)
        if (*letter < 'A' || *letter > 'Z' || std::find(sixes.begin(), letter, *letter) != letter) return std::string();
    if (anneals) anneal(units.model, units.messages, sixes.data(), anneal_state);
    // Runs after annealing too, since the best guess of a random walk need not be the top of its
    // hill.
    climb(units.model, units.messages, sixes.data());
    std::string result;
    put_bytes(result, sixes);
    // Scored afresh on the final letters, so the likelihood belongs to exactly the guess sent
    // back.
    put_bytes(result, summed(units.model, units.messages, sixes.data(), nullptr));
    return result;
}

// Once `stop` is set, the units not yet started give no result.
RunUnit pooled_runner(const std::string& context, const std::atomic<bool>* stop) {
    const auto run = [](const PooledUnits& units, const std::string& input, const std::atomic<bool>* stopped) {
        // The stop is looked at only before a unit begins; one already under way runs to its end.
        return stop_requested(stopped) ? std::string() : run_pooled_unit(units, input);
    };
    return shared_runner<PooledUnits>(context, stop, read_pooled_context, run);
}

}  // namespace

// Ties the unit kind to the function that makes its runner from a context; open_units is given
// this entry.
const UnitKindEntry POOLED_UNITS = {UnitKind::pooled_sixes, pooled_runner};

namespace {

// Deals the guesses' units and leaves each result with its positions in `results`; a unit not
// run (stopped first) leaves its result without positions.
void run_pooled_units(const TripleModel& model, const std::vector<const std::vector<std::uint8_t>*>& messages,
                      const Workers& workers, const OpenUnits& units, std::vector<std::string> inputs,
                      std::vector<PooledSixes>& results) {
    // Each result starts without positions, which is the mark of a unit that gave none. Returning
    // early on a stop leaves them all that way.
    results.assign(inputs.size(), PooledSixes{});
    if (stop_requested(workers.stop)) return;
    const std::vector<std::string> outputs = deal_units(workers, units, std::move(inputs));
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        PooledSixes& result = results[k];
        std::size_t at = 0;
        SixLetters sixes;
        // An empty output fails here, and its result is left without positions for best_distinct
        // to drop.
        if (!take_bytes(outputs[k], at, sixes) || !take_bytes(outputs[k], at, result.likelihood)) continue;
        std::copy(sixes.begin(), sixes.end(), result.sixes);
        // The unit sends back only letters and likelihood; the start positions and their close
        // rivals are worked out here, once for each finished guess.
        summed(model, messages, result.sixes, &result.positions, &result.close_positions);
    }
}

// climb_pooled_sixes with its units opened.
std::vector<PooledSixes> climb_opened(const TripleModel& model,
                                      const std::vector<const std::vector<std::uint8_t>*>& messages,
                                      const std::vector<SixLetters>& seeds, int random_starts, int count,
                                      const Workers& workers, const OpenUnits& units, int attempt) {
    // The seeds come first, then the random guesses; a negative number of random starts counts as
    // none.
    std::vector<PooledSixes> climbed(seeds.size() + static_cast<std::size_t>(std::max(random_starts, 0)));
    for (std::size_t k = 0; k < seeds.size(); ++k) std::copy(seeds[k].begin(), seeds[k].end(), climbed[k].sixes);
    // Each attempt gets its own starting state, so a later search does not repeat the random
    // guesses of an earlier one.
    const std::uint64_t seed = POOLED_SEED + 1000003ULL * static_cast<std::uint64_t>(attempt);
    std::uint64_t state = seed;
    for (std::size_t k = seeds.size(); k < climbed.size(); ++k) {
        std::array<std::uint8_t, ALPHABET_LETTERS> letters;
        for (int l = 0; l < ALPHABET_LETTERS; ++l) letters[static_cast<std::size_t>(l)] = static_cast<std::uint8_t>('A' + l);
        for (int l = 0; l < SIXES_LETTERS; ++l) {
            // A shuffle stopped after six places: place l takes a letter from those at l to 25.
            // The exchange moves a chosen letter out of reach of later draws, so the six are
            // distinct without drawing again.
            const int pick = l + static_cast<int>(next_fixed_value(state) % static_cast<std::uint64_t>(ALPHABET_LETTERS - l));
            std::swap(letters[static_cast<std::size_t>(l)], letters[static_cast<std::size_t>(pick)]);
            climbed[k].sixes[l] = letters[static_cast<std::size_t>(l)];
        }
    }
    // A result left empty (stopped first) has no positions and drops out.
    std::vector<std::string> inputs;
    // The starts are copied into the inputs before the call below, which clears `climbed` and
    // fills it with results in the same order.
    for (const PooledSixes& start : climbed) inputs.push_back(pooled_unit_input(start.sixes, false, 0));
    run_pooled_units(model, messages, workers, units, std::move(inputs), climbed);
    // The best distinct results, each annealed and climbed again: the key's hill is narrow,
    // and a climb from a random guess seldom starts on it.
    const std::vector<PooledSixes> best = best_distinct(climbed, POOLED_ANNEALED);
    inputs.clear();
    for (std::size_t k = 0; k < best.size(); ++k)
        inputs.push_back(pooled_unit_input(best[k].sixes, true, seed + 1 + static_cast<std::uint64_t>(k)));
    std::vector<PooledSixes> annealed;
    run_pooled_units(model, messages, workers, units, std::move(inputs), annealed);
    // The plain climbs stay in the list, so a run that annealing led to a worse place loses
    // nothing.
    climbed.insert(climbed.end(), annealed.begin(), annealed.end());
    return best_distinct(climbed, count);
}

}  // namespace

// Expects the list best first. With fewer than two results there is nothing to compare, so the
// answer is no.
bool pooled_sixes_clear(const std::vector<PooledSixes>& found) {
    return found.size() >= 2 && found[0].likelihood - found[1].likelihood >= POOLED_CLEAR_MARGIN;
}

// Scores a given guess just as the search does. `positions` may be null; otherwise it receives
// each message's best start, counting from 1.
double pooled_sixes_likelihood(const TripleModel& model, const std::vector<const std::vector<std::uint8_t>*>& messages,
                               const std::uint8_t sixes[SIXES_LETTERS], std::vector<int>* positions) {
    return summed(model, messages, sixes, positions);
}

std::vector<PooledSixes> climb_pooled_sixes(const TripleModel& model,
                                            const std::vector<const std::vector<std::uint8_t>*>& messages,
                                            const std::vector<SixLetters>& seeds, int random_starts, int count,
                                            const Workers& workers, int attempt) {
    // Opens the context for this one round. search_pooled_sixes calls climb_opened directly, so
    // its repeated rounds share one opening.
    const OpenUnits units = open_units(POOLED_UNITS, pooled_context(model, messages), workers.stop);
    return climb_opened(model, messages, seeds, random_starts, count, workers, units, attempt);
}

SixLetters six_letters_of(const std::uint8_t* sixes) {
    SixLetters letters;
    std::copy(sixes, sixes + SIXES_LETTERS, letters.begin());
    return letters;
}

std::vector<PooledSixes> search_pooled_sixes(const TripleModel& triples,
                                             const std::vector<const std::vector<std::uint8_t>*>& messages,
                                             const std::vector<SixLetters>& seeds, const PooledSearch& search) {
    const Workers& workers = search.workers;
    // Every search deals its units with the same context, opened once.
    const OpenUnits units = open_units(POOLED_UNITS, pooled_context(triples, messages), workers.stop);
    // Right letters stand well clear of the next; while the best does not, the search goes
    // on from other random guesses (and the best so far), as the key's hill is easily missed.
    const int kept = std::max(search.count, 2);  // two at least, to tell whether the best stand clear
    // The lists hold the further results too; a list's first `kept` are the same as if it held
    // only those, and only they seed the next search.
    const int also = std::max(search.also, 0);
    const int listed = kept + also;
    std::vector<PooledSixes> found =
        climb_opened(triples, messages, seeds, POOLED_RANDOM_STARTS, listed, workers, units, 0);
    auto last_report = std::chrono::steady_clock::now();
    // `searches` counts the first round above as well, so a value of 1 allows no further round.
    for (int attempt = 1; attempt < search.searches && !pooled_sixes_clear(found) && !stop_requested(workers.stop);
         ++attempt) {
        std::vector<SixLetters> best;
        for (std::size_t k = 0; k < std::min(found.size(), static_cast<std::size_t>(kept)); ++k)
            best.push_back(six_letters_of(found[k].sixes));
        const std::vector<PooledSixes> more =
            climb_opened(triples, messages, best, POOLED_RANDOM_STARTS, listed, workers, units, attempt);
        // The old results compete with the new ones, so the best likelihood never falls from one
        // round to the next.
        found.insert(found.end(), more.begin(), more.end());
        found = best_distinct(found, listed);
        const auto now = std::chrono::steady_clock::now();
        // The line below reads the first two results, hence the size check; the time check spaces
        // the reports.
        if (search.reporter && found.size() >= 2 && now - last_report >= std::chrono::seconds(search.progress_seconds)) {
            last_report = now;
            char line[120];
            // The letters have no terminating zero, so "%.6s" limits the print to six bytes.
            std::snprintf(line, sizeof line, "[sixes] search %d of up to %d, best %.6s, %.1f above the next letters\n",
                          attempt + 1, search.searches, reinterpret_cast<const char*>(found[0].sixes),
                          found[0].likelihood - found[1].likelihood);
            report_progress(*search.reporter, line);
        }
    }
    // With count 1 and also 3, five results are held so that the best two can be compared, and at
    // most four are returned. The minimum keeps resize from adding blank results to a short list.
    found.resize(std::min(found.size(), static_cast<std::size_t>(search.count + also)));
    return found;
}

std::vector<PooledSixes> pooled_sixes_candidates(const SourceText& source,
                                                 const std::vector<const std::vector<std::uint8_t>*>& messages,
                                                 const PooledSearch& search) {
    const int threads = search.workers.threads;
    const std::atomic<bool>* stop = search.workers.stop;
    TripleModel triples;
    // Without a triple model no guess can be scored, so the list comes back empty.
    if (!build_triple_model(source, triples)) return {};
    auto pairs = std::make_unique<PairModel>();
    build_pair_model(source, *pairs);
    auto ciphertext = std::make_unique<Ciphertext>();
    std::vector<SixLetters> seeds;
    for (const std::vector<std::uint8_t>* message : messages) {
        // Checked between messages, so the last message's seeds are all kept even if they pass the
        // limit. A stop ends the seeding here too, and the search below then deals no units.
        if (seeds.size() >= POOLED_MAX_SEEDS || stop_requested(stop)) break;
        load_ciphertext(*message, *ciphertext);
        // The pair model proposes letters for this message alone, and the climb by triples refines
        // them. The seeds thus come from single messages, and only the search below weighs the
        // messages together.
        const std::vector<SixesCandidate> likely =
            likely_sixes_candidates(*pairs, *ciphertext, {}, TRIPLE_CLIMB_STARTS, threads);
        for (const SixesCandidate& own :
             climb_sixes_by_triples(triples, *ciphertext, likely, POOLED_SEEDS_PER_MESSAGE, threads))
            seeds.push_back(six_letters_of(own.sixes));
    }
    return search_pooled_sixes(triples, messages, seeds, search);
}

}  // namespace purple
