// purple-solve-mpi: purple-solve on the ranks of an MPI job. Rank 0 reads the inputs, writes
// every file and prints the console; the other ranks run the heavy stages' units it deals.
#include <mpi.h>
#include <signal.h>

#include "app/solve_front.h"
#include "cluster/mpi_dealer.h"
#include "solve/unit_table.h"

int main(int argc, char** argv) {
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    int status = 0;
    if (rank == 0) {
        status = purple::run_solve_program(argc, argv, purple::mpi_unit_dealer);
        purple::end_mpi_workers();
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
