// What purple-solve and purple-solve-mpi's rank 0 do with their command line: read it, catch
// Ctrl-C and SIGTERM, and run the solve, its heavy stages' units dealt by the dealer that
// `make_dealer` makes for the --threads given (null: this process's threads).
#pragma once

#include "engine/unit_dealer.h"

namespace purple {

int run_solve_program(int argc, char** argv, UnitDealer (*make_dealer)(int threads));

}  // namespace purple
