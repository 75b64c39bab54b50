// A crib at an unknown place, dragged along the message as a bombe tried each crib position:
// the places where the crib can stand under a guess of the sixes letters, best first.
//
// The plugboard sends each letter to a sixes place or a twenties place, and the switches keep
// the sixes places among themselves and the twenties places among themselves. So at the right
// place, under the right six letters, a crib letter is a sixes letter exactly when the cipher
// letter under it is one; and where both are, the sixes switch at that letter (known from the
// guess's start position, as it steps at every letter) takes the cipher letter's place to the
// crib letter's. A crib letter that breaks either is a contradiction; one that passes the
// second is a sixes match. A wrong place passes the first test at a letter about 0.64 of the
// time (6 of the 26 letters are sixes letters) and the second about 1/6.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solve/key/candidate.h"

namespace purple {

struct DragPlace {
    int position = 1;        // 1-based message letter of the crib's first letter
    int candidate = 0;       // index into the guesses
    int contradictions = 0;  // crib letters that break the guess (above)
    int sixes_matches = 0;   // crib letters that are sixes letters over sixes letters, agreeing
    // What the place's letters tell for it, in log likelihood against a place of chance: a
    // letter that agrees counts -log of the chance that a cipher letter of the message agrees
    // so with it (1 - s over a twenties letter, s/6 for a sixes match, s the share of the cipher
    // letters that are the guess's sixes letters); a contradiction counts DRAG_CONTRADICTION.
    // A guess of rare letters agrees almost everywhere and tells little.
    double weight = 0;
};

constexpr double DRAG_CONTRADICTION = -4;  // log of the chance a guess misleads at a letter, roughly

// Every place the crib `text` (letters 'A'..'Z') fits in `cipher` (codes 'A'..'Z'), under each
// of `guesses` (six letters in contact order, 1-based sixes start position), with at most
// `most_contradictions` contradictions; ranked by weight, then guess order, then place.
std::vector<DragPlace> drag_crib(const std::vector<std::uint8_t>& cipher, const std::string& text,
                                 const std::vector<SixesCandidate>& guesses, int most_contradictions);

// The number of places among `places` with guess `candidate`.
int places_of_guess(const std::vector<DragPlace>& places, int candidate);

}  // namespace purple
