/*
 * Parses the start positions, motion and alphabet of a key from text, checking form and range
 * strictly. Each parser returns false on bad input. Those for positions and motion then also set a
 * message quoting the text, and they write their result only once the whole text has passed.
 */
#include "machine/settings_text.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace purple {

bool parse_positions(const std::string& text, MachineSettings& settings, std::string& error) {
    const std::string quoted = "positions '" + text + "': ";
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, ',')) fields.push_back(field);
    // getline yields no empty field after a final comma, so it is added here: "1,2,3," counts as
    // four fields and fails on the empty one.
    if (!text.empty() && text.back() == ',') fields.push_back("");
    if (fields.size() != 1 + TWENTIES_SWITCHES) {
        error = quoted + "need 4 positions (sixes, switch 1, switch 2, switch 3), got " + std::to_string(fields.size());
        return false;
    }
    int positions[1 + TWENTIES_SWITCHES];
    for (int k = 0; k < 1 + TWENTIES_SWITCHES; ++k) {
        const std::string& f = fields[k];
        const auto [end, failure] = std::from_chars(f.data(), f.data() + f.size(), positions[k]);
        const bool digits_only = !f.empty() && end == f.data() + f.size();
        if (!digits_only || failure == std::errc::invalid_argument) {
            error = quoted + "'" + f + "' is not a number";
            return false;
        }
        // On overflow from_chars leaves positions[k] unset, so the failure code has to be tested
        // before the value is read. A minus sign does parse, so "-3" is refused here as out of
        // range.
        if (failure == std::errc::result_out_of_range || positions[k] < 1 || positions[k] > SWITCH_POSITIONS) {
            error = quoted + f + " is outside 1-25";
            return false;
        }
    }
    settings.sixes_start = positions[0] - 1;
    for (int s = 0; s < TWENTIES_SWITCHES; ++s) settings.twenties_start[s] = positions[1 + s] - 1;
    return true;
}

bool parse_motion(const std::string& text, Motion& motion, std::string& error) {
    int roles[3];
    bool ok = text.size() == 3;
    for (int k = 0; ok && k < 3; ++k) {
        roles[k] = text[k] - '1';
        ok = roles[k] >= 0 && roles[k] <= 2;
    }
    // Tested only when ok still holds, as roles is otherwise partly unset. "312" gives roles 2, 0,
    // 1.
    if (ok) ok = roles[0] != roles[1] && roles[0] != roles[2] && roles[1] != roles[2];
    if (!ok) {
        error = "motion '" + text + "': need three different digits 1-3 (fast, medium, slow switch)";
        return false;
    }
    motion = Motion{roles[0], roles[1], roles[2]};
    return true;
}

// Places before a bad letter are already written when this returns false, so the array's contents
// count only after true.
bool read_alphabet(const std::string& text, std::uint8_t alphabet[ALPHABET_LETTERS]) {
    if (text.size() != ALPHABET_LETTERS) return false;
    bool seen[ALPHABET_LETTERS] = {};
    for (int k = 0; k < ALPHABET_LETTERS; ++k) {
        const int code = static_cast<unsigned char>(text[k]);
        if (code < 'A' || code > 'Z' || seen[code - 'A']) return false;
        seen[code - 'A'] = true;
        alphabet[k] = static_cast<std::uint8_t>(code);
    }
    return true;
}

}  // namespace purple
