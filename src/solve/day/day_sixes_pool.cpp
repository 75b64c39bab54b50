/*
 * Weighs the sixes letters on several messages at once and gives each message its share of the
 * result. pool_sixes fills state.pool, which the other functions only read. In the pool, a message
 * is known by its place among the pooled ones, not by its index in the day, so lookups go through
 * pooled_place first. Positions in the pool count from 1, while the starts handed to a settings
 * search count from 0.
 */
#include "solve/day/day_sixes_pool.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "solve/sixes/pooled_sixes.h"

namespace purple {

namespace {

constexpr int MAX_POOLED_CANDIDATES = 10;  // the best letters at this many positions in doubt, at most

// Where message `index` stands among the pooled messages; -1 when its letters were not pooled.
int pooled_place(const DayPool& pool, std::size_t index) {
    for (std::size_t k = 0; k < pool.messages.size(); ++k)
        if (pool.messages[k] == index) return static_cast<int>(k);
    return -1;
}

}  // namespace

void pool_sixes(DayState& state, const std::vector<std::size_t>& order, const std::atomic<bool>& stop,
                const Reporter& reporter) {
    DayPool& pool = state.pool;
    // Clears an earlier run, so a day with a single message ends with an empty pool that is marked
    // done.
    pool = DayPool{};
    pool.done = true;
    if (state.messages.size() < 2) return;
    std::size_t total = 0;
    std::vector<const std::vector<std::uint8_t>*> letters;
    // The limit is tested before a message is added, so the last one goes in whole and the total
    // can pass POOLED_MAX_LETTERS.
    for (std::size_t k = 0; k < state.messages.size() && (letters.empty() || total < POOLED_MAX_LETTERS); ++k) {
        // Moves order[0] to the front and keeps the others in day order: with order[0] = 2 the
        // indexes run 2, 0, 1, 3. Only the first entry of `order` is used, so it must not be
        // empty.
        const std::size_t index = k == 0 ? order[0] : (k <= order[0] ? k - 1 : k);
        letters.push_back(&state.messages[index].searched);
        // Kept in step with `letters`, so that a place in pool.messages is also the place in each
        // result's positions.
        pool.messages.push_back(index);
        total += state.messages[index].searched.size();
    }
    say(reporter, "\n== sixes letters from %zu messages together (%zu letters) ==\n", letters.size(), total);
    const int count = state.settings->candidates;
    PooledSearch search;
    // At least two results are asked for even when one candidate is wanted, since the margin below
    // needs a runner-up: 1 candidate asks for 2, 5 ask for 4.
    search.count = std::max(2, count - 1);
    search.workers = workers_of(*state.settings, stop);
    search.reporter = &reporter;
    search.progress_seconds = state.settings->progress_seconds;
    pool.found = pooled_sixes_candidates(state.model_source, letters, search);
    for (std::size_t k = 0; k < pool.found.size() && static_cast<int>(k) < std::max(1, count - 1); ++k)
        say(reporter, "%.6s (log likelihood %.1f)\n", reinterpret_cast<const char*>(pool.found[k].sixes),
            pool.found[k].likelihood);
    // With fewer than two results there is no margin to judge, and the pool is not marked clear.
    if (pool.found.size() >= 2) {
        const double margin = pool.found[0].likelihood - pool.found[1].likelihood;
        pool.clear = pooled_sixes_clear(pool.found);
        say(reporter, "%s: %.1f above the next letters\n", pool.clear ? "clear" : "in doubt", margin);
    }
}

std::vector<int> close_starts(const DayPool& pool, const PooledSixes& found, std::size_t index) {
    const int place = pooled_place(pool, index);
    std::vector<int> starts;
    if (place < 0) return starts;
    // From positions counted from 1 to starts counted from 0: 1 becomes 0 and 25 becomes 24.
    for (const int position : found.close_positions[static_cast<std::size_t>(place)]) starts.push_back(position - 1);
    return starts;
}

std::vector<SixesCandidate> pooled_candidates(const DayState& state, std::size_t index, int most,
                                              const Reporter& reporter) {
    const DayPool& pool = state.pool;
    const int place = pooled_place(pool, index);
    std::vector<SixesCandidate> candidates;
    if (place < 0) return candidates;
    const std::size_t at = static_cast<std::size_t>(place);
    // The position is stored as the pool counts it, from 1, unlike the starts of close_starts.
    auto add = [&](const PooledSixes& found, int position, int limit) {
        SixesCandidate candidate;
        std::copy(found.sixes, found.sixes + SIXES_LETTERS, candidate.sixes);
        candidate.position = position;
        candidate.by_likelihood = true;
        add_new_candidate(candidates, candidate, limit);
    };
    const char* name = state.messages[index].known->cipher_path.c_str();
    // Takes up to most - 1 sets of letters, but at least one: with most = 4 the best letters and
    // the next two.
    for (std::size_t k = 0; k < pool.found.size() && static_cast<int>(k) < std::max(1, most - 1); ++k) {
        const PooledSixes& found = pool.found[k];
        std::string positions;
        if (k > 0) {
            // Lesser letters get only their best position, within the number asked for.
            add(found, found.positions[at], most);
            positions = std::to_string(found.positions[at]);
        } else {
            // The best letters are tried at each position in doubt, under a limit of their own
            // that may exceed `most`; when a single candidate is asked for, only the first
            // position is taken.
            for (const int position : found.close_positions[at]) {
                add(found, position, MAX_POOLED_CANDIDATES);
                if (!positions.empty()) positions += ", ";
                positions += std::to_string(position);
                if (most == 1) break;
            }
        }
        say(reporter, "%.6s: %s at sixes position %s\n", reinterpret_cast<const char*>(found.sixes), name,
            positions.c_str());
    }
    return candidates;
}

std::vector<int> pooled_sixes_starts(const DayState& state, std::size_t index) {
    const DayPool& pool = state.pool;
    // The order of the tests matters: the pool is clear only when it holds at least two results,
    // so found[0] exists when it is compared. Once a climb has changed the plugboard's sixes
    // letters, the positions in doubt no longer apply and the full range is searched.
    if (!pool.clear || std::memcmp(pool.found[0].sixes, state.plugboard, SIXES_LETTERS) != 0) return {};
    return close_starts(pool, pool.found[0], index);
}

}  // namespace purple
