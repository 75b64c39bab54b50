#include "cluster/mpi_dealer.h"

#include <mpi.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/thread_pool.h"

namespace purple {

namespace {

enum Tag { CONTEXT = 1, UNIT = 2, RESULT = 3, QUIT = 4 };

// A message's head: the unit kind (CONTEXT) or the unit's place in its batch (UNIT, RESULT).
std::string message(std::int32_t head, const std::string& body) {
    std::string bytes(sizeof head, '\0');
    std::memcpy(bytes.data(), &head, sizeof head);
    return bytes + body;
}

std::int32_t message_head(const std::string& bytes) {
    std::int32_t head = -1;
    if (bytes.size() >= sizeof head) std::memcpy(&head, bytes.data(), sizeof head);
    return head;
}

void send(int rank, Tag tag, const std::string& bytes) {
    MPI_Send(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, rank, tag, MPI_COMM_WORLD);
}

// Waits for the next message without keeping a core busy.
MPI_Status wait_for_any() {
    MPI_Status status;
    for (;;) {
        int arrived = 0;
        MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &arrived, &status);
        if (arrived) return status;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::string receive(const MPI_Status& status) {
    int size = 0;
    MPI_Get_count(&status, MPI_BYTE, &size);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    MPI_Recv(bytes.data(), size, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    return bytes;
}

int world_size() {
    int size = 1;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    return size;
}

// Deals a batch: rank 0's threads and the other ranks take the next unit as they come free.
// The calling thread hands out units and collects results, and calls the batch's tick.
void deal_batch(const UnitBatch& batch, const RunUnit& run, std::vector<std::string>& results, int threads,
                std::vector<std::string>& context_sent) {
    using Clock = std::chrono::steady_clock;
    const int count = static_cast<int>(batch.inputs.size());
    results.assign(batch.inputs.size(), std::string());
    std::atomic<int> next{0}, done{0};
    std::vector<std::thread> locals;
    for (int t = 0; t < thread_count(threads); ++t)
        locals.emplace_back([&] {
            for (int k = next++; k < count; k = next++) {
                results[static_cast<std::size_t>(k)] = run(batch.inputs[static_cast<std::size_t>(k)]);
                ++done;
            }
        });
    const std::string context = message(static_cast<std::int32_t>(batch.kind), batch.context);
    int outstanding = 0;
    auto give = [&](int rank) {
        const int k = next++;
        if (k >= count) return;
        if (context_sent[static_cast<std::size_t>(rank)] != context) {
            send(rank, CONTEXT, context);
            context_sent[static_cast<std::size_t>(rank)] = context;
        }
        send(rank, UNIT, message(k, batch.inputs[static_cast<std::size_t>(k)]));
        ++outstanding;
    };
    for (int rank = 1; rank < world_size(); ++rank) give(rank);
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(batch.tick_seconds));
    Clock::time_point next_tick = Clock::now() + period;
    while (outstanding > 0 || done.load() < count) {
        MPI_Status status;
        int arrived = 0;
        if (outstanding > 0) MPI_Iprobe(MPI_ANY_SOURCE, RESULT, MPI_COMM_WORLD, &arrived, &status);
        if (arrived) {
            const std::string bytes = receive(status);
            --outstanding;
            ++done;
            const std::int32_t k = message_head(bytes);
            if (k >= 0 && k < count) results[static_cast<std::size_t>(k)] = bytes.substr(sizeof k);
            give(status.MPI_SOURCE);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(outstanding > 0 ? 200 : 2000));
        }
        if (batch.tick && Clock::now() >= next_tick) {
            batch.tick(done.load());
            next_tick = Clock::now() + period;
        }
    }
    for (std::thread& local : locals) local.join();
}

}  // namespace

UnitDealer mpi_unit_dealer(int threads) {
    UnitDealer dealer;
    // The context each rank holds, to send a batch's context only to ranks that lack it.
    auto context_sent = std::make_shared<std::vector<std::string>>(static_cast<std::size_t>(world_size()));
    dealer.deal = [threads, context_sent](const UnitBatch& batch, const RunUnit& run, std::vector<std::string>& results) {
        deal_batch(batch, run, results, threads, *context_sent);
    };
    return dealer;
}

void serve_mpi_units(RunUnit (*runner_for)(int kind, const std::string& context)) {
    RunUnit run;
    for (;;) {
        const MPI_Status status = wait_for_any();
        const std::string bytes = receive(status);
        if (status.MPI_TAG == QUIT) return;
        const std::int32_t head = message_head(bytes);
        const std::string body = bytes.size() >= sizeof head ? bytes.substr(sizeof head) : std::string();
        if (status.MPI_TAG == CONTEXT) run = runner_for(head, body);
        if (status.MPI_TAG == UNIT) send(0, RESULT, message(head, run ? run(body) : std::string()));
    }
}

void end_mpi_workers() {
    for (int rank = 1; rank < world_size(); ++rank) send(rank, QUIT, std::string());
}

}  // namespace purple
