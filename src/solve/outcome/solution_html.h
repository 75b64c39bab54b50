// The solution as one self-contained HTML page, to read in a browser: the key, the verdict
// drawn against what wrong keys reach, the plaintext with the letters the sixes switch
// deciphered marked, and the best score over the run (the charts: solution_charts.h). The page fetches nothing (inline CSS,
// inline SVG, no scripts) and every text in it is escaped.
#pragma once

#include <string>
#include <vector>

#include "solve/outcome/solution.h"
#include "solve/outcome/solution_charts.h"

namespace purple {

// The plaintext in groups of five, ten groups to a line (as group_letters), every run of
// letters the sixes switch deciphered in <span class="sx">. A cipher letter that is one of the
// key's sixes letters goes through the sixes switch and comes out as one of them, so those
// are the plaintext letters that are sixes letters.
std::string marked_plaintext_html(const Solution& solution);

// The page of one message's solution.
std::string solution_html(const Solution& solution);

// A day's page: its plugboard and every message's solution.
struct DayPageMessage {
    std::string name;    // the cipher file as the traffic file names it
    bool given = false;  // its settings were given in the traffic file
    Solution solution;
};
struct DayPage {
    std::string traffic_path;
    std::string source_path;
    std::string plugboard;  // the 26 letters: the sixes letters, then the twenties letters
    int reading = 0;        // messages that read as text
    std::string verdict;    // the day's verdict on its letters together; may be empty
    std::vector<DayPageMessage> messages;
};
std::string day_html(const DayPage& day);

bool write_solution_html(const std::string& path, const Solution& solution);
bool write_day_html(const std::string& path, const DayPage& day);

}  // namespace purple
