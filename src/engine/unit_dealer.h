// Units of work whose inputs and results are bytes, so that a stage can have them run on the
// threads of this process or, in purple-solve-mpi, on the ranks of an MPI job as well. A
// batch's units share a context (what every unit needs, such as the ciphertext and the
// statistics), sent to another process once; a kind, a number of the caller's own, names the
// code that reads it there.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace purple {

struct UnitBatch {
    int kind = 0;
    std::string context;
    std::vector<std::string> inputs;
    // Called on the dealing thread with the number of units done, every `tick_seconds` while
    // units remain, when set (for progress lines).
    std::function<void(int done)> tick;
    double tick_seconds = 10;
    // The search's stop, when set: a dealer may then run here, under it, the units it dealt
    // elsewhere, rather than wait for them.
    const std::atomic<bool>* stop = nullptr;
    // When set, called on the dealing thread with each unit's result as it comes in (k: the
    // unit's place among the inputs so far; results come in no fixed order). The inputs it
    // returns join the batch as its next units, so that a stage deals the work that follows a
    // unit as soon as that unit ends rather than when the slowest of a batch does. It must not
    // deal units itself: a dealer takes one batch at a time.
    std::function<std::vector<std::string>(int k, const std::string& result)> follow;
};

// Runs one unit of a batch in this process, the context already read.
using RunUnit = std::function<std::string(const std::string& input)>;

struct UnitDealer {
    // Fills results[i] with the result of the i-th unit (the inputs, then those `follow` added,
    // in the order it gave them); `run` runs a unit here. Returns when every unit is done.
    std::function<void(const UnitBatch& batch, const RunUnit& run, std::vector<std::string>& results)> deal;
    // How many units it runs at once (0: not known), for a stage that sizes its batches.
    int workers = 0;
    // Threads for the work this process runs alone, between batches (0: the solve's own
    // count): where the dealer's other workers share this machine and wait meanwhile.
    int alone_threads = 0;
};

// The dealer of one process: the units on `threads` threads (0: one per core).
UnitDealer local_unit_dealer(int threads);

}  // namespace purple
