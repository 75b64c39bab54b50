#include "solve/day/dragged_crib.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "solve/crib/crib_drag.h"
#include "solve/crib/crib_search.h"
#include "solve/outcome/verdict.h"
#include "solve/plan/length_plan.h"
#include "solve/message/message_files.h"
#include "solve/message/solve_state.h"
#include "solve/sixes/sixes_stage.h"
#include "solve/work/progress.h"
#include "solve/work/stop.h"

namespace purple {

CribSearch day_crib_search(const DayState& state, const DayMessage& message, const Crib& crib, int position,
                           const std::atomic<bool>& stop) {
    CribSearch search;
    search.cipher = &message.searched;
    search.crib = {crib.text, position};
    search.known = message.known;
    search.switch1_from = state.settings->switch1_from - 1;
    search.source = &state.model_source;
    search.trigrams = &state.trigrams;
    search.workers = workers_of(*state.settings, stop);
    search.progress_seconds = state.settings->progress_seconds;
    search.good_enough = solved_score(state.score_per_group, static_cast<int>(message.searched.size()), 0);
    return search;
}

bool dragged_crib_fits(const Crib& crib, int letters) {
    return crib.position == UNKNOWN_CRIB_PLACE && !crib.text.empty() && static_cast<int>(crib.text.size()) <= letters;
}

namespace {

// The message's sixes candidates from the sixes stage of its solve alone (the same files and
// console lines), and its further candidates where the length plan probes them.
std::vector<SixesCandidate> sixes_guesses(const DayState& state, const DayMessage& message,
                                          const std::atomic<bool>& stop, const Reporter& reporter) {
    SolveSettings alone = *state.settings;
    alone.cipher_path = message.known->file_path;
    alone.output_folder = state.folder;
    const SolvePaths paths = solve_paths(alone);
    SixesStage stage;
    stage.cipher_path = message.known->cipher_path.c_str();
    stage.source_path = state.settings->source_path.c_str();
    stage.source = &state.source;
    stage.model_source = &state.model_source;
    stage.message = &message.letters;
    stage.report_path = paths.sixes_report;
    stage.statistics_path = paths.bigram_stats;
    stage.workers = workers_of(*state.settings, stop);
    stage.candidates = DRAG_GUESSES;
    stage.probes = DRAG_PROBES;
    say(reporter, "\n== sixes stage ==\n");
    Ciphertext ciphertext;
    std::vector<SixesCandidate> guesses, probes;
    if (!run_sixes_stage(stage, ciphertext, guesses, reporter, &probes)) return {};
    say(reporter, "\n%s\n", candidates_line(guesses).c_str());
    if (!probes.empty()) {
        const std::size_t first = guesses.size();
        guesses.insert(guesses.end(), probes.begin(), probes.end());
        say(reporter, "and %zu further guesses:%s\n", probes.size(), numbered_candidates(guesses, first).c_str());
    }
    say(reporter, "\n");
    return guesses;
}

// The places to search: one a place and sixes start, best first, at most DRAG_PLACES.
std::vector<DragPlace> places_to_search(const std::vector<DragPlace>& ranked,
                                        const std::vector<SixesCandidate>& guesses) {
    std::vector<DragPlace> chosen;
    int start_only = 0;
    for (const DragPlace& place : ranked) {
        if (chosen.size() >= static_cast<std::size_t>(DRAG_PLACES)) break;
        if (place.contradictions > 0 && start_only >= DRAG_START_ONLY) continue;
        const int start = guesses[static_cast<std::size_t>(place.candidate)].position;
        const bool seen = std::any_of(chosen.begin(), chosen.end(), [&](const DragPlace& other) {
            return other.position == place.position &&
                   guesses[static_cast<std::size_t>(other.candidate)].position == start;
        });
        if (seen) continue;
        chosen.push_back(place);
        start_only += place.contradictions > 0;
    }
    return chosen;
}

// The score at which a solve of the message alone would stop with `key` (search_goal): a key
// of a message too short for a verdict is taken at what the search would take, and judged at
// the end as any other.
std::int32_t goal_of(const DayState& state, const DayMessage& message, const FullKey& key) {
    const int n = static_cast<int>(message.searched.size());
    return search_goal(state.score_per_group, n, sixes_letter_share(key.alphabet, message.searched.data(), n));
}

std::string letters_of(const SixesCandidate& guess) {
    return std::string(reinterpret_cast<const char*>(guess.sixes), SIXES_LETTERS);
}

// Every place of the crib, the places the guesses let through first (best first), then the
// others from the message's start.
std::vector<int> every_place(const std::vector<DragPlace>& ranked, int places) {
    std::vector<int> order;
    std::vector<bool> taken(static_cast<std::size_t>(places) + 1, false);
    for (const DragPlace& place : ranked)
        if (!taken[static_cast<std::size_t>(place.position)]) {
            taken[static_cast<std::size_t>(place.position)] = true;
            order.push_back(place.position);
        }
    for (int position = 1; position <= places; ++position)
        if (!taken[static_cast<std::size_t>(position)]) order.push_back(position);
    return order;
}

// A place's best key of the first pass.
struct PlaceKey {
    int position = 1;
    FullKey key;
};

// True when `key` ends the search of the crib's places by its score alone: the verdict calls
// it solved, or it scores what real text of the message's length scores. The goal of a solve
// alone is lower at short lengths, where a crib held at one of a hundred places lifts a wrong
// key towards it.
bool clear_by_score(const DayState& state, const DayMessage& message, const FullKey& key) {
    const int n = static_cast<int>(message.searched.size());
    const double share = sixes_letter_share(key.alphabet, message.searched.data(), n);
    return judge_score(key.score, n, state.score_per_group, share) == SolveStatus::solved ||
           key.score >= expected_text_score(state.score_per_group, n);
}

// True when `key`, found with the crib at `position`, ends the search of the places: clear by
// its score, or, with DRAG_MIN_COMPARED other places searched, DRAG_CLEAR_SHARE above the median
// of their best keys in `found`.
bool clear_of_places(const DayState& state, const DayMessage& message, const FullKey& key, int position,
                     const std::vector<PlaceKey>& found) {
    if (clear_by_score(state, message, key)) return true;
    std::vector<std::int32_t> others;
    for (const PlaceKey& place : found)
        if (place.position != position) others.push_back(place.key.score);
    if (others.size() < static_cast<std::size_t>(DRAG_MIN_COMPARED)) return false;
    const auto middle = others.begin() + static_cast<std::ptrdiff_t>(others.size() / 2);
    std::nth_element(others.begin(), middle, others.end());
    return key.score >= DRAG_CLEAR_SHARE * *middle;
}

using DragClock = std::chrono::steady_clock;

// A progress line of the search of every place ("[drag] LABEL" with `done` of `total` places,
// then `tail`), at most every progress_seconds since `shown`, and always when `now_too`.
void drag_progress(const DayState& state, const Reporter& reporter, const char* label, int done, int total,
                   DragClock::time_point started, DragClock::time_point& shown, bool now_too,
                   const std::string& tail) {
    const auto now = DragClock::now();
    if (!now_too && now - shown < std::chrono::seconds(state.settings->progress_seconds)) return;
    shown = now;
    const double elapsed = std::chrono::duration<double>(now - started).count();
    report_progress(reporter, units_progress_line(std::string("[drag] ") + label, done, total, elapsed) +
                                  "[drag] best score " + tail + "\n");
}

// How the places are searched: the console line's `why` and `how`; whether the first pass
// ends at a key clear of the places searched before it (or goes through every place first);
// and its beam (CribSearch::beam).
struct EveryPlace {
    const char* why = "";
    const char* how = "";
    bool stop_when_clear = true;
    int beam = CRIB_BEAM;
};

// The crib searched at every place, each with the crib search's first pass alone (every setting
// the message's known parts leave, the letters free), until the best key is clear of the others
// (clear_of_places); when none is, the best DRAG_WIDE_PLACES places by their first keys' scores
// get the wider pass, until a key of it is. `found` holds the keys found before, if any, and
// gets each place's first key. True with `best` when any key was found.
bool search_every_place(const DayState& state, const DayMessage& message, const Crib& crib,
                        const std::vector<DragPlace>& ranked, const EveryPlace& how, const std::atomic<bool>& stop,
                        const Reporter& reporter, std::vector<PlaceKey>& found, FullKey& best) {
    const int n = static_cast<int>(message.searched.size());
    const std::vector<int> order = every_place(ranked, n - static_cast<int>(crib.text.size()) + 1);
    say(reporter, "crib at an unknown place: %ssearching all %zu places, %s\n", how.why, order.size(), how.how);
    const auto by_score = [](const PlaceKey& a, const PlaceKey& b) { return a.key.score > b.key.score; };
    const auto started = DragClock::now();
    auto shown = started;
    bool clear = false;
    for (std::size_t k = 0; k < order.size() && !clear && !stop_requested(&stop); ++k) {
        CribSearch search = day_crib_search(state, message, crib, order[k], stop);
        search.beam = how.beam;
        search.wide_beam = 0;
        const CribOutcome outcome = search_crib(search);
        if (!outcome.keys.empty()) found.push_back({order[k], outcome.keys.front()});
        std::stable_sort(found.begin(), found.end(), by_score);
        clear = !found.empty() && (how.stop_when_clear || k + 1 == order.size()) &&
                clear_of_places(state, message, found.front().key, found.front().position, found);
        if (!found.empty())
            drag_progress(state, reporter, "places", static_cast<int>(k) + 1, static_cast<int>(order.size()), started,
                          shown, clear,
                          std::to_string(found.front().key.score) + " with the crib at letter " +
                              std::to_string(found.front().position));
    }
    if (found.empty()) return false;
    best = found.front().key;
    say(reporter, "crib at an unknown place: best score %ld with the crib at letter %d%s\n",
        static_cast<long>(best.score), found.front().position, clear ? ", clear of the other places" : "");
    if (clear) return true;
    // The wider pass, the best DRAG_WIDE_PLACES places by their first keys' scores, until a key
    // stands clear.
    std::vector<int> widened;
    const auto wide_started = DragClock::now();
    shown = wide_started;
    const int wide_places = std::min(static_cast<int>(found.size()), DRAG_WIDE_PLACES);
    for (std::size_t k = 0; k < found.size() && widened.size() < static_cast<std::size_t>(DRAG_WIDE_PLACES) &&
                            !clear && !stop_requested(&stop);
         ++k) {
        const int position = found[k].position;
        if (std::find(widened.begin(), widened.end(), position) != widened.end()) continue;
        widened.push_back(position);
        CribSearch search = day_crib_search(state, message, crib, position, stop);
        search.beam = search.wide_beam;
        const CribOutcome outcome = search_crib(search);
        if (outcome.keys.empty()) continue;
        const FullKey& key = outcome.keys.front();
        if (key.score > best.score) best = key;
        clear = clear_of_places(state, message, key, position, found);
        drag_progress(state, reporter, "wider", static_cast<int>(widened.size()), wide_places, wide_started, shown,
                      clear, std::to_string(best.score));
        if (clear)
            say(reporter, "crib at letter %d, the wider search: best score %ld, clear of the other places\n", position,
                static_cast<long>(key.score));
    }
    return true;
}

}  // namespace

bool key_from_every_place(const DayState& state, const DayMessage& message, const Crib& crib,
                          const std::atomic<bool>& stop, const Reporter& reporter, FullKey& best) {
    std::vector<PlaceKey> found;
    EveryPlace how;
    how.how = "at the message's given settings";
    how.stop_when_clear = false;
    how.beam = GIVEN_PLACE_BEAM;
    return search_every_place(state, message, crib, {}, how, stop, reporter, found, best);
}

bool plugboard_from_dragged_crib(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter,
                                 MessageKey& short_of_bar) {
    DayMessage* chosen = nullptr;
    const Crib* crib = nullptr;
    if (!longest_crib(state, dragged_crib_fits, chosen, crib)) return false;
    say(reporter, "\n== key from the crib %s@? of %s, dragged ==\n", crib->text.c_str(),
        chosen->known->cipher_path.c_str());
    const std::vector<SixesCandidate> guesses = sixes_guesses(state, *chosen, stop, reporter);
    if (stop_requested(&stop)) return true;
    const std::vector<DragPlace> ranked = drag_crib(chosen->searched, crib->text, guesses, DRAG_MOST_CONTRADICTIONS);
    std::vector<DragPlace> places;
    if (guesses.empty() || ranked.empty()) {
        say(reporter, "crib at an unknown place: no place agrees with the likeliest sixes letters\n");
    } else {
        places = places_to_search(ranked, guesses);
        const SixesCandidate& first = guesses.front();
        say(reporter,
            "crib at an unknown place: %d places agree with the sixes letters of candidate 1 (%s at %d), %zu with "
            "one of %zu guesses; trying the best %zu first\n",
            places_of_guess(ranked, 0), letters_of(first).c_str(), first.position, ranked.size(), guesses.size(),
            places.size());
    }
    FullKey best;
    bool found = false;
    int best_at = 0;
    for (const DragPlace& place : places) {
        // The places where the crib contradicts a guess are there for a guess with a wrong
        // letter: after a key that reaches the goal, they are not tried.
        if (stop_requested(&stop)) break;
        if (place.contradictions > 0 && found && best.score >= goal_of(state, *chosen, best)) continue;
        const SixesCandidate& guess = guesses[static_cast<std::size_t>(place.candidate)];
        CribSearch search = day_crib_search(state, *chosen, *crib, place.position, stop);
        search.sixes_start = guess.position - 1;
        // A place where the crib contradicts the letters can hold only other letters: there
        // only their start is kept (a guess often has five of its six letters right).
        if (place.contradictions == 0) search.sixes_letters = guess.sixes;
        CribOutcome outcome = search_crib(search);
        const std::string result =
            outcome.keys.empty() ? "no key" : "best score " + std::to_string(outcome.keys.front().score);
        say(reporter, "crib at letter %d, sixes %s at %d (%d contradicting, %d sixes letters agreeing%s): %s\n",
            place.position, letters_of(guess).c_str(), guess.position, place.contradictions, place.sixes_matches,
            place.contradictions == 0 ? "" : "; its start only", result.c_str());
        if (outcome.keys.empty()) continue;
        // Letters held that the crib does not touch may hold a wrong one, and the climb of the
        // key seldom takes it out again (a key with three plugboard letters wrong, 0.71 of real
        // text, was called solved so): a key reaching the goal is searched for again at its
        // place and start with the letters free, and the better key kept.
        if (search.sixes_letters && outcome.keys.front().score >= goal_of(state, *chosen, outcome.keys.front()) &&
            !stop_requested(&stop)) {
            search.sixes_letters = nullptr;
            const CribOutcome free = search_crib(search);
            if (!free.keys.empty()) {
                say(reporter, "crib at letter %d, sixes start %d, the letters free: best score %ld\n", place.position,
                    guess.position, static_cast<long>(free.keys.front().score));
                if (free.keys.front().score > outcome.keys.front().score) outcome = free;
            }
        }
        if (!found || outcome.keys.front().score > best.score) {
            best = outcome.keys.front();
            found = true;
            best_at = place.position;
        }
        if (clear_by_score(state, *chosen, best)) break;
    }
    if (!stop_requested(&stop) && (!found || !clear_by_score(state, *chosen, best))) {
        std::vector<PlaceKey> keys;
        if (found) keys.push_back({best_at, best});
        // The guessed places' best key is among `keys`, so what comes back is never worse.
        EveryPlace how;
        how.why = "no key of the likeliest sixes letters stands clear; ";
        how.how = "every sixes start and letter free";
        if (search_every_place(state, *chosen, *crib, ranked, how, stop, reporter, keys, best)) found = true;
    }
    if (stop_requested(&stop) && !found) return true;
    if (!found || (!stop_requested(&stop) && best.score < goal_of(state, *chosen, best))) {
        say(reporter, "no key from the dragged crib reads as text%s\n",
            found ? (" (best score " + std::to_string(best.score) + ")").c_str() : "");
        if (found) short_of_bar = {chosen, best};
        return false;
    }
    std::memcpy(state.plugboard, best.alphabet, ALPHABET_LETTERS);
    chosen->settings = best.settings;
    chosen->has_settings = true;
    say(reporter, "%s: %s (score %ld)\n", chosen->known->cipher_path.c_str(), key_arguments(best).c_str(),
        static_cast<long>(best.score));
    return true;
}

}  // namespace purple
