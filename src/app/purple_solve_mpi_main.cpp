// purple-solve-mpi: purple-solve on the ranks of an MPI job. Rank 0 reads the inputs, writes
// every file and prints the console; the other ranks run the heavy stages' units it deals.
#include <mpi.h>
#include <signal.h>

#include <cstdlib>
#include <memory>

#include "app/solve_front.h"
#include "cluster/mpi_dealer.h"
#include "solve/unit_table.h"

namespace {

// Seconds a rank may hold a unit without a result before rank 0 says so and runs the unit
// itself: PURPLE_SOLVE_MPI_SILENCE in the environment, 1-3600, else 60.
double silence_seconds() {
    const char* given = std::getenv("PURPLE_SOLVE_MPI_SILENCE");
    if (!given) return 60;
    char* end = nullptr;
    const long seconds = std::strtol(given, &end, 10);
    return end != given && *end == '\0' && seconds >= 1 && seconds <= 3600 ? static_cast<double>(seconds) : 60;
}

}  // namespace

int main(int argc, char** argv) {
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    const int machine_ranks = purple::ranks_on_this_machine();
    int status = 0;
    if (rank == 0) {
        std::shared_ptr<purple::MpiRanks> ranks;
        status = purple::run_solve_program(argc, argv, [&](int threads, const purple::Reporter& console) {
            ranks = purple::mpi_ranks(console, silence_seconds());
            return purple::mpi_unit_dealer(ranks, threads, machine_ranks);
        });
        purple::end_mpi_workers(ranks.get());
    } else {
        // Only rank 0 ends the job: it stops the search on Ctrl-C or SIGTERM and sends the
        // others home once its files are written.
        signal(SIGINT, SIG_IGN);
        signal(SIGTERM, SIG_IGN);
        purple::serve_mpi_units(purple::unit_runner);
    }
    MPI_Finalize();
    return status;
}
