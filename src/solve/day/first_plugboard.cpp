#include "solve/day/first_plugboard.h"

#include <cstring>
#include <string>

#include "solve/crib/crib_search.h"
#include "solve/day/day_rounds.h"
#include "solve/day/dragged_crib.h"
#include "solve/day/plugboard_alone.h"
#include "solve/day/plugboard_screened.h"
#include "solve/outcome/verdict.h"
#include "solve/work/stop.h"

namespace purple {

namespace {

// True when keep_given_cribs can search the crib on a message of `letters` letters: at its
// place, or at every place.
bool crib_searchable(const Crib& crib, int letters) {
    return crib_search_applies(crib, letters) || dragged_crib_fits(crib, letters);
}

// The crib search of one message's crib at a known place, under its settings where the traffic
// line gives them.
CribOutcome key_from_crib(const DayState& state, const DayMessage& message, const Crib& crib,
                          const std::atomic<bool>& stop, const Reporter& reporter) {
    say(reporter, "\n== key from the crib %s@%d of %s ==\n", crib.text.c_str(), crib.position,
        message.known->cipher_path.c_str());
    CribSearch search = day_crib_search(state, message, crib, crib.position, stop);
    search.reporter = &reporter;
    return search_crib(search);
}

// The first plugboard from the longest crib at a known place, when its key reads as text. A
// key that holds the crib but falls short of the bar goes to `short_of_bar`. True also when
// stopped with no key.
bool plugboard_from_crib(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter,
                         MessageKey& short_of_bar) {
    DayMessage* chosen = nullptr;
    const Crib* crib = nullptr;
    if (!longest_crib(state, crib_search_applies, chosen, crib)) return false;
    const CribOutcome outcome = key_from_crib(state, *chosen, *crib, stop, reporter);
    const int n = static_cast<int>(chosen->searched.size());
    // Stopped: the best key so far, if any, and no solve alone after it.
    if (stop_requested(&stop) && outcome.keys.empty()) return true;
    // The key is taken when it scores what a key with sixes letters of average frequency must: with
    // more common ones its score alone may not tell it from chance, but it also holds the crib, which
    // a solve alone could only contradict. Its status is judged with its own sixes letters at the end.
    if (!stop_requested(&stop) &&
        (outcome.keys.empty() || judge_score(outcome.keys.front().score, n, state.score_per_group, 0) !=
                                     SolveStatus::solved)) {
        const std::string best =
            outcome.keys.empty() ? "" : " (best score " + std::to_string(outcome.keys.front().score) + ")";
        say(reporter, "no key from the crib reads as text%s\n", best.c_str());
        if (!outcome.keys.empty()) short_of_bar = {chosen, outcome.keys.front()};
        return false;
    }
    const FullKey& key = outcome.keys.front();
    std::memcpy(state.plugboard, key.alphabet, ALPHABET_LETTERS);
    chosen->settings = key.settings;
    chosen->has_settings = true;
    say(reporter, "%s: %s (score %ld)\n", chosen->known->cipher_path.c_str(), key_arguments(key).c_str(),
        static_cast<long>(key.score));
    return true;
}

// The plugboard climbed over the messages whose settings are given; false when there are none.
bool plugboard_from_given(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter) {
    PlugboardClimb climb;
    bool cribs = false;
    for (const DayMessage& message : state.messages) {
        if (!message.given) continue;
        climb.pieces.push_back({&message.searched, message.settings});
        for (const Crib& crib : message.known->cribs)
            cribs = cribs || crib_searchable(crib, static_cast<int>(message.searched.size()));
    }
    if (climb.pieces.empty()) return false;
    say(reporter, "\n== plugboard from the %zu message%s with given settings ==\n", climb.pieces.size(),
        climb.pieces.size() == 1 ? "" : "s");
    fit_day_climb(climb, state, PLUGBOARD_RESTARTS, stop, reporter);
    if (!verdict_possible(climb_letters(climb), 0)) {
        climb.evidence = true;
        climb.restarts = cribs ? PLUGBOARD_CRIB_EVIDENCE_RESTARTS : PLUGBOARD_EVIDENCE_RESTARTS;
    }
    const std::int32_t score = climb_plugboard(climb, state.plugboard);
    say(reporter, "plugboard: %.26s (score %ld)\n", reinterpret_cast<const char*>(state.plugboard),
        static_cast<long>(score));
    keep_given_cribs(state, stop, reporter);
    return true;
}

}  // namespace

void keep_given_cribs(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter) {
    if (holds_day_cribs(state, state.plugboard)) return;
    // The longest crib of a message with given settings, one at a known place before one at an
    // unknown place.
    const DayMessage* chosen = nullptr;
    const Crib* crib = nullptr;
    bool at_place = false;
    for (const DayMessage& message : state.messages) {
        if (!message.given) continue;
        const int letters = static_cast<int>(message.searched.size());
        for (const Crib& candidate : message.known->cribs) {
            if (!crib_searchable(candidate, letters)) continue;
            const bool placed = crib_search_applies(candidate, letters);
            if (!crib || (placed && !at_place) || (placed == at_place && candidate.text.size() > crib->text.size()))
                chosen = &message, crib = &candidate, at_place = placed;
        }
    }
    const char* plugboard = reinterpret_cast<const char*>(state.plugboard);
    if (!crib) {
        say(reporter, "plugboard: %.26s loses a crib\n", plugboard);
        return;
    }
    const std::string place = at_place ? std::to_string(crib->position) : "?";
    say(reporter, "plugboard: %.26s loses a crib: searching the crib %s@%s under the given settings\n", plugboard,
        crib->text.c_str(), place.c_str());
    FullKey key;
    bool found = false;
    if (at_place) {
        const CribOutcome outcome = key_from_crib(state, *chosen, *crib, stop, reporter);
        found = !outcome.keys.empty();
        if (found) key = outcome.keys.front();
    } else {
        say(reporter, "\n== key from the crib %s@? of %s, at every place ==\n", crib->text.c_str(),
            chosen->known->cipher_path.c_str());
        found = key_from_every_place(state, *chosen, *crib, stop, reporter, key);
    }
    if (!found) {
        say(reporter, "no key from the crib: the plugboard stays %.26s\n", plugboard);
        return;
    }
    if (!holds_day_cribs(state, key.alphabet)) {
        say(reporter, "the crib's key (score %ld) loses another crib: the plugboard stays %.26s\n",
            static_cast<long>(key.score), plugboard);
        return;
    }
    std::memcpy(state.plugboard, key.alphabet, ALPHABET_LETTERS);
    say(reporter, "plugboard: %.26s (score %ld), from the crib\n", plugboard, static_cast<long>(key.score));
}

bool first_plugboard(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter) {
    for (int k = 0; k < ALPHABET_LETTERS; ++k) state.plugboard[k] = static_cast<std::uint8_t>('A' + k);
    if (plugboard_from_given(state, stop, reporter)) return true;
    MessageKey from_crib;
    if (plugboard_from_crib(state, stop, reporter, from_crib)) return true;
    if (!from_crib.message && plugboard_from_dragged_crib(state, stop, reporter, from_crib)) return true;
    state.alone = true;
    if (!from_crib.message && screened_day(state)) return plugboard_screened(state, stop, reporter);
    return plugboard_alone(state, stop, reporter, from_crib);
}

}  // namespace purple
