// The parts of a key as text, as purple-machine's options and the traffic file give them.
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace purple {

// "S,A,B,C": start positions 1-25 of the sixes switch and twenties switches 1, 2 and 3, into
// the settings (0-based). False with a message such as "positions '13,1,26,6': 26 is outside
// 1-25".
bool parse_positions(const std::string& text, MachineSettings& settings, std::string& error);

// Three different digits 1-3: the switches that step fast, medium and slow.
bool parse_motion(const std::string& text, Motion& motion, std::string& error);

// 26 different letters A-Z, in order, into `alphabet`. False for anything else.
bool read_alphabet(const std::string& text, std::uint8_t alphabet[ALPHABET_LETTERS]);

}  // namespace purple
