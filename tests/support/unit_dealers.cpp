/*
 * Deals a batch in-process and in order, ignoring the runner passed in and rebuilding one from the
 * batch's kind and context.
 */
#include "support/unit_dealers.h"

#include <gtest/gtest.h>

#include "solve/unit_table.h"

namespace purple {

UnitDealer elsewhere_dealer() {
    UnitDealer dealer;
    dealer.deal = [](const UnitBatch& batch, const RunUnit&, std::vector<std::string>& results) {
        const RunUnit run = unit_runner(batch.kind, batch.context);
        results.clear();
        // Failure returns from the lambda only, with results left empty.
        ASSERT_TRUE(run) << "the context does not read";
        std::vector<std::string> inputs = batch.inputs;
        // Indexed because follow-ups grow the list during the walk; results[k] answers inputs[k].
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            results.push_back(run(inputs[k]));
            if (!batch.follow) continue;
            for (std::string& input : batch.follow(static_cast<int>(k), results.back())) inputs.push_back(std::move(input));
        }
    };
    return dealer;
}

}  // namespace purple
