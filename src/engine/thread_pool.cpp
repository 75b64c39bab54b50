/*
 * Shares numbered work among freshly started threads, which draw the next index from one atomic
 * counter until it passes the end. Both loops return only after every thread is joined, so the
 * counter and the callbacks can be captured by reference. The ordered form also keeps a done flag
 * per index under a mutex, and the calling thread waits on these flags in turn to deliver results
 * and to tick.
 */
#include "engine/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace purple {

namespace {

// Runs `worker_loop(worker)` on `threads` threads and `wait()` on the calling thread, then joins.
template <typename Wait>
void run_threads(int threads, const std::function<void(int)>& worker_loop, Wait wait) {
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int worker = 0; worker < threads; ++worker) pool.emplace_back(worker_loop, worker);
    wait();
    for (std::thread& thread : pool) thread.join();
}

}  // namespace

int thread_count(int requested) {
    if (requested > 0) return requested;
#ifdef __linux__
    // The cores this process may run on (taskset, a container's or a batch job's share), where
    // hardware_concurrency counts every core of the machine.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
#endif
    // hardware_concurrency may return 0 when the count is unknown; at least one thread is needed.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void parallel_for(int count, int threads, const std::function<void(int, int)>& work) {
    if (count <= 0) return;
    threads = std::min(thread_count(threads), count);
    std::atomic<int> next{0};
    run_threads(
        threads, [&](int worker) {
            // The atomic increment gives each index to one thread only. A slow piece holds up just
            // its own thread, and each thread ends on its first index at or past `count`.
            for (int index = next++; index < count; index = next++) work(index, worker);
        },
        [] {});
}

void parallel_for_in_order(int count, int threads, const std::function<void(int, int)>& work,
                           const InOrder& in_order) {
    if (count <= 0) return;
    threads = std::min(thread_count(threads), count);
    std::atomic<int> next{0};
    std::vector<char> done(static_cast<std::size_t>(count), 0);
    std::mutex mutex;
    std::condition_variable finished;
    auto worker_loop = [&](int worker) {
        for (int index = next++; index < count; index = next++) {
            work(index, worker);
            {
                // Setting the flag under the mutex keeps the waiting thread from missing the
                // notification between its test and its sleep, and makes what work() wrote visible
                // to deliver().
                std::lock_guard<std::mutex> lock(mutex);
                done[static_cast<std::size_t>(index)] = 1;
            }
            finished.notify_all();
        }
    };
    auto deliver_in_order = [&] {
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(in_order.tick_seconds));
        Clock::time_point next_tick = Clock::now() + period;
        for (int index = 0; index < count; ++index) {
            std::unique_lock<std::mutex> lock(mutex);
            auto ready = [&] { return done[static_cast<std::size_t>(index)] != 0; };
            // wait_until returns false only when the time is up and this index is still not done.
            // If index 2 finishes before index 0, the wake-up finds the flag of 0 unset and the
            // wait goes on.
            while (in_order.tick && !finished.wait_until(lock, next_tick, ready)) {
                lock.unlock();
                in_order.tick();
                // Counted from the planned time, not from now, so the time a tick takes does not
                // shift the later ones.
                next_tick += period;
                lock.lock();
            }
            // Does the whole wait when no tick is set; after the loop above it passes at once.
            finished.wait(lock, ready);
            // Released before the callback, so that workers can go on marking their indices during
            // a slow delivery.
            lock.unlock();
            if (in_order.deliver) in_order.deliver(index);
        }
    };
    run_threads(threads, worker_loop, deliver_in_order);
}

}  // namespace purple
