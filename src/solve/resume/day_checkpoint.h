// What a day's solve has done so far, kept in its output folder beside the checkpoint of its
// first message's solve, so that a day stopped by Ctrl-C, SIGTERM or a crash can be taken up
// again with --resume. The day moves through fixed steps, each deterministic: the first
// plugboard (whose single-message solve keeps its own checkpoint, solve/checkpoint.h), then
// rounds of each message's settings search in turn and the plugboard climb; while the day
// does not read, the same again from another message solved alone (an attempt). The checkpoint
// holds the plugboard and every message's settings after the last finished step, and the best
// attempt's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "solve/plan/solve_settings.h"
#include "solve/plan/traffic.h"

namespace purple {

constexpr const char* DAY_CHECKPOINT_FILE = "purple-solve-day.checkpoint";

struct DayMessageState {
    bool has_settings = false;
    MachineSettings settings;
};

// The plugboard and every message's settings of the best attempt so far, when one has ended.
struct DayBest {
    bool kept = false;
    std::uint8_t plugboard[ALPHABET_LETTERS] = {};
    std::vector<DayMessageState> messages;
};

struct DayCheckpoint {
    // The day: the working folder its paths are relative to, its inputs and the options that
    // decide its files (traffic_path, or cipher_path and crib for one message of -i with --crib;
    // source_path, output_folder, switch1_from, candidates, json, exhaustive, html; the rest is not
    // kept), and a fingerprint of the inputs' contents.
    std::string directory;
    SolveSettings solve;
    std::uint64_t fingerprint = 0;
    bool first_plugboard_done = false;
    std::uint8_t plugboard[ALPHABET_LETTERS] = {};  // codes 'A'..'Z' once the first plugboard is done
    int round = 1;                                   // the round under way
    int next_message = 0;  // its next settings search; the number of messages: its plugboard climb
    std::vector<DayMessageState> messages;
    // Attempts: each solves another message alone for the first plugboard while the day does
    // not read; `alone` when the first plugboard came from a message solved alone (attempts
    // follow only then). The best attempt so far.
    bool alone = false;
    int attempt = 0;
    DayBest best;
};

// A fingerprint of the traffic file (or the --crib of a day of one message), every message's
// file and the statistics source with the options that decide the result. False when a file
// cannot be read.
bool day_fingerprint(const SolveSettings& solve, const TrafficDay& day, std::uint64_t& fingerprint);

// The checkpoint as text, and back. read_day_checkpoint_text is false with a one-line reason
// in `error` for anything but a whole, consistent checkpoint.
std::string day_checkpoint_text(const DayCheckpoint& checkpoint);
bool read_day_checkpoint_text(const std::string& text, DayCheckpoint& checkpoint, std::string& error);

// Writes FOLDER/purple-solve-day.checkpoint whole or not at all; false without writing when its
// text would not read back.
bool write_day_checkpoint(const std::string& folder, const DayCheckpoint& checkpoint);

// True when FOLDER holds a day's checkpoint.
bool has_day_checkpoint(const std::string& folder);

// Reads FOLDER/purple-solve-day.checkpoint. False with a one-line reason in `error`.
bool load_day_checkpoint(const std::string& folder, DayCheckpoint& checkpoint, std::string& error);

}  // namespace purple
