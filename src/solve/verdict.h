// Whether a solve may call its key found. A climb over the whole key makes any ciphertext
// read somewhat like text, and the shorter the ciphertext the more: on random letters the
// solve's searches reach about CHANCE_SHARE + CHANCE_LETTERS / n of what real text of n
// letters scores (measured means: 0.96 at 60 letters, 0.74 at 100, 0.50 at 200, 0.41 at
// 300), so the score a key must reach depends on the length. Everything is a share of the
// expected real-text score, so that the test follows whatever statistics source the user
// brings.
#pragma once

#include <cstdint>

#include "solve/solution.h"

namespace purple {

// What the solve's searches reach on random ciphertext of n letters, as a share of real text:
// CHANCE_SHARE + CHANCE_LETTERS / n (measured; see README).
constexpr double CHANCE_SHARE = 0.25;
constexpr double CHANCE_LETTERS = 50;
// A key must score this much more than chance (as a share), and never less than READABLE_SHARE.
constexpr double CHANCE_MARGIN = 0.12;
// Above this share real text itself falls short too often (over 5 % of slices of varied
// English below it at 130 letters): shorter messages get no verdict.
constexpr double MAX_REQUIRED_SHARE = 0.73;

// Share of the expected real-text score a key of an n-letter message must reach to be called
// solved; above MAX_REQUIRED_SHARE when the message is too short for a verdict.
double required_share(int n);

// True when a message of n letters is long enough to tell a key from chance.
bool verdict_possible(int n);

// The fewest letters verdict_possible accepts.
int min_verdict_letters();

// The least score a key of an n-letter message needs to be called solved (for a message too
// short for a verdict: what real text would score, which chance reaches there too).
std::int32_t solved_score(double score_per_group, int n);

// What the solve's searches reach on random ciphertext of n letters (the measured mean).
std::int32_t chance_score(double score_per_group, int n);

// The score at which the solve stops searching: solved_score, or for a message too short for a
// verdict READABLE_SHARE of real text (a longer search would only fit chance better).
std::int32_t search_goal(double score_per_group, int n);

// solved, not_solved or too_short for a finished solve's best score.
SolveStatus judge_score(std::int32_t score, int n, double score_per_group);

}  // namespace purple
