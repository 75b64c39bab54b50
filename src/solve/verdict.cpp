/*
 * Derives the score thresholds of a solve from the message length and the expected real-text
 * score, and judges a final score by them. required_share is the base that the verdict, the solved
 * score and the search goal rest on.
 */
#include "solve/verdict.h"

#include <algorithm>
#include <cmath>

namespace purple {

double required_share(int n) {
    if (n <= 0) return 2 * MAX_REQUIRED_SHARE;
    // At 200 letters the chance side is 0.25 + 0.25 + 0.12 = 0.62; at 100 it is 0.87, above the
    // 0.73 limit, so no verdict is given.
    return std::max(READABLE_SHARE, CHANCE_SHARE + CHANCE_LETTERS / n + CHANCE_MARGIN);
}

bool verdict_possible(int n) {
    return n > 0 && required_share(n) <= MAX_REQUIRED_SHARE;
}

int min_verdict_letters() {
    // The chance side first fits at 139 letters (0.37 + 50 / 139 = 0.7297). The loop ends only
    // while READABLE_SHARE is not above MAX_REQUIRED_SHARE.
    int n = 1;
    while (!verdict_possible(n)) ++n;
    return n;
}

std::int32_t solved_score(double score_per_group, int n) {
    const double share = verdict_possible(n) ? required_share(n) : 1.0;
    return static_cast<std::int32_t>(std::ceil(share * expected_text_score(score_per_group, n)));
}

std::int32_t chance_score(double score_per_group, int n) {
    if (n <= 0) return 0;
    return static_cast<std::int32_t>(std::ceil((CHANCE_SHARE + CHANCE_LETTERS / n) * expected_text_score(score_per_group, n)));
}

std::int32_t search_goal(double score_per_group, int n) {
    return verdict_possible(n) ? solved_score(score_per_group, n) : readable_score(score_per_group, n);
}

SolveStatus judge_score(std::int32_t score, int n, double score_per_group) {
    if (!verdict_possible(n)) return SolveStatus::too_short;
    return score >= solved_score(score_per_group, n) ? SolveStatus::solved : SolveStatus::not_solved;
}

}  // namespace purple
