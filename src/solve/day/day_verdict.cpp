/*
 * Judges the day by all its messages together and steers the attempts at a first plugboard.
 * day_score sums the messages into one share, day_reads holds it to the bar, and settle_best keeps
 * whichever plugboard and settings score higher. next_attempt settles first, then either resets
 * the day for another message or leaves the best one in place.
 */
#include "solve/day/day_verdict.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "solve/day/day_resume.h"
#include "solve/outcome/solution.h"
#include "solve/outcome/verdict.h"

namespace purple {

// `settings` runs parallel to the day's messages and needs an entry for each.
DayScore day_score(const DayState& state, const std::uint8_t plugboard[ALPHABET_LETTERS],
                   const std::vector<DayMessageState>& settings) {
    double score = 0, expected = 0, sixes_letters = 0;
    DayScore day;
    for (std::size_t k = 0; k < state.messages.size(); ++k) {
        const DayMessage& message = state.messages[k];
        const int n = static_cast<int>(message.searched.size());
        // A message without settings adds nothing here but still counts in `expected`, so unsolved
        // messages pull the share down.
        if (settings[k].has_settings) score += score_under(state, message, key_under(plugboard, settings[k].settings));
        expected += expected_text_score(state.score_per_group, n);
        // Weighted by length: 100 letters at 0.2 and 50 at 0.5 give 45 of 150, or 0.3.
        sixes_letters += n * sixes_letter_share(plugboard, message.searched.data(), n);
        day.letters += n;
    }
    day.share = score / std::max(1.0, expected);
    day.sixes_share = sixes_letters / std::max(1, day.letters);
    return day;
}

bool day_reads(const DayScore& day) {
    return verdict_possible(day.letters, day.sixes_share) && day.share >= required_share(day.letters, day.sixes_share);
}

DayScore settle_best(DayState& state) {
    const std::vector<DayMessageState> now = day_settings(state);
    // Scored before take_day can replace the state, so the caller gets the score of the attempt
    // just finished.
    const DayScore day = day_score(state, state.plugboard, now);
    DayBest& best = state.best;
    // `kept` is tested first because the best day has no settings to score until one is stored. A
    // tie keeps the earlier day.
    if (!best.kept || day.share > day_score(state, best.plugboard, best.messages).share) {
        best.kept = true;
        std::memcpy(best.plugboard, state.plugboard, ALPHABET_LETTERS);
        best.messages = now;
    } else {
        take_day(state, best.plugboard, best.messages);
    }
    return day;
}

bool next_attempt(DayState& state, const Reporter& reporter) {
    const DayScore day = settle_best(state);
    // A message too short for a verdict of its own makes no attempt: its twenties stage's best
    // combination is chance's, not the key's.
    const std::vector<std::size_t> order = alone_order(state);
    // The attempt number indexes alone_order, so attempt 1 takes the second longest message.
    const std::size_t next = static_cast<std::size_t>(state.attempt) + 1;
    // The bound on `next` must come before order[next] is read. As the order runs longest first,
    // one message too short ends the attempts.
    const bool more = state.alone && !day_reads(day) && next < order.size() &&
                      verdict_possible(static_cast<int>(state.messages[order[next]].searched.size()), 0);
    if (!more) return false;
    ++state.attempt;
    say(reporter,
        "\n== the day does not read as text (%.2f of real text over its %d letters, %.2f needed): "
        "attempt %d ==\n",
        day.share, day.letters, required_share(day.letters, day.sixes_share), state.attempt + 1);
    // Back to the identity plugboard, each letter standing for itself.
    for (int k = 0; k < ALPHABET_LETTERS; ++k) state.plugboard[k] = static_cast<std::uint8_t>('A' + k);
    for (DayMessage& message : state.messages)
        if (!message.given) message.has_settings = false;
    // Saved only after the counter, plugboard and settings are reset, so the checkpoint holds the
    // new start.
    save_day(state, 1, 0, false);
    return true;
}

std::string day_verdict(const DayState& state) {
    if (state.messages.size() < 2) return "";
    const DayScore day = day_score(state, state.plugboard, day_settings(state));
    const std::string letters = "its " + std::to_string(day.letters) + " letters together ";
    // Tested apart from day_reads, which is false both for too few letters and for a low share.
    if (!verdict_possible(day.letters, day.sixes_share)) return letters + "are too short to tell a key from chance";
    return letters + (day_reads(day) ? "read" : "do not read") + " as text (" + share_text(day.share) +
           " of real text, " + share_text(required_share(day.letters, day.sixes_share)) + " needed)";
}

}  // namespace purple
