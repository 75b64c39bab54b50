// Dealers for tests of units of work.
#pragma once

#include "engine/unit_dealer.h"

namespace purple {

// Runs each unit as another process of an MPI job does: with the runner made from the batch's
// bytes alone (unit_runners.h); a context that does not read fails the test.
UnitDealer elsewhere_dealer();

}  // namespace purple
