#include "app/machine_key.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

#include "stats/input_file.h"

namespace purple {

namespace {

bool is_ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char to_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Fills `codes` with `count` different uppercase letters from `text`.
bool parse_letters(const char* what, const std::string& text, int count, std::uint8_t* codes, std::string& error) {
    const std::string quoted = std::string(what) + " '" + text + "': ";
    if (static_cast<int>(text.size()) != count) {
        error = quoted + "need " + std::to_string(count) + " letters, got " + std::to_string(text.size());
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!is_ascii_letter(text[i])) {
            error = quoted + "'" + text[i] + "' is not a letter";
            return false;
        }
        codes[i] = static_cast<std::uint8_t>(to_upper(text[i]));
        for (int j = 0; j < i; ++j) {
            if (codes[j] == codes[i]) {
                error = quoted + "letter " + static_cast<char>(codes[i]) + " appears twice";
                return false;
            }
        }
    }
    return true;
}

bool parse_positions(const std::string& text, MachineSettings& settings, std::string& error) {
    const std::string quoted = "positions '" + text + "': ";
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, ',')) fields.push_back(field);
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
    if (ok) ok = roles[0] != roles[1] && roles[0] != roles[2] && roles[1] != roles[2];
    if (!ok) {
        error = "motion '" + text + "': need three different digits 1-3 (fast, medium, slow switch)";
        return false;
    }
    motion = Motion{roles[0], roles[1], roles[2]};
    return true;
}

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Whole lines without their line ends; false when the file cannot be opened or read.
bool read_lines(const std::string& path, std::vector<std::string>& lines) {
    std::FILE* file = open_input_file(path.c_str());
    if (!file) return false;
    std::string line;
    int byte;
    while ((byte = std::fgetc(file)) != EOF) {
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (byte != '\r') {
            line += static_cast<char>(byte);
        }
    }
    if (!line.empty()) lines.push_back(line);
    const bool read_ok = !std::ferror(file);
    std::fclose(file);
    return read_ok;
}

// The parts of the last record, and where it stands for messages about them.
bool read_report_key(const std::string& report_path, KeyText& text, std::string& where, std::string& error) {
    const std::string report = "report '" + report_path + "'";
    std::vector<std::string> lines;
    if (!read_lines(report_path, lines)) {
        error = "cannot read " + report;
        return false;
    }
    std::size_t last = lines.size();
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind("Score:", 0) == 0) last = k;
    if (last == lines.size()) {
        error = report + " holds no record";
        return false;
    }
    where = report + ", line " + std::to_string(last + 1) + ": ";
    const std::vector<std::string> score = words_of(lines[last]);
    if (score.size() != 7 || score[2] != "Motion:" || score[4] != "Alphabet:") {
        error = where + "the last record is not one of the twenties attack";
        return false;
    }
    const std::vector<std::string> restart = last + 1 < lines.size() ? words_of(lines[last + 1]) : std::vector<std::string>{};
    if (restart.size() != 8 || restart[0] != "Restart:" || restart[2] != "Switch" || restart[3] != "positions:") {
        error = where + "the last record has no switch positions line";
        return false;
    }
    text.motion = score[3];
    text.sixes = score[5];
    text.twenties = score[6];
    text.positions = restart[4] + "," + restart[5] + "," + restart[6] + "," + restart[7];
    return true;
}

}  // namespace

bool parse_key(const KeyText& text, MachineKey& key, std::string& error) {
    if (!parse_letters("sixes letters", text.sixes, SIXES_LETTERS, key.letters.sixes, error)) return false;
    if (!parse_letters("twenties letters", text.twenties, TWENTIES_LETTERS, key.letters.twenties, error)) return false;
    for (const std::uint8_t six : key.letters.sixes) {
        for (const std::uint8_t twenty : key.letters.twenties) {
            if (six == twenty) {
                error = std::string("letter ") + static_cast<char>(six) + " is both a sixes and a twenties letter";
                return false;
            }
        }
    }
    return parse_positions(text.positions, key.settings, error) && parse_motion(text.motion, key.settings.motion, error);
}

bool load_report_key(const std::string& report_path, MachineKey& key, std::string& error) {
    KeyText text;
    std::string where;
    if (!read_report_key(report_path, text, where, error)) return false;
    if (parse_key(text, key, error)) return true;
    error = where + error;
    return false;
}

}  // namespace purple
