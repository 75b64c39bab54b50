// The full key of purple-machine: read from its four parts as text, or from the last
// record of a twenties run report.
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace purple {

// The key as the user (or a report) writes it: letters in contact order, positions 1-25
// as "sixes,switch1,switch2,switch3", motion as three digits fast, medium, slow.
struct KeyText {
    std::string sixes;
    std::string twenties;
    std::string positions;
    std::string motion;
};

struct MachineKey {
    LetterSets<std::uint8_t> letters;
    MachineSettings settings;  // positions 0-24
};

// Checks every part and fills the key (letters uppercased). False with a one-line message
// in `error` (no trailing newline) when any part is bad.
bool parse_key(const KeyText& text, MachineKey& key, std::string& error);

// Takes the key of the last record of a twenties run report, the best one of the run:
//   Score: <n> Motion: <fms> Alphabet: <six letters>  <twenty letters>
//   Restart:  <n>   Switch positions: <sixes>  <switch 1>  <switch 2>  <switch 3>
// False with a one-line message when the file cannot be read, its last record is not of
// this form, or a part of it fails the checks of parse_key.
bool load_report_key(const std::string& report_path, MachineKey& key, std::string& error);

}  // namespace purple
