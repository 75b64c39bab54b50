#include "support/unit_dealers.h"

#include <gtest/gtest.h>

#include "solve/unit_table.h"

namespace purple {

UnitDealer elsewhere_dealer() {
    UnitDealer dealer;
    dealer.deal = [](const UnitBatch& batch, const RunUnit&, std::vector<std::string>& results) {
        const RunUnit run = unit_runner(batch.kind, batch.context);
        results.clear();
        ASSERT_TRUE(run) << "the context does not read";
        for (const std::string& input : batch.inputs) results.push_back(run(input));
    };
    return dealer;
}

}  // namespace purple
