// The first plugboard from a crib at an unknown place (TEXT@?), dragged along its message: the
// message's likeliest sixes letters (the day's pooled sixes search over it alone), the places
// where the crib agrees with them (crib/crib_drag.h), and at the best of those places, best
// first, the search of a crib at a known place (crib/crib_search.h) at the sixes start of the
// letters that let the place through.
#pragma once

#include <atomic>

#include "engine/reporter.h"
#include "solve/crib/crib_search.h"
#include "solve/day/day_state.h"

namespace purple {

constexpr int DRAG_GUESSES = 3;             // sixes candidates of the sixes stage
constexpr int DRAG_PROBES = 7;              // further guesses of it, in the same order
constexpr int DRAG_MOST_CONTRADICTIONS = 1;  // crib letters that may break a guess at a place
constexpr int DRAG_PLACES = 8;              // places searched, at most
constexpr int DRAG_START_ONLY = 3;          // ... of them where the crib contradicts its guess
// The search of every place: a key stands clear once, with this many other places or more
// searched, it scores DRAG_CLEAR_SHARE times the median of their best keys; when none does,
// the best DRAG_WIDE_PLACES places by their best keys get the wider pass, until one does.
constexpr int DRAG_MIN_COMPARED = 12;
constexpr double DRAG_CLEAR_SHARE = 1.2;
constexpr int DRAG_WIDE_PLACES = 32;

// The first pass's beam at each place when the message's settings are given (one setting a
// place, a few hundred placements from the menu): every place is searched before a key is
// judged clear of the others. On 80-letter days the beam of 20,000 found the same keys in
// about twice the time (docs/tuning.md).
constexpr int GIVEN_PLACE_BEAM = 2000;

// The crib search of `crib` at `position` in `message`'s letters, with the switch 1 range and
// the known parts of the day, every sixes start and the letters free unless given; no reporter.
CribSearch day_crib_search(const DayState& state, const DayMessage& message, const Crib& crib, int position,
                           const std::atomic<bool>& stop);

// A crib at an unknown place that fits in a message of `letters` searched letters.
bool dragged_crib_fits(const Crib& crib, int letters);

// The crib at an unknown place searched at every place of the message under its given
// settings (one setting a place), each with the first pass of GIVEN_PLACE_BEAM, then, unless
// the best key stands clear of the other places, the wider pass at the best places (as
// below). True with `best`, the best key of all, when any key was found.
bool key_from_every_place(const DayState& state, const DayMessage& message, const Crib& crib,
                          const std::atomic<bool>& stop, const Reporter& reporter, FullKey& best);

// When a message has a crib at an unknown place (the longest such, when there are several):
// true with the day's plugboard and that message's settings when the best key found reaches
// what a solve of that message alone stops at (search_goal), or when stopped with no key; false
// otherwise, with the best key that holds the crib (if any) in `short_of_bar`. The crib is
// first searched at the places the sixes stage's guesses agree with (the places after a key
// the verdict calls solved are not searched); unless a key there is solved or scores what real
// text scores, at every place with the letters free, until a key stands clear of the other
// places (the constants above).
bool plugboard_from_dragged_crib(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter,
                                 MessageKey& short_of_bar);

}  // namespace purple
