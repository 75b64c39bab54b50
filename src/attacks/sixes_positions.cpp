/*
 * Climbs a range of sixes positions on several threads while the calling thread reports them in
 * position order. Workers take positions from a shared counter and flag each finished one. Random
 * starts are laid out beforehand, so results do not depend on which thread climbs what.
 */
#include "attacks/sixes_positions.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "attacks/sixes_attack.h"
#include "engine/thread_pool.h"

namespace purple {

void climb_sixes_positions_parallel(const Ciphertext& ciphertext, const NgramTable& table, int first, int last,
                                    RandomSource& random, const char* report_path, std::int32_t& high_score,
                                    std::FILE* console, int threads, std::vector<PositionClimbs>* all_climbs) {
    const int positions = last - first + 1;
    if (positions <= 0) return;

    // Where each position starts in the random sequence.
    std::vector<RandomSource> starts(positions);
    for (int k = 0; k < positions; ++k) {
        starts[k] = random;
        for (int draw = 0; draw < SIXES_DRAWS_PER_POSITION; ++draw) next_random_index(random, ALPHABET_LETTERS);
    }

    // More threads than positions would find nothing to take.
    threads = std::min(thread_count(threads), positions);

    std::vector<PositionClimbs> results(positions);
    std::vector<char> done(positions, 0);
    std::atomic<int> next_position{0};
    std::mutex mutex;
    std::condition_variable finished;

    auto worker = [&] {
        for (int k = next_position++; k < positions; k = next_position++) {
            climb_sixes_position(ciphertext, table, first + k, starts[k], SearchEngine::fast, results[k]);
            {
                // Setting the flag under the mutex keeps the caller from missing it between its
                // test and its sleep, and makes the finished results visible to it.
                std::lock_guard<std::mutex> lock(mutex);
                done[k] = 1;
            }
            finished.notify_one();
        }
    };
    std::vector<std::thread> pool;
    for (int w = 0; w < threads; ++w) pool.emplace_back(worker);

    for (int k = 0; k < positions; ++k) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Position 3 may finish first; the wait for position 0 then just sleeps again.
            finished.wait(lock, [&] { return done[k] != 0; });
        }
        report_position_climbs(report_path, first + k, results[k], high_score, console);
        std::fflush(console);
    }
    // Workers refer to these local variables, so they must end before `results` is moved.
    for (std::thread& thread : pool) thread.join();
    if (all_climbs) *all_climbs = std::move(results);
}

}  // namespace purple
