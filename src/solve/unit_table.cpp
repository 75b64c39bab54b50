/*
 * Looks up a unit kind, given as a plain number, among the stages' entries and has the matching
 * entry build its runner without a stop flag.
 */
#include "solve/unit_table.h"

#include "solve/crib/crib_search.h"
#include "solve/day/plugboard.h"
#include "solve/day/settings_search.h"
#include "solve/sixes/pooled_sixes.h"
#include "solve/twenties/chance.h"
#include "solve/twenties/refine.h"
#include "solve/twenties/restarts.h"
#include "solve/twenties/twenties_units.h"

namespace purple {

RunUnit unit_runner(int kind, const std::string& context) {
    // A kind left out of this list gets an empty RunUnit, so a new kind needs its entry here.
    for (const UnitKindEntry* entry : {&TWENTIES_UNITS, &RESTART_UNITS, &SETTINGS_UNITS, &PLUGBOARD_UNITS, &POOLED_UNITS,
                                       &REFINE_UNITS, &CRIB_UNITS, &CHANCE_UNITS, &SETTING_CLIMB_UNITS})
        if (static_cast<int>(entry->kind) == kind) return entry->runner(context, nullptr);
    return RunUnit();
}

}  // namespace purple
