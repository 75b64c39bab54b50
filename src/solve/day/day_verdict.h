// The day's score under a plugboard and every message's settings, whether the day reads as
// text, the best attempt kept, and the verdict line on its letters together.
#pragma once

#include <string>
#include <vector>

#include "engine/reporter.h"
#include "solve/day/day_state.h"
#include "solve/resume/day_checkpoint.h"

namespace purple {

// Every message's score with settings, summed, as a share of what real text of all the day's
// letters scores.
struct DayScore {
    double share = 0;
    int letters = 0;
    double sixes_share = 0;  // of the day's letters that are the plugboard's sixes letters
};

DayScore day_score(const DayState& state, const std::uint8_t plugboard[ALPHABET_LETTERS],
                   const std::vector<DayMessageState>& settings);

// The day reads once its letters together clear the bar a single message of as many letters
// must clear.
bool day_reads(const DayScore& day);

// Keeps the day as it stands when it scores above the best attempt so far, else takes that
// one back. Returns the score of the day as it stood.
DayScore settle_best(DayState& state);

// After an attempt's rounds: true when another message is to be solved alone (the day does not
// read and a message long enough for a verdict of its own is left), with the best day so far
// kept and the next attempt's start saved; else false, with the best day of the attempts taken.
bool next_attempt(DayState& state, const Reporter& reporter);

// The verdict on the day's letters together, for a day of several messages: where each message
// is too short for a verdict of its own, the plugboard that makes them all read is the
// evidence. Empty for a day of one message.
std::string day_verdict(const DayState& state);

}  // namespace purple
