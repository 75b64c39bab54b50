// Sharing independent pieces of work out among threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace purple {

// The number of threads asked for, or one per core when that is 0 or less.
inline int thread_count(int requested) {
    return requested > 0 ? requested : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Calls work(index, worker) for every index 0..count-1 on `threads` threads (0: one per core),
// each thread taking the next index in turn; `worker` (0..threads-1) names the calling thread,
// so that it can use state of its own. Returns when every index is done.
template <typename Work>
void share_out(int count, int threads, Work work) {
    threads = thread_count(threads);
    std::atomic<int> next{0};
    auto run = [&](int worker) {
        for (int index = next++; index < count; index = next++) work(index, worker);
    };
    std::vector<std::thread> pool;
    for (int worker = 0; worker < threads; ++worker) pool.emplace_back(run, worker);
    for (std::thread& thread : pool) thread.join();
}

}  // namespace purple
