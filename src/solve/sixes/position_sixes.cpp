/*
 * Searches the six letters at each sixes start position as a separate unit of work and merges the
 * results into one ranked list. The model and ciphertext travel once as a context string and each
 * position as its own small input; a unit reads both back, climbs from fixed random guesses and
 * returns its best results as bytes. Each byte string is written and read in this file, so the
 * order of the fields must change on both sides together.
 */
#include "solve/sixes/position_sixes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/fixed_sequence.h"
#include "solve/sixes/six_letter_climb.h"
#include "solve/work/stop.h"
#include "solve/work/unit_bytes.h"

namespace purple {

namespace {

// Fixed, so a position draws the same guesses wherever its unit runs; another value changes the
// guesses at every position.
constexpr std::uint64_t POSITION_SEED = 0x5e1ec7ab1eULL;

struct PositionUnits {
    TripleModel model;
    std::vector<std::uint8_t> letters;
};

std::string position_context(const TripleModel& model, const Ciphertext& ciphertext) {
    std::string bytes;
    put_triple_model(bytes, model);
    put_array<std::uint8_t>(bytes, std::vector<std::uint8_t>(ciphertext.letters, ciphertext.letters + ciphertext.n));
    return bytes;
}

// Takes the fields in the order position_context puts them. Bytes left over make the read fail,
// and `units` may then be partly filled.
bool read_position_context(const std::string& context, PositionUnits& units) {
    std::size_t at = 0;
    return take_triple_model(context, at, units.model) &&
           take_letters(context, at, units.letters, MAX_CIPHER_LETTERS) && at == context.size();
}

struct Found {
    std::array<std::uint8_t, SIXES_LETTERS> sixes{};
    double likelihood = 0;
};

// Input: the position (0-based). Result: the number of results, then each one's six letters
// and likelihood, best first; "" for an input that does not read or a stop before the climbs.
std::string run_position_unit(const PositionUnits& units, const std::string& input, const std::atomic<bool>* stop) {
    std::int32_t position = 0;
    std::size_t at = 0;
    // The stop is looked at only here: once the climbs begin the unit runs to its end, so a result
    // is complete or empty, not partial.
    if (!take_bytes(input, at, position) || at != input.size() || position < 0 || position >= SWITCH_POSITIONS ||
        stop_requested(stop))
        return std::string();
    const int n = static_cast<int>(units.letters.size());
    // The weights depend on which letters are the six, so they are built anew for every guess the
    // climb tries.
    const auto likelihood = [&](const std::uint8_t* sixes) {
        return weighed_triple_likelihood(triple_weights(units.model, sixes), units.letters.data(), n, sixes, position);
    };
    // Each position has its own starting state: 0 begins at POSITION_SEED, 2 at POSITION_SEED +
    // 2000006. The state then runs on through the starts, so it must not be reset inside the loop.
    std::uint64_t state = POSITION_SEED + 1000003ULL * static_cast<std::uint64_t>(position);
    std::vector<Found> kept;
    for (int start = 0; start < POSITION_SIXES_STARTS; ++start) {
        std::uint8_t letters[ALPHABET_LETTERS];
        for (int l = 0; l < ALPHABET_LETTERS; ++l) letters[l] = static_cast<std::uint8_t>('A' + l);
        // Shuffling the whole alphabet puts six different letters in front; the climb reads and
        // changes only those.
        shuffle_letters(letters, ALPHABET_LETTERS, state);
        Found found;
        found.likelihood = climb_six_letters(letters, likelihood);
        std::copy(letters, letters + SIXES_LETTERS, found.sixes.begin());
        // One result for the same six letters in any order (the refinement reorders them),
        // its best order; among equal likelihoods the earliest.
        auto same = std::find_if(kept.begin(), kept.end(), [&](const Found& other) {
            return same_sixes_letters(other.sixes.data(), found.sixes.data());
        });
        // A better order overwrites the entry in place, so a letter set keeps the rank of its
        // first finding when the stable sort meets equal likelihoods.
        if (same == kept.end()) kept.push_back(found);
        else if (found.likelihood > same->likelihood) *same = found;
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Found& a, const Found& b) { return a.likelihood > b.likelihood; });
    // May leave fewer than POSITION_SIXES_KEPT, as when all the climbs end on one letter set.
    kept.resize(std::min<std::size_t>(kept.size(), POSITION_SIXES_KEPT));
    std::string result;
    put_bytes(result, static_cast<std::int32_t>(kept.size()));
    for (const Found& found : kept) {
        put_bytes(result, found.sixes);
        put_bytes(result, found.likelihood);
    }
    return result;
}

RunUnit position_runner(const std::string& context, const std::atomic<bool>* stop) {
    return shared_runner<PositionUnits>(context, stop, read_position_context, run_position_unit);
}

}  // namespace

const UnitKindEntry POSITION_SIXES_UNITS = {UnitKind::position_sixes, position_runner};

// Inputs are made in position order, and the index of a result is later read as its position.
std::vector<SixesCandidate> search_sixes_by_position(const TripleModel& model, const Ciphertext& ciphertext,
                                                     int count, const Workers& workers) {
    std::vector<std::string> inputs;
    for (std::int32_t p = 0; p < SWITCH_POSITIONS; ++p) {
        std::string input;
        put_bytes(input, p);
        inputs.push_back(input);
    }
    const std::vector<std::string> results =
        deal_units(workers, POSITION_SIXES_UNITS, position_context(model, ciphertext), std::move(inputs));
    std::vector<std::pair<double, SixesCandidate>> all;
    for (std::size_t p = 0; p < results.size(); ++p) {
        std::size_t at = 0;
        std::int32_t kept = 0;
        // An empty result, as from a stopped unit, has no count to read and is passed over; the
        // other positions still compete.
        if (!take_bytes(results[p], at, kept) || kept < 0 || kept > POSITION_SIXES_KEPT) continue;
        for (std::int32_t k = 0; k < kept; ++k) {
            Found found;
            if (!take_bytes(results[p], at, found.sixes) || !take_bytes(results[p], at, found.likelihood)) break;
            SixesCandidate candidate;
            std::copy(found.sixes.begin(), found.sixes.end(), candidate.sixes);
            // Units count positions from 0, candidates from 1: results[0] gives position 1.
            candidate.position = static_cast<int>(p) + 1;
            candidate.by_likelihood = true;
            all.emplace_back(found.likelihood, candidate);
        }
    }
    // Stable: among equal likelihoods the lower position, then its own order.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<SixesCandidate> best;
    for (const auto& [likelihood, candidate] : all) add_new_candidate(best, candidate, count);
    return best;
}

}  // namespace purple
