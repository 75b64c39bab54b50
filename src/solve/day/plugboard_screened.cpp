/*
 * Finds the day's first plugboard by searching the first message of alone_order and letting one or
 * two later messages judge the keys by how they read. The pooled sixes candidates are gathered
 * first, then the screen is built, and each candidate gets a chance measurement followed by a
 * restart search that calls the screen back. One screen and one `taken` flag serve all the
 * candidates, so the chance shares have to be measured anew before each search, and a key that is
 * taken ends the loop. The outcome goes into `state` as the plugboard and the searched message's
 * settings.
 */
#include "solve/day/plugboard_screened.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "solve/day/day_sixes_pool.h"
#include "solve/day/key_screen.h"
#include "solve/day/plugboard_alone.h"
#include "solve/plan/length_plan.h"
#include "solve/twenties/restarts.h"
#include "solve/work/stop.h"

namespace purple {

namespace {

// Rounds of chains for the longest message's sixes candidates together, and the messages that
// check each sweep's best key.
constexpr int SCREENED_ROUNDS = 96;
constexpr std::size_t SCREEN_MESSAGES = 2;

// "m2.txt 0.95, m3.txt 0.97": each checking message's share of real text named by `share`.
std::string screen_shares(const KeyScreen& screen, double ScreenMessage::*share) {
    std::string text;
    for (const ScreenMessage& other : screen.messages)
        text += (text.empty() ? "" : ", ") + other.label + " " + share_text(other.*share);
    return text;
}

// The screen of the messages after the first in `order`, and their names for the console.
KeyScreen day_screen(const DayState& state, const std::vector<std::size_t>& order, const std::atomic<bool>& stop,
                     std::string& names) {
    KeyScreen screen;
    screen.trigrams = &state.trigrams;
    screen.score_per_group = state.score_per_group;
    screen.workers = workers_of(*state.settings, stop);
    // Starts at 1 because order[0] is the message being searched. Screen message k is therefore
    // order[k + 1], which measure_candidate_chance counts on.
    for (std::size_t k = 1; k < order.size() && screen.messages.size() < SCREEN_MESSAGES; ++k) {
        const DayMessage& other = state.messages[order[k]];
        // The screen points at the letters held in `state.messages`, so that vector must not
        // change while the screen is in use. The sixes starts depend on the candidate and are set
        // in measure_candidate_chance.
        screen.messages.push_back({&other.searched, {}, other.known->cipher_path});
        names += (names.empty() ? "" : " and ") + other.known->cipher_path;
    }
    return screen;
}

// The chance shares of the screen's messages under the candidate's letters, at the sixes
// starts in doubt under them when they were pooled.
void measure_candidate_chance(const DayState& state, const std::vector<std::size_t>& order,
                              const SixesCandidate& candidate, KeyScreen& screen, const Reporter& reporter) {
    const DayPool& pool = state.pool;
    // The pool entry is matched by the six letters alone; the candidate's position plays no part.
    const auto found = std::find_if(pool.found.begin(), pool.found.end(), [&candidate](const PooledSixes& f) {
        return std::memcmp(f.sixes, candidate.sixes, SIXES_LETTERS) == 0;
    });
    // Assigned for each message, with an empty list when the letters were not pooled, so that no
    // starts of the candidate before remain.
    for (std::size_t k = 0; k < screen.messages.size(); ++k)
        screen.messages[k].sixes_starts =
            found == pool.found.end() ? std::vector<int>{} : close_starts(pool, *found, order[k + 1]);
    measure_screen_chance(screen, candidate.sixes);
    say(reporter, "\n%.6s at sixes position %d: by chance the other messages read %s\n",
        reinterpret_cast<const char*>(candidate.sixes), candidate.position,
        screen_shares(screen, &ScreenMessage::chance_share).c_str());
}

// The restart search of one candidate, its sweeps' best keys checked on the screen; `taken`
// when one made the screen's messages read.
FullKey screened_search(const DayState& state, const DayMessage& message, const SixesCandidate& candidate, int rounds,
                        KeyScreen& screen, bool& taken, const std::atomic<bool>& stop, const Reporter& reporter) {
    RestartSearch search;
    search.ciphertext = message.ciphertext.get();
    search.trigrams = &state.trigrams;
    search.candidate = candidate;
    search.switch1_from = state.settings->switch1_from;
    search.workers = workers_of(*state.settings, stop);
    // The highest value an int32 score can have, so that the message's own score does not settle
    // the search; the screen below decides.
    search.good_enough = INT32_MAX;
    search.progress_seconds = state.settings->progress_seconds;
    fit_restart_search(search, static_cast<int>(message.searched.size()), true);
    // Set after fit_restart_search so that the candidate's part of the shared rounds stands,
    // whatever the fit chose.
    search.rounds = rounds;
    // The single `=` is meant: the verdict is both kept for the caller and returned to the search.
    // Each call overwrites it, so `taken` tells of the last key screened.
    search.screen = [&screen, &taken](const FullKey& key) { return taken = screen_plugboard(screen, key.alphabet); };
    return run_restart_search(search, reporter);
}

}  // namespace

bool screened_day(const DayState& state) {
    const std::vector<std::size_t> order = alone_order(state);
    // The size is tested first, which also keeps order[0] from being read on an empty order.
    return order.size() >= 2 && plan_for_length(static_cast<int>(state.messages[order[0]].searched.size())).screen_day_keys;
}

bool plugboard_screened(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter) {
    const std::vector<std::size_t> order = alone_order(state);
    DayMessage& message = state.messages[order[0]];
    if (!state.pool.done) pool_sixes(state, order, stop, reporter);
    const DayPool& pool = state.pool;
    std::vector<SixesCandidate> candidates = pooled_candidates(state, order[0], state.settings->candidates, reporter);
    // With clear letters, candidates with other letters are dropped, while the same letters at
    // several positions all stay.
    if (pool.clear)
        std::erase_if(candidates, [&pool](const SixesCandidate& candidate) {
            return std::memcmp(candidate.sixes, pool.found[0].sixes, SIXES_LETTERS) != 0;
        });
    // Past this line there is at least one candidate, which the division of the rounds and
    // candidates[0] below need.
    if (candidates.empty()) return plugboard_alone(state, stop, reporter, MessageKey{});
    std::string names;
    KeyScreen screen = day_screen(state, order, stop, names);
    const int n = static_cast<int>(message.searched.size());
    // Five candidates get 96 / 5 = 19 rounds each; with more than 96 the quotient is 0 and each
    // still gets one.
    const int rounds = std::max(1, SCREENED_ROUNDS / static_cast<int>(candidates.size()));
    say(reporter, "\n== plugboard from %s, each key checked on %s ==\n", message.known->cipher_path.c_str(),
        names.c_str());
    say(reporter,
        "%d letters, under %d: chains at every combination, %d round%s for each sixes candidate; the best key of "
        "each sweep is taken once the other messages' best settings under it read %.2f of real text above what "
        "they reach under random twenties orders (a message this short tells its key by its own score late or "
        "not at all)\n",
        n, CHAIN_MESSAGE_LETTERS, rounds, rounds == 1 ? "" : "s", SCREEN_EXCESS);
    // Stopped before any search: the first candidate's letters.
    FullKey best = key_from_sixes_letters(candidates[0].sixes, candidates[0].position);
    // Scored so that the searches' keys are compared with a real score: one that is not taken must
    // beat it.
    best.score = score_under(state, message, best);
    bool taken = false;
    for (const SixesCandidate& candidate : candidates) {
        if (stop_requested(&stop)) break;
        measure_candidate_chance(state, order, candidate, screen, reporter);
        const FullKey key = screened_search(state, message, candidate, rounds, screen, taken, stop, reporter);
        // A taken key wins even with a lower score, since the other messages' reading counts for
        // more than this message's own. Otherwise the higher score wins, and a tie keeps the
        // earlier key.
        if (taken || key.score > best.score) best = key;
        if (taken) break;
    }
    // Written whether a key was taken, none was, or the search was stopped, so the day has a
    // plugboard and settings for this message in each case.
    std::memcpy(state.plugboard, best.alphabet, ALPHABET_LETTERS);
    message.settings = best.settings;
    message.has_settings = true;
    if (taken) {
        say(reporter, "%s: %s (score %ld): the other messages read %s\n", message.known->cipher_path.c_str(),
            key_arguments(best).c_str(), static_cast<long>(best.score),
            screen_shares(screen, &ScreenMessage::share).c_str());
    } else if (!stop_requested(&stop)) {
        say(reporter, "no key made the other messages read; the best-scoring one: %s (score %ld)\n",
            key_arguments(best).c_str(), static_cast<long>(best.score));
    }
    return true;
}

}  // namespace purple
