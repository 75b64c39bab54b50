// The code that runs each kind of unit in a process that did not deal it: the context read
// once, then every unit of the batch.
#pragma once

#include <string>

#include "engine/unit_dealer.h"

namespace purple {

// The runner for units of `kind` with `context`; an empty function when the context does not
// read.
RunUnit unit_runner(UnitKind kind, const std::string& context);

}  // namespace purple
