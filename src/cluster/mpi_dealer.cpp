#include "cluster/mpi_dealer.h"

#include <mpi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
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

// Rank 0's messages still on their way: a large one is taken only when its rank receives it,
// so a rank that stopped must not hold rank 0 in a send.
struct Sending {
    std::string bytes;
    MPI_Request request = MPI_REQUEST_NULL;
};
using Outbox = std::list<Sending>;

void send_later(Outbox& outbox, int rank, Tag tag, std::string bytes) {
    outbox.push_back(Sending{std::move(bytes), MPI_REQUEST_NULL});
    Sending& sending = outbox.back();
    MPI_Isend(sending.bytes.data(), static_cast<int>(sending.bytes.size()), MPI_BYTE, rank, tag, MPI_COMM_WORLD,
              &sending.request);
}

// Forgets the messages that have gone.
void clear_sent(Outbox& outbox) {
    for (auto it = outbox.begin(); it != outbox.end();) {
        int gone = 0;
        MPI_Test(&it->request, &gone, MPI_STATUS_IGNORE);
        it = gone ? outbox.erase(it) : std::next(it);
    }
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

}  // namespace

// What rank 0 knows of the other ranks from one batch to the next.
struct MpiRanks {
    std::vector<std::string> context_sent;  // the context each rank holds, sent only to ranks that lack it
    // The units each rank holds, in the order sent (it runs the first, the others wait in its
    // queue, so that it need not wait on rank 0 between units): their batch, their place in it
    // and when the rank took them up. A rank gets units only while it holds fewer than
    // UNITS_AHEAD, so a result from a batch dealt earlier (a rank that was late) only frees it.
    struct Held {
        std::uint32_t batch = 0;
        std::int32_t unit = 0;
        std::chrono::steady_clock::time_point sent;
    };
    std::vector<std::deque<Held>> held;
    std::vector<char> told;  // the rank's silence has been reported (until its next result)
    std::uint32_t batches = 0;
    bool dealing = false;  // a batch is out: one dealt inside it (from its follow) stays on rank 0
    Outbox outbox;
    double silent_seconds = 60;
    Reporter console;
};

namespace {

constexpr std::size_t UNITS_AHEAD = 4;  // the units a rank holds at most: the one it runs and those next

// A unit's message: its batch and its place in the batch, then its bytes.
std::string unit_message(std::uint32_t batch, std::int32_t unit, const std::string& body) {
    return message(static_cast<std::int32_t>(batch), message(unit, body));
}

// Deals a batch: rank 0's threads and the other ranks take the next unit as they come free.
// The calling thread hands out units and collects results, hands each to the batch's
// `follow` (whose units join the batch) and calls its tick. A unit that a rank holds past
// `silent_seconds`, or past a second once the stop is set, runs here instead (so a rank that
// stopped or died does not hold the batch), with a console line for the silence; its result,
// if it ever comes, is not used. Rank 0's threads copy their inputs and results under the
// lock, since the batch may grow while they run.
void deal_batch(const UnitBatch& batch, const RunUnit& run, std::vector<std::string>& results, int threads,
                MpiRanks& ranks) {
    using Clock = std::chrono::steady_clock;
    const std::uint32_t serial = ++ranks.batches;
    std::vector<std::string> inputs = batch.inputs;
    results.assign(inputs.size(), std::string());
    std::vector<char> taken(inputs.size(), 0);  // a result in place
    std::mutex mutex;                           // guards inputs, results, next, local_done, over
    std::condition_variable work_ready;
    int next = 0;
    std::deque<int> local_done;  // units rank 0's threads ran, not yet taken
    bool over = false;
    const auto unit_count = [&] { return static_cast<int>(inputs.size()); };
    std::vector<std::thread> locals;
    for (int t = 0; t < thread_count(threads); ++t)
        locals.emplace_back([&] {
            std::unique_lock<std::mutex> lock(mutex);
            for (;;) {
                work_ready.wait(lock, [&] { return over || next < unit_count(); });
                if (next >= unit_count()) return;
                const int k = next++;
                const std::string input = inputs[static_cast<std::size_t>(k)];
                lock.unlock();
                std::string result = run(input);
                lock.lock();
                results[static_cast<std::size_t>(k)] = std::move(result);
                local_done.push_back(k);
            }
        });
    const auto stopping = [&batch] { return batch.stop && batch.stop->load(); };
    const std::string context = message(static_cast<std::int32_t>(batch.kind), batch.context);
    const int size = world_size();
    // Fills the rank's queue up to `most` units; a unit to wait behind another only while at
    // least UNITS_AHEAD units a rank remain, so that near a batch's end no unit waits in a
    // queue while another worker is free.
    auto give = [&](int rank, std::size_t most) {
        std::deque<MpiRanks::Held>& held = ranks.held[static_cast<std::size_t>(rank)];
        while (held.size() < most && !stopping()) {
            std::unique_lock<std::mutex> lock(mutex);
            if (!held.empty() && unit_count() - next < size * static_cast<int>(UNITS_AHEAD)) return;
            if (next >= unit_count()) return;
            const int k = next++;
            std::string unit = unit_message(serial, k, inputs[static_cast<std::size_t>(k)]);
            lock.unlock();
            if (ranks.context_sent[static_cast<std::size_t>(rank)] != context) {
                send_later(ranks.outbox, rank, CONTEXT, context);
                ranks.context_sent[static_cast<std::size_t>(rank)] = context;
            }
            send_later(ranks.outbox, rank, UNIT, std::move(unit));
            held.push_back(MpiRanks::Held{serial, k, Clock::now()});
        }
    };
    int delivered = 0;  // results taken
    // Takes unit k's result (the first that came) and deals what follows it.
    auto take = [&](int k, std::string result) {
        if (taken[static_cast<std::size_t>(k)]) return;
        taken[static_cast<std::size_t>(k)] = 1;
        ++delivered;
        std::vector<std::string> more;
        if (batch.follow) more = batch.follow(k, result);
        std::unique_lock<std::mutex> lock(mutex);
        results[static_cast<std::size_t>(k)] = std::move(result);
        if (more.empty()) return;
        for (std::string& input : more) {
            inputs.push_back(std::move(input));
            results.emplace_back();
            taken.push_back(0);
        }
        lock.unlock();
        work_ready.notify_all();
        for (int rank = 1; rank < size; ++rank) give(rank, UNITS_AHEAD);
    };
    const auto all_taken = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return delivered >= unit_count();
    };
    for (int rank = 1; rank < size; ++rank) give(rank, 1);
    for (int rank = 1; rank < size; ++rank) give(rank, UNITS_AHEAD);
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(batch.tick_seconds));
    Clock::time_point next_tick = Clock::now() + period;
    while (!all_taken()) {
        if (batch.tick && Clock::now() >= next_tick) {
            batch.tick(delivered);
            next_tick = Clock::now() + period;
        }
        std::deque<int> ran_here;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ran_here.swap(local_done);
        }
        for (const int k : ran_here) {
            std::unique_lock<std::mutex> lock(mutex);
            std::string result = std::move(results[static_cast<std::size_t>(k)]);
            lock.unlock();
            take(k, std::move(result));
        }
        MPI_Status status;
        int arrived = 0;
        MPI_Iprobe(MPI_ANY_SOURCE, RESULT, MPI_COMM_WORLD, &arrived, &status);
        if (arrived) {
            const std::string bytes = receive(status);
            const int rank = status.MPI_SOURCE;
            const std::uint32_t from = static_cast<std::uint32_t>(message_head(bytes));
            const std::string rest = bytes.size() >= 4 ? bytes.substr(4) : std::string();
            const std::int32_t k = message_head(rest);
            if (rank > 0 && rank < size) {
                // A rank's results come in the order its units were sent.
                std::deque<MpiRanks::Held>& held = ranks.held[static_cast<std::size_t>(rank)];
                if (!held.empty()) held.pop_front();
                if (!held.empty()) held.front().sent = Clock::now();
                ranks.told[static_cast<std::size_t>(rank)] = 0;
            }
            if (from == serial && k >= 0 && k < static_cast<std::int32_t>(taken.size()))
                take(k, rest.substr(sizeof k));
            if (rank > 0 && rank < size) give(rank, UNITS_AHEAD);
            continue;
        }
        if (!ran_here.empty()) continue;
        const Clock::time_point now = Clock::now();
        for (int rank = 1; rank < size; ++rank) {
            // A copy: running a unit here may deal more to the rank.
            const std::deque<MpiRanks::Held> holding = ranks.held[static_cast<std::size_t>(rank)];
            for (const MpiRanks::Held& held : holding) {
                if (held.batch != serial || taken[static_cast<std::size_t>(held.unit)]) continue;
                const double waited = std::chrono::duration<double>(now - held.sent).count();
                if (!stopping() && waited < ranks.silent_seconds) continue;
                char& told = ranks.told[static_cast<std::size_t>(rank)];
                if (!stopping() && !told) {
                    say_error(ranks.console,
                              "rank %d has sent no result for %.0f s: its unit runs on rank 0 instead\n", rank,
                              waited);
                    told = 1;
                }
                if (stopping() && waited < 1.0) continue;
                std::unique_lock<std::mutex> lock(mutex);
                const std::string input = inputs[static_cast<std::size_t>(held.unit)];
                lock.unlock();
                take(held.unit, run(input));
            }
        }
        clear_sent(ranks.outbox);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        over = true;
    }
    work_ready.notify_all();
    for (std::thread& local : locals) local.join();
}

}  // namespace

std::shared_ptr<MpiRanks> mpi_ranks(const Reporter& console, double silent_seconds) {
    auto ranks = std::make_shared<MpiRanks>();
    ranks->context_sent.resize(static_cast<std::size_t>(world_size()));
    ranks->held.resize(static_cast<std::size_t>(world_size()));
    ranks->told.resize(static_cast<std::size_t>(world_size()), 0);
    ranks->silent_seconds = silent_seconds;
    ranks->console = console;
    return ranks;
}

int ranks_on_this_machine() {
    MPI_Comm machine;
    MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &machine);
    int count = 1;
    MPI_Comm_size(machine, &count);
    MPI_Comm_free(&machine);
    return count;
}

UnitDealer mpi_unit_dealer(const std::shared_ptr<MpiRanks>& ranks, int threads, int machine_ranks) {
    UnitDealer dealer;
    dealer.deal = [threads, ranks](const UnitBatch& batch, const RunUnit& run, std::vector<std::string>& results) {
        if (ranks->dealing) {
            // The other ranks' results belong to the batch that is out.
            local_unit_dealer(threads).deal(batch, run, results);
            return;
        }
        ranks->dealing = true;
        deal_batch(batch, run, results, threads, *ranks);
        ranks->dealing = false;
    };
    dealer.workers = thread_count(threads) + world_size() - 1;
    dealer.alone_threads = threads > 0 ? threads * std::max(1, machine_ranks) : 0;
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
        if (status.MPI_TAG == UNIT) {
            // The unit's batch (head) and its place in it, sent back with its result.
            const std::string place = body.substr(0, std::min<std::size_t>(body.size(), sizeof head));
            const std::string input = body.size() >= sizeof head ? body.substr(sizeof head) : std::string();
            send(0, RESULT, message(head, place + (run ? run(input) : std::string())));
        }
    }
}

void end_mpi_workers(MpiRanks* ranks) {
    Outbox quits;
    for (int rank = 1; rank < world_size(); ++rank) send_later(ranks ? ranks->outbox : quits, rank, QUIT, std::string());
    // A message's bytes live until it has gone: a rank that stopped holds the job's end here
    // (as MPI_Finalize would) until it goes on.
    for (Sending& sending : ranks ? ranks->outbox : quits) MPI_Wait(&sending.request, MPI_STATUS_IGNORE);
}

}  // namespace purple
