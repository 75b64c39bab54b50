#include "engine/unit_dealer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/thread_pool.h"

namespace purple {

namespace {

// `threads` threads take the next unit as they come free and, when the batch has a follow,
// wait while none is left but some still run; the calling thread hands each result to the
// follow and queues what it returns, and calls the tick. The inputs and results are copied in
// and out under the lock, so that the calling thread may add to them meanwhile.
void deal_here(const UnitBatch& batch, const RunUnit& run, std::vector<std::string>& results, int threads) {
    std::vector<std::string> inputs = batch.inputs;
    results.assign(inputs.size(), std::string());
    std::mutex mutex;
    std::condition_variable work_ready, unit_done;
    std::size_t next = 0;
    std::deque<int> finished;
    bool over = false;
    auto worker_loop = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work_ready.wait(lock, [&] { return over || next < inputs.size(); });
            if (next >= inputs.size()) return;
            const std::size_t k = next++;
            const std::string input = inputs[k];
            lock.unlock();
            std::string result = run(input);
            lock.lock();
            results[k] = std::move(result);
            finished.push_back(static_cast<int>(k));
            unit_done.notify_one();
        }
    };
    // Without a follow the batch never grows: no more threads than units.
    int count = thread_count(threads);
    if (!batch.follow) count = std::min(count, static_cast<int>(inputs.size()));
    std::vector<std::thread> pool;
    for (int t = 0; t < count; ++t) pool.emplace_back(worker_loop);

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(batch.tick_seconds));
    Clock::time_point next_tick = Clock::now() + period;
    int delivered = 0;
    std::unique_lock<std::mutex> lock(mutex);
    while (static_cast<std::size_t>(delivered) < inputs.size()) {
        const auto ready = [&] { return !finished.empty(); };
        while (batch.tick && !unit_done.wait_until(lock, next_tick, ready)) {
            lock.unlock();
            batch.tick(delivered);
            next_tick += period;
            lock.lock();
        }
        unit_done.wait(lock, ready);
        const int k = finished.front();
        finished.pop_front();
        ++delivered;
        if (!batch.follow) continue;
        const std::string result = results[static_cast<std::size_t>(k)];
        lock.unlock();
        std::vector<std::string> more = batch.follow(k, result);
        lock.lock();
        for (std::string& input : more) {
            inputs.push_back(std::move(input));
            results.emplace_back();
        }
        if (!more.empty()) work_ready.notify_all();
    }
    over = true;
    lock.unlock();
    work_ready.notify_all();
    for (std::thread& thread : pool) thread.join();
}

}  // namespace

UnitDealer local_unit_dealer(int threads) {
    UnitDealer dealer;
    dealer.deal = [threads](const UnitBatch& batch, const RunUnit& run, std::vector<std::string>& results) {
        deal_here(batch, run, results, threads);
    };
    dealer.workers = thread_count(threads);
    return dealer;
}

}  // namespace purple
