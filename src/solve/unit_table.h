// Every kind of the solver's units, for a process that runs units it did not deal (the other
// ranks of an MPI job).
#pragma once

#include <string>

#include "engine/unit_dealer.h"

namespace purple {

// The runner for units of `kind` with `context`; an empty function for a kind the solver does
// not have or a context that does not read.
RunUnit unit_runner(int kind, const std::string& context);

}  // namespace purple
