/*
 * Builds a checked MachineKey from text, given either as four parts or as the last record of a run
 * report. The report path only cuts its record into the same four parts and hands them to
 * parse_key, so both sources pass the same checks. Errors travel up as one string, and
 * load_report_key puts the report's name and line number before those that come from parse_key.
 */
#include "app/machine_key.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

#include "machine/settings_text.h"
#include "stats/input_file.h"

namespace purple {

namespace {

// Plain ranges keep the answer independent of the locale and accept a negative char, which isalpha
// does not.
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
        // Stored in uppercase before the comparison with the earlier codes, so "a" and "A" are
        // caught as a repeat.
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

// Splits at runs of blanks, so the double spaces in a report's columns make no empty words.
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
        // Carriage returns are dropped below, so files with CRLF and LF line ends give the same
        // lines.
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (byte != '\r') {
            line += static_cast<char>(byte);
        }
    }
    // Keeps a last line that has no line end.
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
    // The line count stands for "none found", as no index can equal it; later matches overwrite
    // earlier ones, which leaves the last record.
    std::size_t last = lines.size();
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind("Score:", 0) == 0) last = k;
    if (last == lines.size()) {
        error = report + " holds no record";
        return false;
    }
    where = report + ", line " + std::to_string(last + 1) + ": ";
    // "Score: 812 Motion: 132 Alphabet: AEIOUY BCDFGHJKLMNPQRSTVWXZ" gives seven words, with the
    // key parts at 3, 5 and 6.
    const std::vector<std::string> score = words_of(lines[last]);
    if (score.size() != 7 || score[2] != "Motion:" || score[4] != "Alphabet:") {
        error = where + "the last record is not one of the twenties attack";
        return false;
    }
    // A record on the file's last line has no line after it; the empty list then fails the size
    // test below.
    const std::vector<std::string> restart = last + 1 < lines.size() ? words_of(lines[last + 1]) : std::vector<std::string>{};
    if (restart.size() != 8 || restart[0] != "Restart:" || restart[2] != "Switch" || restart[3] != "positions:") {
        error = where + "the last record has no switch positions line";
        return false;
    }
    text.motion = score[3];
    text.sixes = score[5];
    text.twenties = score[6];
    // Joins the four columns into the form of the --positions option: "9  1  24  6" becomes
    // "9,1,24,6".
    text.positions = restart[4] + "," + restart[5] + "," + restart[6] + "," + restart[7];
    return true;
}

}  // namespace

// Stops at the first bad part, so error describes that one alone; the key may then be partly
// filled and must not be used.
bool parse_key(const KeyText& text, MachineKey& key, std::string& error) {
    if (!parse_letters("sixes letters", text.sixes, SIXES_LETTERS, key.letters.sixes, error)) return false;
    if (!parse_letters("twenties letters", text.twenties, TWENTIES_LETTERS, key.letters.twenties, error)) return false;
    // Each set is already free of repeats, so with no letter in common the six and the twenty
    // cover the whole alphabet.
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
    // Only messages from parse_key get the place put before them; those of read_report_key already
    // name the report.
    error = where + error;
    return false;
}

}  // namespace purple
