#include "solve/outcome/verdict.h"

#include <algorithm>
#include <cmath>

namespace purple {

std::int32_t expected_text_score(double score_per_group, int n) {
    return n < 3 || score_per_group < 0 ? 0 : static_cast<std::int32_t>(score_per_group * (n - 2));
}

std::int32_t readable_score(double score_per_group, int n) {
    return static_cast<std::int32_t>(std::ceil(READABLE_SHARE * expected_text_score(score_per_group, n)));
}

namespace {

// What the searches reach under a wrong key, as a share of real text.
double chance_share(int n, double sixes_share) {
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

}  // namespace purple
