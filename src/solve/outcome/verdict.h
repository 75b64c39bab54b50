// Whether a solve may call its key found. A climb over the whole key makes any ciphertext
// read somewhat like text, and the shorter the ciphertext the more: on random letters the
// solve's searches reach about CHANCE_SHARE + CHANCE_LETTERS / n of what real text of n
// letters scores (measured means: 0.96 at 60 letters, 0.74 at 100, 0.50 at 200, 0.41 at
// 300), so the score a key must reach depends on the length. A wrong key whose six sixes
// letters are right scores higher still: the positions whose cipher letter is one of the six
// decipher to the real plaintext whatever its twenties letters, and the climb fits the others
// around them, so the bar also rises with the share of the cipher letters that are the key's
// sixes letters. Everything is a share of the expected real-text score, so that the test
// follows whatever statistics source the user brings.
#pragma once

#include <cstdint>

#include "machine/machine.h"
#include "solve/outcome/solution.h"

namespace purple {

// What the solve's searches reach on random ciphertext of n letters, as a share of real text:
// CHANCE_SHARE + CHANCE_LETTERS / n (measured; see README).
constexpr double CHANCE_SHARE = 0.25;
constexpr double CHANCE_LETTERS = 50;
// With the key's sixes letters right, each point of the share of cipher letters that are sixes
// letters above SIXES_SHARE_FREE adds about SIXES_SHARE_WEIGHT points to what the searches
// reach under wrong twenties letters (measured on messages of 150 and 200 letters; below that
// share they reach about what they reach on random letters).
constexpr double SIXES_SHARE_FREE = 0.30;
constexpr double SIXES_SHARE_WEIGHT = 1.0;
// The share of English text that its six most common letters (E, T, A, O, I, N) make up.
constexpr double MOST_SIXES_SHARE = 0.51;
// A key must score this much more than chance (as a share), and never less than READABLE_SHARE.
constexpr double CHANCE_MARGIN = 0.12;
// Above this share real text itself falls short too often (over 5 % of slices of varied
// English below it at 130 letters): shorter messages get no verdict.
constexpr double MAX_REQUIRED_SHARE = 0.73;

// The share of the n cipher letters that are among the six letters `sixes` (codes 'A'..'Z').
double sixes_letter_share(const std::uint8_t sixes[SIXES_LETTERS], const std::uint8_t* letters, int n);

// Share of the expected real-text score a key of an n-letter message, `sixes_share` of whose
// cipher letters are its sixes letters, must reach to be called solved; above
// MAX_REQUIRED_SHARE when the message is too short for a verdict on such a key.
double required_share(int n, double sixes_share);

// True when a message of n letters is long enough to tell such a key from chance.
bool verdict_possible(int n, double sixes_share);

// The fewest letters verdict_possible accepts for such a key, its share taken as at most
// MOST_SIXES_SHARE (a short message's share says little of a longer one's).
int min_verdict_letters(double sixes_share);

// The least score such a key of an n-letter message needs to be called solved (for a message
// too short for a verdict: what real text would score, which chance reaches there too).
std::int32_t solved_score(double score_per_group, int n, double sixes_share);

// What the solve's searches reach on such a message under a wrong key (the measured mean).
std::int32_t chance_score(double score_per_group, int n, double sixes_share);

// The score at which the solve stops searching: solved_score; for a message too short for a
// verdict on any key READABLE_SHARE of real text (a longer search would only fit chance
// better); for one too short only for a key with sixes letters this common, the share such a
// key would need (up to real text's score), as the right key may still score that.
std::int32_t search_goal(double score_per_group, int n, double sixes_share);

// solved, not_solved or too_short for a finished solve's best score.
SolveStatus judge_score(std::int32_t score, int n, double score_per_group, double sixes_share);

}  // namespace purple
