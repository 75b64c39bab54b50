#include "engine/unit_dealer.h"

#include "engine/thread_pool.h"

namespace purple {

UnitDealer local_unit_dealer(int threads) {
    UnitDealer dealer;
    dealer.deal = [threads](const UnitBatch& batch, const RunUnit& run, std::vector<std::string>& results) {
        results.assign(batch.inputs.size(), std::string());
        parallel_for(static_cast<int>(batch.inputs.size()), threads,
                     [&](int k, int) { results[static_cast<std::size_t>(k)] = run(batch.inputs[static_cast<std::size_t>(k)]); });
    };
    return dealer;
}

}  // namespace purple
