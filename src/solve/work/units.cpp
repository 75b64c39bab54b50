#include "solve/work/units.h"

#include <algorithm>
#include <utility>

#include "engine/thread_pool.h"

namespace purple {

OpenUnits open_units(const UnitKindEntry& kind, std::string context, const std::atomic<bool>* stop) {
    OpenUnits units;
    units.kind = kind.kind;
    units.run = kind.runner(context, stop);
    units.context = std::move(context);
    return units;
}

int worker_count(const Workers& workers) {
    if (workers.dealer) return std::max(1, workers.dealer->workers);
    return thread_count(workers.threads);
}

std::vector<std::string> deal_units(const Workers& workers, const OpenUnits& units, std::vector<std::string> inputs,
                                    const UnitTicks& ticks, const FollowUnits& follow) {
    if (!units.run) return {};
    UnitBatch batch;
    batch.kind = static_cast<int>(units.kind);
    batch.context = units.context;
    batch.inputs = std::move(inputs);
    batch.tick = ticks.tick;
    batch.tick_seconds = ticks.seconds;
    batch.stop = workers.stop;
    batch.follow = follow;
    std::vector<std::string> results;
    if (workers.dealer) {
        workers.dealer->deal(batch, units.run, results);
    } else {
        local_unit_dealer(workers.threads).deal(batch, units.run, results);
    }
    if (!follow) results.resize(batch.inputs.size());
    return results;
}

std::vector<std::string> deal_units(const Workers& workers, const UnitKindEntry& kind, std::string context,
                                    std::vector<std::string> inputs, const UnitTicks& ticks) {
    return deal_units(workers, open_units(kind, std::move(context), workers.stop), std::move(inputs), ticks);
}

}  // namespace purple
