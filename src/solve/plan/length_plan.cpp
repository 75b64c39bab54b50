/*
 * Turns a message length into the switches of a LengthPlan by comparing it with fixed thresholds,
 * so 400 letters already count as the longer kind.
 */
#include "solve/plan/length_plan.h"

#include "solve/outcome/verdict.h"

namespace purple {

LengthPlan plan_for_length(int n) {
    LengthPlan plan;
    plan.chains = n < CHAIN_MESSAGE_LETTERS;
    plan.restarts_first = !plan.chains;
    plan.chains_last = n >= CHAIN_MESSAGE_LETTERS && n < CHAIN_FALLBACK_LETTERS;
    plan.wide_sixes = n < WIDE_SIXES_LETTERS;
    plan.probes = n >= min_verdict_letters(0) && n < CHAIN_MESSAGE_LETTERS;
    plan.screen_day_keys = n < CHAIN_MESSAGE_LETTERS;
    return plan;
}

}  // namespace purple
