// A day's traffic: the messages sent under one plugboard, with what is known of each.
//
// The traffic file lists one message a line; '#' starts a comment, blank lines are skipped:
//
//     # cipher file     positions     motion   cribs
//     msg_0912.txt      13,1,24,6     132
//     msg_0913.txt                             FROMTHEMINISTER@1
//     msg_0914.txt                             STOP@?
//
// The first word names the cipher file (relative to the traffic file's folder). Each further
// word is known by its form: four numbers "S,A,B,C" are the start positions (sixes, twenties
// switches 1, 2, 3), three digits 1-3 the motion, and TEXT@POS a crib: plaintext known at
// letter POS (1 is the first), or anywhere with TEXT@?.
#pragma once

#include <string>
#include <vector>

#include "machine/machine.h"

namespace purple {

constexpr int UNKNOWN_CRIB_PLACE = 0;

struct Crib {
    std::string text;  // uppercase letters
    int position = UNKNOWN_CRIB_PLACE;  // 1-based, or UNKNOWN_CRIB_PLACE: try every place
};

struct TrafficMessage {
    std::string cipher_path;  // as the traffic file gives it
    std::string file_path;    // where it is read from
    int line = 0;             // of the traffic file
    bool positions_known = false;
    bool motion_known = false;
    MachineSettings settings;  // the known parts, 0-based
    std::vector<Crib> cribs;
};

struct TrafficDay {
    std::vector<TrafficMessage> messages;
};

// "TEXT@POS" or "TEXT@?". False with a message about the crib.
bool parse_crib(const std::string& word, Crib& crib, std::string& error);

// Reads the text of a traffic file called `name` (for messages) whose folder is `folder`.
// False with "NAME:LINE: what is wrong" for the first bad line, a file named twice, or no
// message at all.
bool parse_traffic(const std::string& text, const std::string& name, const std::string& folder, TrafficDay& day,
                   std::string& error);

// The same from a file. False also when the file cannot be read.
bool read_traffic_file(const std::string& path, TrafficDay& day, std::string& error);

// Checks every crib against the length of its message. False with "WHERE crib 'TEXT@POS' runs
// past the end of FILE (N letters)", `where` being e.g. "day.txt:3: ".
bool check_crib_places(const TrafficMessage& message, int letters, const std::string& where, std::string& error);

}  // namespace purple
