#include "solve/day/dragged_crib.h"

#include <algorithm>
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
#include "solve/work/stop.h"

namespace purple {

namespace {

// A crib at an unknown place that fits in its message's searched letters.
bool dragged_crib_fits(const Crib& crib, int letters) {
    return crib.position == UNKNOWN_CRIB_PLACE && !crib.text.empty() && static_cast<int>(crib.text.size()) <= letters;
}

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

}  // namespace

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
    if (guesses.empty() || ranked.empty()) {
        say(reporter, "crib at an unknown place: no place agrees with the likeliest sixes letters\n");
        return false;
    }
    const std::vector<DragPlace> places = places_to_search(ranked, guesses);
    const SixesCandidate& first = guesses.front();
    say(reporter,
        "crib at an unknown place: %d places agree with the sixes letters of candidate 1 (%s at %d), %zu with "
        "one of %zu guesses; trying the best %zu first\n",
        places_of_guess(ranked, 0), letters_of(first).c_str(), first.position, ranked.size(), guesses.size(),
        places.size());
    const int n = static_cast<int>(chosen->searched.size());
    const std::int32_t good_enough = solved_score(state.score_per_group, n, 0);
    FullKey best;
    bool found = false;
    for (const DragPlace& place : places) {
        // The places where the crib contradicts a guess are there for a guess with a wrong
        // letter: after a key that reaches the goal, they are not tried.
        if (stop_requested(&stop)) break;
        if (place.contradictions > 0 && found && best.score >= goal_of(state, *chosen, best)) continue;
        const SixesCandidate& guess = guesses[static_cast<std::size_t>(place.candidate)];
        CribSearch search;
        search.cipher = &chosen->searched;
        search.crib = {crib->text, place.position};
        search.known = chosen->known;
        search.switch1_from = state.settings->switch1_from - 1;
        search.sixes_start = guess.position - 1;
        // A place where the crib contradicts the letters can hold only other letters: there
        // only their start is kept (a guess often has five of its six letters right).
        if (place.contradictions == 0) search.sixes_letters = guess.sixes;
        search.source = &state.model_source;
        search.trigrams = &state.trigrams;
        search.workers = workers_of(*state.settings, stop);
        search.progress_seconds = state.settings->progress_seconds;
        search.good_enough = good_enough;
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
        if (!found || outcome.keys.front().score > best.score) best = outcome.keys.front(), found = true;
        if (judge_score(best.score, n, state.score_per_group, 0) == SolveStatus::solved) break;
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
