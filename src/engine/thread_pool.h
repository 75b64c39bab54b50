// The one way work is shared out among threads: pieces of work numbered 0..count-1, each
// taken by the next free thread. Every search that runs on several cores goes through here.
#pragma once

#include <functional>

namespace purple {

// The number of threads asked for, or one per core the process may run on when that is 0 or less.
int thread_count(int requested);

// Calls work(index, worker) for every index 0..count-1 on `threads` threads (0: one per core;
// never more than `count`); `worker` (0..threads-1) names the calling thread, so that it can
// use state of its own. Returns when every index is done.
void parallel_for(int count, int threads, const std::function<void(int index, int worker)>& work);

// What the calling thread does while the work of parallel_for_in_order runs.
struct InOrder {
    // Called on the calling thread with every index, in increasing order, as soon as that index
    // and every earlier one are done.
    std::function<void(int index)> deliver;
    // Called on the calling thread every `tick_seconds` while work remains, when set.
    std::function<void()> tick;
    double tick_seconds = 10;
};

// parallel_for whose results are handed on in input order while the work goes on.
void parallel_for_in_order(int count, int threads, const std::function<void(int index, int worker)>& work,
                           const InOrder& in_order);

}  // namespace purple
