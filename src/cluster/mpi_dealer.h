// The units of purple-solve-mpi's heavy stages shared among the ranks of an MPI job. Rank 0
// runs the solve; when a stage deals a batch, rank 0's threads and every other rank take
// units one at a time as they come free, so a slow rank holds back only the units it has;
// results go back into their places, so the solve is the same whatever the ranks. The other
// ranks do nothing but run units until rank 0 sends them home.
#pragma once

#include <string>

#include "engine/unit_dealer.h"

namespace purple {

// Rank 0's dealer: its own units on `threads` threads, the others on the other ranks. Call
// from the thread that called MPI_Init_thread.
UnitDealer mpi_unit_dealer(int threads);

// The other ranks: run units as they come until end_mpi_workers, each batch's runner made by
// `runner_for` from its kind and context (empty when it does not read: its units give "").
void serve_mpi_units(RunUnit (*runner_for)(int kind, const std::string& context));

// Rank 0, at the end: every other rank returns from serve_mpi_units.
void end_mpi_workers();

}  // namespace purple
