// purple-machine: enciphers or deciphers a text on the Purple machine under a full key.
#include <cstdio>

#include "app/machine_command_line.h"

int main(int argc, char** argv) {
    return purple::run_machine_command_line(argc, argv, stdout, stderr);
}
