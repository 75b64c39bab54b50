// purple-solve: from ciphertext to key and plaintext in one command.
#include "app/solve_front.h"

int main(int argc, char** argv) {
    return purple::run_solve_program(argc, argv, nullptr);
}
