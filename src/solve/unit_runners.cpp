/*
 * Picks the function that runs units of a given kind from their input bytes, with the context
 * already bound in. A twenties context that does not read, or a value outside the cases, gives an
 * empty RunUnit, so a caller has to test it before use.
 */
#include "solve/unit_runners.h"

#include <memory>

#include "solve/crib_search.h"
#include "solve/plugboard.h"
#include "solve/pooled_sixes.h"
#include "solve/refine.h"
#include "solve/restarts.h"
#include "solve/settings_search.h"
#include "solve/twenties_units.h"

namespace purple {

RunUnit unit_runner(UnitKind kind, const std::string& context) {
    switch (kind) {
        case UnitKind::twenties_round: {
            auto units = std::make_shared<TwentiesUnits>();
            if (!read_twenties_context(context, *units)) return RunUnit();
            // The lambda shares ownership of the units, so prepared runs survive from one call to
            // the next. The null stop flag lets each unit run to its end.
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
