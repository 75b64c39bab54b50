// The traffic file reader on arbitrary text: it never crashes, refuses with the name and the
// number of a line that exists, and what it accepts is in range and written back reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "solve/plan/traffic.h"

using namespace purple;

namespace {

// Counting starts at 1, so empty text has one line and a final newline opens one more: "a\n" gives
// 2. The result is the highest line number an error may name.
int line_count(const std::string& text) {
    int lines = 1;
    for (const char c : text) lines += c == '\n';
    return lines;
}

// The message as a traffic line of its own.
std::string line_of(const TrafficMessage& message) {
    std::string line = message.cipher_path;
    const MachineSettings& s = message.settings;
    // Stored starts are 0-based and written 1-based, so a start of 0 goes out as 1. An unknown
    // part is left out of the line, not written as its default.
    if (message.positions_known)
        line += " " + std::to_string(s.sixes_start + 1) + "," + std::to_string(s.twenties_start[0] + 1) + "," +
                std::to_string(s.twenties_start[1] + 1) + "," + std::to_string(s.twenties_start[2] + 1);
    if (message.motion_known)
        line += " " + std::to_string(s.motion.fast + 1) + std::to_string(s.motion.medium + 1) +
                std::to_string(s.motion.slow + 1);
    // Position 0 marks a crib whose place is unknown and is written as "?"; known places are
    // already 1-based.
    for (const Crib& crib : message.cribs)
        line += " " + crib.text + "@" + (crib.position ? std::to_string(crib.position) : "?");
    return line;
}

void check_message(const TrafficMessage& message) {
    // These ranges are checked even when the positions or the motion are not known, so the values
    // left in the settings must be valid too.
    const MachineSettings& s = message.settings;
    FUZZ_REQUIRE(!message.cipher_path.empty() && message.line >= 1);
    FUZZ_REQUIRE(s.sixes_start >= 0 && s.sixes_start < SWITCH_POSITIONS);
    for (const int start : s.twenties_start) FUZZ_REQUIRE(start >= 0 && start < SWITCH_POSITIONS);
    const int roles[] = {s.motion.fast, s.motion.medium, s.motion.slow};
    for (const int role : roles) FUZZ_REQUIRE(role >= 0 && role <= 2);
    FUZZ_REQUIRE(roles[0] != roles[1] && roles[0] != roles[2] && roles[1] != roles[2]);
    for (const Crib& crib : message.cribs) {
        FUZZ_REQUIRE(!crib.text.empty() && crib.position >= 0);
        for (const char c : crib.text) FUZZ_REQUIRE(c >= 'A' && c <= 'Z');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TrafficDay day;
    std::string error;
    if (!parse_traffic(text, "day.txt", "in", day, error)) {
        FUZZ_REQUIRE(error.rfind("day.txt:", 0) == 0);
        // "day.txt:" is 8 characters long, so a line number starts at index 8 and ends before the
        // next colon: "day.txt:12: x" gives 12. An error starting "day.txt: n" has no number
        // there, and std::stoi would throw on it.
        const std::size_t colon = error.find(':', 8);
        if (error.compare(0, 10, "day.txt: n") != 0) {
            const int line = std::stoi(error.substr(8, colon - 8));
            FUZZ_REQUIRE(line >= 1 && line <= line_count(text));
        }
        return 0;
    }
    std::string again;
    for (const TrafficMessage& message : day.messages) {
        check_message(message);
        again += line_of(message) + "\n";
    }
    TrafficDay reread;
    FUZZ_REQUIRE(parse_traffic(again, "day.txt", "in", reread, error));
    FUZZ_REQUIRE(reread.messages.size() == day.messages.size());
    // Comparing rebuilt lines leaves out message.line, which may differ because the second text
    // has just one line per message.
    for (std::size_t k = 0; k < day.messages.size(); ++k)
        FUZZ_REQUIRE(line_of(reread.messages[k]) == line_of(day.messages[k]));
    return 0;
}
