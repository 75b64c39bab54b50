/*
 * Improves a day by turns: search_all_settings finds settings for the messages under the current
 * plugboard, then climb_day_plugboard climbs the plugboard over all messages that have settings.
 * Both change the state in place, so each step starts from what the last one left. Progress is
 * saved after each message found and after each finished round, and a step cut short by a stop is
 * not saved, so a resumed day runs it again.
 */
#include "solve/day/day_rounds.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "machine/step_table.h"
#include "solve/crib/crib_checks.h"
#include "solve/day/day_resume.h"
#include "solve/day/day_sixes_pool.h"
#include "solve/day/settings_search.h"
#include "solve/key/key.h"
#include "solve/outcome/verdict.h"
#include "solve/work/stop.h"

namespace purple {

int climb_letters(const PlugboardClimb& climb) {
    int letters = 0;
    for (const PlugboardPiece& piece : climb.pieces) letters += static_cast<int>(piece.cipher->size());
    return std::min(letters, MAX_STEP_TABLE_LETTERS);
}

// Messages without settings or without cribs are passed over, so a day with no cribs holds them
// under any plugboard.
bool holds_day_cribs(const DayState& state, const std::uint8_t plugboard[ALPHABET_LETTERS]) {
    for (const DayMessage& message : state.messages) {
        if (!message.has_settings || message.known->cribs.empty()) continue;
        // Only the searched letters are deciphered, not the whole message.
        const std::string plain = decipher_letters(key_under(plugboard, message.settings), message.searched);
        if (!holds_cribs(message.known->cribs, reinterpret_cast<const std::uint8_t*>(plain.data()),
                         static_cast<int>(plain.size())))
            return false;
    }
    return true;
}

namespace {

std::string settings_text(const MachineSettings& settings) {
    return "positions " + positions_text(settings) + " motion " + motion_digits(settings.motion);
}

// Settings of every message not given, under the current plugboard, from message `first`.
void search_all_settings(DayState& state, int round, int first, const std::atomic<bool>& stop,
                         const Reporter& reporter) {
    // `first` is above 0 only in a resumed round; when it equals the number of messages, nothing
    // is searched and the round goes straight to the climb.
    for (std::size_t k = static_cast<std::size_t>(first); k < state.messages.size(); ++k) {
        DayMessage& message = state.messages[k];
        if (message.given || stop_requested(&stop)) continue;
        SettingsSearch search;
        search.cipher = &message.searched;
        search.alphabet = state.plugboard;
        search.known = message.known;
        // Kept in a local because the search holds only a pointer to it; an empty list means that
        // all starts are tried.
        const std::vector<int> sixes_starts = pooled_sixes_starts(state, k);
        search.sixes_starts = &sixes_starts;
        search.trigrams = &state.trigrams;
        search.workers = workers_of(*state.settings, stop);
        search.reporter = &reporter;
        search.label = message.known->cipher_path.c_str();
        search.progress_seconds = state.settings->progress_seconds;
        const SettingsFound found = search_settings(search);
        // A result that arrives after a stop may come from an unfinished search, so it is dropped
        // and the message keeps its earlier settings.
        if (stop_requested(&stop)) return;
        // Settings from an earlier round stay in place here, and the climb goes on using them.
        if (!found.found) {
            say(reporter, "%s: no settings agree with its cribs under this plugboard\n",
                message.known->cipher_path.c_str());
            continue;
        }
        message.settings = found.settings;
        message.has_settings = true;
        say(reporter, "%s: %s (score %ld)\n", message.known->cipher_path.c_str(), settings_text(found.settings).c_str(),
            static_cast<long>(found.score));
        // The next message is k + 1: after index 2 the checkpoint says 3, so a resumed day does
        // not search this one again.
        save_day(state, round, static_cast<int>(k) + 1);
    }
}

// The plugboard climbed over every message that has settings, from the current one. True when
// it changed. The climb weighs the letters alone: a plugboard that loses a crib the current one
// holds is not taken.
bool climb_day_plugboard(DayState& state, int round, const std::atomic<bool>& stop, const Reporter& reporter) {
    PlugboardClimb climb;
    for (const DayMessage& message : state.messages)
        if (message.has_settings) climb.pieces.push_back({&message.searched, message.settings});
    // With no settings there is nothing to climb over, and reporting no change ends the rounds.
    if (climb.pieces.empty()) return false;
    fit_day_climb(climb, state, PLUGBOARD_LATER_RESTARTS, stop, reporter);
    // Depends on the round alone, so a resumed round gets the same seed: 2 in round 1, 3 in round
    // 2.
    climb.seed = static_cast<std::uint64_t>(round) + 1;
    std::uint8_t before[ALPHABET_LETTERS];
    // The climb overwrites state.plugboard, so this copy is needed both to undo it and to tell
    // whether it changed.
    std::memcpy(before, state.plugboard, ALPHABET_LETTERS);
    const std::int32_t score = climb_plugboard(climb, state.plugboard);
    // If the old plugboard already failed a crib, the new one is taken even when it fails one too.
    if (holds_day_cribs(state, before) && !holds_day_cribs(state, state.plugboard)) {
        // The plugboards have no terminating zero, so the format must limit them to 26 characters.
        say(reporter, "plugboard: %.26s (score %ld) loses a crib: the plugboard stays %.26s\n",
            reinterpret_cast<const char*>(state.plugboard), static_cast<long>(score),
            reinterpret_cast<const char*>(before));
        std::memcpy(state.plugboard, before, ALPHABET_LETTERS);
        // Counts as unchanged, since the same settings searches would follow from the same
        // plugboard.
        return false;
    }
    say(reporter, "plugboard: %.26s (score %ld over %zu message%s)\n", reinterpret_cast<const char*>(state.plugboard),
        static_cast<long>(score), climb.pieces.size(), climb.pieces.size() == 1 ? "" : "s");
    return std::memcmp(before, state.plugboard, ALPHABET_LETTERS) != 0;
}

}  // namespace

// The pieces must be in the climb before this call, because the goal and the choice of model
// depend on their letters. The climb keeps pointers to the state's models, so the state must
// outlive it.
void fit_day_climb(PlugboardClimb& climb, const DayState& state, int restarts, const std::atomic<bool>& stop,
                   const Reporter& reporter) {
    climb.trigrams = &state.trigrams;
    climb.workers = workers_of(*state.settings, stop);
    climb.restarts = restarts;
    const int letters = climb_letters(climb);
    climb.good_enough = search_goal(state.score_per_group, letters, 0);
    // Every climb of the day, the later rounds' too: climbed under the trigrams, a plugboard
    // the log model found may move off the key (docs/tuning.md). Their tops are judged by
    // letter quadruples.
    if (!verdict_possible(letters, 0)) {
        climb.search_weights = &state.log_model;
        // Without weights the judge is left unset.
        if (!state.judge_model.weights.empty()) climb.judge = &state.judge_model;
    }
    climb.reporter = &reporter;
    climb.progress_seconds = state.settings->progress_seconds;
}

void solve_rounds(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter) {
    int first_round = 1, first_message = 0;
    // Applies to any call made while state.resume is set, so an attempt that starts afresh needs
    // it cleared.
    if (state.resume) first_round = state.resume->round, first_message = state.resume->next_message;
    // Only the first round run can start partway; the later ones begin at message 0. A day saved
    // as past the last round, 5 with four rounds, does not enter the loop.
    for (int round = first_round; round <= TRAFFIC_ROUNDS && !stop_requested(&stop); ++round, first_message = 0) {
        say(reporter, "\n== round %d: each message's settings, then the plugboard ==\n", round);
        search_all_settings(state, round, first_message, stop, reporter);
        if (stop_requested(&stop)) break;
        // The settings depend on the plugboard alone.
        const bool changed = climb_day_plugboard(state, round, stop, reporter);
        // The climb may have been cut short, so the checkpoint stays at the last settings found
        // and a resumed day climbs again.
        if (stop_requested(&stop)) break;
        // An unchanged plugboard ends the rounds: recorded as past the last one.
        save_day(state, changed ? round + 1 : TRAFFIC_ROUNDS + 1, 0);
        if (!changed) break;
    }
}

}  // namespace purple
