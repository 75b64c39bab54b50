// The units of purple-solve-mpi's heavy stages shared among the ranks of an MPI job. Rank 0
// runs the solve; when a stage deals a batch, rank 0's threads and every other rank take
// units one at a time as they come free, so a slow rank holds back only the units it has;
// results go back into their places, so the solve is the same whatever the ranks. The other
// ranks do nothing but run units until rank 0 sends them home.
#pragma once

#include <memory>
#include <string>

#include "engine/reporter.h"
#include "engine/unit_dealer.h"

namespace purple {

// What rank 0 knows of the other ranks while the job runs: the context each holds, the unit
// each runs, the messages still on their way to them. It outlives every dealer made from it.
struct MpiRanks;

// A rank that holds a unit `silent_seconds` without a result is reported on `console` (as an
// error line) and its unit runs on rank 0.
std::shared_ptr<MpiRanks> mpi_ranks(const Reporter& console, double silent_seconds);

// How many ranks of the job run on this machine. Every rank calls it, at the same point.
int ranks_on_this_machine();

// Rank 0's dealer: its own units on `threads` threads, the others on the other ranks; the
// work rank 0 runs alone, while the ranks of its machine (`machine_ranks`) wait for units,
// on `threads` times as many (0 threads: one per core, as it is). Call
// from the thread that called MPI_Init_thread. Once the stop is set, a unit a rank holds for a
// second runs on rank 0 too (under the stop, as it would have run there from the start), so a
// rank that stopped or died holds up neither the search nor its end. A batch dealt while
// another is out (from its follow) runs on rank 0's threads alone.
UnitDealer mpi_unit_dealer(const std::shared_ptr<MpiRanks>& ranks, int threads, int machine_ranks);

// The other ranks: run units as they come until end_mpi_workers, each batch's runner made by
// `runner_for` from its kind and context (empty when it does not read: its units give "").
void serve_mpi_units(RunUnit (*runner_for)(int kind, const std::string& context));

// Rank 0, at the end: every other rank returns from serve_mpi_units; returns when every
// message to them has gone (`ranks` null: no dealer was made).
void end_mpi_workers(MpiRanks* ranks);

}  // namespace purple
