// The command line of purple-climb: options, report name, checks and the choice of attack.
#pragma once

#include <cstdint>
#include <cstdio>

#include "machine/machine.h"

namespace purple {

constexpr int MAX_OPTION_TEXT = 256;

struct RunOptions {
    char cipher_path[MAX_OPTION_TEXT] = {};
    char report_path[MAX_OPTION_TEXT] = {};
    char source_path[MAX_OPTION_TEXT] = {};
    char motion_text[MAX_OPTION_TEXT] = {};
    char sixes_text[MAX_OPTION_TEXT] = {};
    std::int32_t sixes_position = 1;
    std::int32_t twenties_position = 1;
    bool source_given = false;
    bool sixes_attack = true;
};

// Reads a signed decimal integer as "%d" does (leading blanks, a sign, digits up to the first
// non-digit). Values beyond 32 bits saturate. False when no digit can be read.
bool read_decimal(const char* text, std::int32_t& value);

// Scans arguments 1..argc-1: each but the last is a candidate option name whose value is the
// next argument; a value is examined as a name at the next position like any other argument.
// False when a value does not fit its 256-byte field.
bool parse_options(int argc, const char* const* argv, RunOptions& options);

// Fills an empty report_path from cipher_path: cut at its first '.', then "_6.txt" or
// "_20.txt". False when the name does not fit.
bool derive_report_name(RunOptions& options);

// Motion from the first three characters ("1"-"3", all different). Writes all three
// indexes whatever the outcome; returns false on failure.
bool validate_motion(const char* motion_text, Motion& motion);

// Uppercases the first six characters in place; false unless they are six different letters.
bool validate_sixes_letters(char* sixes_text);

// The whole front end: banner, options, checks, the attack. Returns the exit status.
int run_command_line(int argc, const char* const* argv, std::FILE* console);

}  // namespace purple
