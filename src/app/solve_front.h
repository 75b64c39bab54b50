// What purple-solve and purple-solve-mpi's rank 0 do with their command line: read it, catch
// Ctrl-C and SIGTERM, and run the solve, its heavy stages' units dealt by the dealer that
// `make_dealer` makes for the --threads given and the console (null: this process's threads);
// the work the solve runs alone then takes the dealer's `alone_threads`, when it names them.
#pragma once

#include <functional>

#include "engine/reporter.h"
#include "engine/unit_dealer.h"

namespace purple {

using MakeDealer = std::function<UnitDealer(int threads, const Reporter& console)>;
int run_solve_program(int argc, char** argv, MakeDealer make_dealer);

}  // namespace purple
