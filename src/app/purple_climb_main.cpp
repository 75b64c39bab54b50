// purple-climb: hill-climbing attacks on Purple ciphertext.
#include <cstdio>

#include "app/command_line.h"

int main(int argc, char** argv) {
    const int status = purple::run_command_line(argc, argv, stdout);
    std::fflush(stdout);
    return status;
}
