// What a message of n letters gets from the solve: every rule of the searches that depends on
// the message's length, in one table read by every stage. How each figure was measured is in
// docs/tuning.md.
#pragma once

namespace purple {

// Lengths where the plan changes.
constexpr int CHAIN_MESSAGE_LETTERS = 400;   // below: restart climbs go on as chains, probes
constexpr int CHAIN_FALLBACK_LETTERS = 600;  // below, from CHAIN_MESSAGE_LETTERS: chains come last
constexpr int WIDE_SIXES_LETTERS = 600;      // below: the sixes stage's wide search

// A chain of climbs (chain_climb.h) for short messages: passes at most, and passes in a row
// without a new best that end it.
constexpr int CHAIN_PASSES = 200;
constexpr int CHAIN_STALE = 40;
// Rounds of the restart search when its climbs are chains.
constexpr int CHAIN_ROUNDS = 6;
// The wide sixes search searches again while its best letters are in doubt, this many times
// at most.
constexpr int WIDE_SIXES_SEARCHES = 3;
// Further sixes candidates probed when none of the candidates gives a key that reads, and the
// rounds of chains each gets: the first SIXES_PROBE_KEPT_ROUNDS keep the probe's six letters,
// the others climb them with the twenty others. Where a probe's letters are the key's, a chain
// that keeps them reaches it at its combination 1 time in 13 to 1 in 2 at 150 letters, one
// that climbs them seldom (none in 100 on two messages, 5 in 300 on a third); where they are
// partly wrong, only those can mend them.
constexpr int SIXES_PROBES = 7;
constexpr int SIXES_PROBE_ROUNDS = 2;
constexpr int SIXES_PROBE_KEPT_ROUNDS = 1;

struct LengthPlan {
    bool chains = false;          // the restart search's climbs go on as chains
    bool restarts_first = false;  // a candidate's restart search comes before its twenties attack
    bool chains_last = false;     // then chains as its last search
    bool wide_sixes = false;      // the sixes stage's wide search follows the triples' climbs
    bool probes = false;          // further sixes candidates are probed
    // A day whose longest message is this long checks each key a message's search finds on the
    // day's other messages (its own score seldom tells it from chance).
    bool screen_day_keys = false;
};

//   letters            chains  restarts first  chains last  wide sixes  probes  day screens keys
//   < verdict's least    yes                                   yes                 yes
//   .. 399               yes                                   yes        yes      yes
//   400 .. 599                     yes             yes         yes
//   600 ..                         yes
// (the verdict's least: below it no key is told from chance, min_verdict_letters).
LengthPlan plan_for_length(int n);

}  // namespace purple
