#include "solve/unit_table.h"

#include <memory>

#include "solve/crib/crib_search.h"
#include "solve/day/plugboard.h"
#include "solve/sixes/pooled_sixes.h"
#include "solve/twenties/refine.h"
#include "solve/twenties/restarts.h"
#include "solve/day/settings_search.h"
#include "solve/twenties/twenties_units.h"

namespace purple {

RunUnit unit_runner(UnitKind kind, const std::string& context) {
    switch (kind) {
        case UnitKind::twenties_round: {
            auto units = std::make_shared<TwentiesUnits>();
            if (!read_twenties_context(context, *units)) return RunUnit();
            return [units](const std::string& input) { return run_twenties_unit(*units, input, nullptr); };
        }
        case UnitKind::restart_sweep: return restart_unit_runner(context);
        case UnitKind::settings_search: return settings_unit_runner(context);
        case UnitKind::plugboard_start: return plugboard_unit_runner(context);
        case UnitKind::pooled_sixes: return pooled_sixes_unit_runner(context);
        case UnitKind::refine_key: return refine_unit_runner(context);
        case UnitKind::crib_search: return crib_unit_runner(context);
    }
    return RunUnit();
}

}  // namespace purple
