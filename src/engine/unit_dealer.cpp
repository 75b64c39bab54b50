#include "engine/unit_dealer.h"

#include <atomic>

#include "engine/thread_pool.h"

namespace purple {

UnitDealer local_unit_dealer(int threads) {
    UnitDealer dealer;
    dealer.deal = [threads](const UnitBatch& batch, const RunUnit& run, std::vector<std::string>& results) {
        results.assign(batch.inputs.size(), std::string());
        std::atomic<int> done{0};
        InOrder ticks;
        if (batch.tick) ticks.tick = [&] { batch.tick(done.load()); };
        ticks.tick_seconds = batch.tick_seconds;
        parallel_for_in_order(
            static_cast<int>(batch.inputs.size()), threads,
            [&](int k, int) {
                results[static_cast<std::size_t>(k)] = run(batch.inputs[static_cast<std::size_t>(k)]);
                ++done;
            },
            ticks);
    };
    dealer.workers = thread_count(threads);
    return dealer;
}

}  // namespace purple
