// Whether a solve may call its key found. The verdict compares the key with the wrong keys of
// the message itself, measured under the user's sample (ChanceBar, chance_bar.h). The shares of the
// expected real-text score before it (a bar falling with the length and rising with the share
// of the cipher letters that are the key's sixes letters, constants fitted on English:
// docs/tuning.md, "Verdict") still set the score at which a search may stop, and a day's
// verdict on its letters together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "solve/outcome/chance_bar.h"
#include "solve/outcome/solution.h"
#include "stats/ngram.h"

namespace purple {

// A decipherment reads as text when it scores at least this share of what real text of its
// length would.
constexpr double READABLE_SHARE = 0.65;

// Score that real text of n letters would get.
std::int32_t expected_text_score(double score_per_group, int n);

// READABLE_SHARE of what real text of n letters scores: the least a key is ever called solved
// at (verdict.h asks more of short messages).
std::int32_t readable_score(double score_per_group, int n);

// What the solve's searches reach on random ciphertext of n letters, as a share of real text:
// CHANCE_SHARE + CHANCE_LETTERS / n.
constexpr double CHANCE_SHARE = 0.25;
constexpr double CHANCE_LETTERS = 50;
// With the key's sixes letters right, each point of the share of cipher letters that are sixes
// letters above SIXES_SHARE_FREE adds about SIXES_SHARE_WEIGHT points to what the searches
// reach under wrong twenties letters.
constexpr double SIXES_SHARE_FREE = 0.30;
constexpr double SIXES_SHARE_WEIGHT = 1.0;
// The share of English text that its six most common letters (E, T, A, O, I, N) make up.
constexpr double MOST_SIXES_SHARE = 0.51;
// A key must score this much more than chance (as a share), and never less than READABLE_SHARE.
constexpr double CHANCE_MARGIN = 0.12;
// Above this share real text itself falls short too often: shorter messages get no verdict.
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

// The bar measured on the message itself: the scores wrong keys reach on its letters under the
// statistics sample (twenties/chance.h), and the least score that none of the `compared` wrong
// keys a solve weighs is likely to reach, a false "solved" then coming less often than once in
// 1 / CHANCE_RISK runs. The tail of the best of many climbs' scores is taken as a Gumbel law
// fitted to the measured scores by their mean and spread, which overstates the highest of
// 2,000 measured climbs at 150-300 letters (docs/tuning.md, "Verdict measured on the message").
constexpr double CHANCE_RISK = 1e-3;
// Real text of a message's length mostly scores at least this share of the expected
// real-text score: where the bar stands above it, a key below the bar may still be the right
// one, and the message is too short to tell.
constexpr double RIGHT_TEXT_SHARE = 0.85;

// The bar for `compared` wrong keys from the measured `scores` (two or more; fewer give no bar).
ChanceBar chance_bar(const std::vector<std::int32_t>& scores, double compared);

// The bar for `compared` wrong keys from many measured `scores` of keys that were not climbed
// (a fixed plugboard at other settings, whose scores are sums of letter groups rather than the
// tops of climbs): the top TAIL_SHARE of the scores taken as an exponential tail, the law of
// maxima the Gumbel law stands for, and followed out to the chance of 1 in compared / risk.
// Needs 1 / TAIL_SHARE scores or more.
constexpr double TAIL_SHARE = 0.01;
ChanceBar tail_bar(std::vector<std::int32_t> scores, double compared);

// The status of a best score of `score` against `chance`, real text of the message's length
// scoring about `expected`: solved at the bar or above; below it not_solved, or too_short
// where the bar stands above RIGHT_TEXT_SHARE of `expected`.
SolveStatus judge_against_chance(std::int32_t score, const ChanceBar& chance, std::int32_t expected);

// "score 798; wrong keys of this length under this sample reach 470-520 (200 measured); clear
// of chance from 640 among 112500 compared": what the key was compared with, `rivals` naming
// them.
std::string chance_text(std::int32_t score, const ChanceBar& chance,
                        const char* rivals = "wrong keys of this length under this sample");

}  // namespace purple
