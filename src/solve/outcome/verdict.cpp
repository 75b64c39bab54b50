/*
 * Judges whether a key's score means real text or luck, in two ways. The first takes a share of
 * the score expected of real text, depending on the message's length and its share of sixes
 * letters; if that share is over MAX_REQUIRED_SHARE, the message is too short for a verdict. The
 * second fits a law to scores measured under wrong keys, in chance_bar or tail_bar, and
 * judge_against_chance holds the key's score against the resulting bar.
 */
#include "solve/outcome/verdict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace purple {

// n letters hold n - 2 overlapping runs of three: 12.5 a group at n = 100 gives 1225. Fewer than
// three letters or a negative rate give 0.
std::int32_t expected_text_score(double score_per_group, int n) {
    return n < 3 || score_per_group < 0 ? 0 : static_cast<std::int32_t>(score_per_group * (n - 2));
}

std::int32_t readable_score(double score_per_group, int n) {
    return static_cast<std::int32_t>(std::ceil(READABLE_SHARE * expected_text_score(score_per_group, n)));
}

namespace {

// What the searches reach under a wrong key, as a share of real text.
double chance_share(int n, double sixes_share) {
    // Divides by n, so both callers deal with n <= 0 first.
    return CHANCE_SHARE + CHANCE_LETTERS / n + SIXES_SHARE_WEIGHT * std::max(0.0, sixes_share - SIXES_SHARE_FREE);
}

}  // namespace

double sixes_letter_share(const std::uint8_t sixes[SIXES_LETTERS], const std::uint8_t* letters, int n) {
    if (n <= 0) return 0;
    bool in_sixes[256] = {};
    for (int k = 0; k < SIXES_LETTERS; ++k) in_sixes[sixes[k]] = true;
    int count = 0;
    for (int t = 0; t < n; ++t) count += in_sixes[letters[t]];
    return static_cast<double>(count) / n;
}

double required_share(int n, double sixes_share) {
    if (n <= 0) return 2 * MAX_REQUIRED_SHARE;
    return std::max(READABLE_SHARE, chance_share(n, sixes_share) + CHANCE_MARGIN);
}

bool verdict_possible(int n, double sixes_share) {
    return n > 0 && required_share(n, sixes_share) <= MAX_REQUIRED_SHARE;
}

int min_verdict_letters(double sixes_share) {
    // A few letters may hold more of their sixes letters than longer English text can.
    const double share = std::min(sixes_share, MOST_SIXES_SHARE);
    // Ends only if the constants allow a verdict at some length for the capped share.
    int n = 1;
    while (!verdict_possible(n, share)) ++n;
    return n;
}

std::int32_t solved_score(double score_per_group, int n, double sixes_share) {
    const double share = verdict_possible(n, sixes_share) ? required_share(n, sixes_share) : 1.0;
    return static_cast<std::int32_t>(std::ceil(share * expected_text_score(score_per_group, n)));
}

std::int32_t chance_score(double score_per_group, int n, double sixes_share) {
    if (n <= 0) return 0;
    return static_cast<std::int32_t>(std::ceil(chance_share(n, sixes_share) * expected_text_score(score_per_group, n)));
}

// Three cases: the solved bar where a verdict is possible, the readable score where the length
// rules one out even without sixes letters, and between them the required share, cut to the full
// expected score if it is above 1.
std::int32_t search_goal(double score_per_group, int n, double sixes_share) {
    if (verdict_possible(n, sixes_share)) return solved_score(score_per_group, n, sixes_share);
    if (!verdict_possible(n, 0)) return readable_score(score_per_group, n);
    // Long enough for a verdict on rarer sixes letters: wrong keys under these reach far, but the
    // right one may still be found well above them.
    const double share = std::min(1.0, required_share(n, sixes_share));
    return static_cast<std::int32_t>(std::ceil(share * expected_text_score(score_per_group, n)));
}

SolveStatus judge_score(std::int32_t score, int n, double score_per_group, double sixes_share) {
    if (!verdict_possible(n, sixes_share)) return SolveStatus::too_short;
    return score >= solved_score(score_per_group, n, sixes_share) ? SolveStatus::solved : SolveStatus::not_solved;
}

ChanceBar chance_bar(const std::vector<std::int32_t>& scores, double compared) {
    ChanceBar chance;
    // The spread divides by samples - 1, so fewer than two scores return the default bar.
    if (scores.size() < 2) return chance;
    chance.samples = static_cast<int>(scores.size());
    chance.low = *std::min_element(scores.begin(), scores.end());
    chance.high = *std::max_element(scores.begin(), scores.end());
    double sum = 0;
    for (const std::int32_t score : scores) sum += score;
    chance.mean = sum / chance.samples;
    double squares = 0;
    for (const std::int32_t score : scores) squares += (score - chance.mean) * (score - chance.mean);
    chance.spread = std::sqrt(squares / (chance.samples - 1));
    chance.compared = std::max(1.0, compared);
    // Gumbel law of the same mean and spread: scale b, mode u; the best of m draws then stays
    // below u + b ln(m / risk) but with chance `risk`.
    const double scale = chance.spread * std::sqrt(6.0) / std::numbers::pi;
    const double mode = chance.mean - std::numbers::egamma * scale;
    const double bar = mode + scale * std::log(chance.compared / CHANCE_RISK);
    // The bar lies at least one point above the highest measured score, whatever the fit says.
    chance.bar = static_cast<std::int32_t>(std::ceil(std::max(bar, static_cast<double>(chance.high) + 1)));
    return chance;
}

// Takes the scores by value because it sorts them. chance_bar fills in the other fields; only the
// bar is replaced, by one fitted to the top scores alone.
ChanceBar tail_bar(std::vector<std::int32_t> scores, double compared) {
    ChanceBar chance = chance_bar(scores, compared);
    const auto top = static_cast<std::size_t>(TAIL_SHARE * static_cast<double>(scores.size()));
    if (top < 2) return ChanceBar{};
    std::sort(scores.begin(), scores.end(), std::greater<>());
    const double threshold = scores[top];
    double excess = 0;
    for (std::size_t k = 0; k < top; ++k) excess += scores[k] - threshold;
    // The mean excess over the threshold: 1010 and 1030 over 1000 give 20. The floor of 1 keeps a
    // slope when the top scores all equal the threshold.
    excess = std::max(1.0, excess / static_cast<double>(top));
    // P(score > x) = TAIL_SHARE exp(-(x - threshold) / excess) above the threshold.
    const double bar = threshold + excess * std::log(TAIL_SHARE * chance.compared / CHANCE_RISK);
    chance.bar = static_cast<std::int32_t>(std::ceil(std::max(bar, static_cast<double>(chance.high) + 1)));
    return chance;
}

// The bar is tested first, so a score that reaches it is solved at any length. Below it, too_short
// means the bar is higher than the share of the expected score that right text is counted on to
// reach.
SolveStatus judge_against_chance(std::int32_t score, const ChanceBar& chance, std::int32_t expected) {
    if (score >= chance.bar) return SolveStatus::solved;
    return chance.bar > RIGHT_TEXT_SHARE * expected ? SolveStatus::too_short : SolveStatus::not_solved;
}

std::string chance_text(std::int32_t score, const ChanceBar& chance, const char* rivals) {
    char text[300];
    // snprintf cuts the text to the buffer if `rivals` is long; the casts to long match %ld.
    std::snprintf(text, sizeof text, "score %ld; %s reach %ld-%ld (%d measured); clear of chance from %ld among %.0f compared",
                  static_cast<long>(score), rivals, static_cast<long>(chance.low), static_cast<long>(chance.high),
                  chance.samples, static_cast<long>(chance.bar), chance.compared);
    return text;
}

}  // namespace purple
