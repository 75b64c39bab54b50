/*
 * Turns a day's traffic list into TrafficMessage records. read_traffic_file loads the bytes and
 * hands them to parse_traffic, which takes the first word of a line as the cipher file and passes
 * the others to read_word, where the form of the word picks the parser. Parsing stops at the first
 * error, and parse_traffic puts the file name and line in front of it. check_crib_places is a
 * separate step, since it needs the message's length in letters.
 */
#include "solve/plan/traffic.h"

#include <filesystem>
#include <sstream>

#include "solve/key/key_text.h"
#include "stats/input_file.h"

namespace purple {

namespace {

constexpr std::size_t MAX_TRAFFIC_BYTES = 1 << 20;
constexpr int MAX_CRIB_PLACE = 1000000;

bool looks_like_positions(const std::string& word) {
    return word.find(',') != std::string::npos && word.find_first_not_of("0123456789,") == std::string::npos;
}

bool looks_like_motion(const std::string& word) {
    return word.size() == 3 && word.find_first_not_of("0123456789") == std::string::npos;
}

// One word after the file name, by its form.
bool read_word(const std::string& word, TrafficMessage& message, std::string& error) {
    // The '@' test comes first, so a word holding one is read as a crib or refused, never tried as
    // positions or motion.
    if (word.find('@') != std::string::npos) {
        Crib crib;
        if (!parse_crib(word, crib, error)) return false;
        message.cribs.push_back(crib);
        return true;
    }
    if (looks_like_positions(word)) {
        if (message.positions_known) return error = "positions given twice", false;
        message.positions_known = true;
        return parse_positions(word, message.settings, error);
    }
    if (looks_like_motion(word)) {
        if (message.motion_known) return error = "motion given twice", false;
        message.motion_known = true;
        return parse_motion(word, message.settings.motion, error);
    }
    error = "'" + word + "' is neither positions (S,A,B,C), a motion (three digits) nor a crib (TEXT@POS)";
    return false;
}

}  // namespace

bool parse_crib(const std::string& word, Crib& crib, std::string& error) {
    // Without an '@', rfind gives npos: `text` is the whole word, and npos + 1 wraps to 0, so
    // `place` is the whole word too and one of the checks below refuses it. In 'A@B@3' the last
    // '@' splits, and the first is then refused as not a letter.
    const std::size_t at = word.rfind('@');
    const std::string text = word.substr(0, at);
    const std::string place = word.substr(at + 1);
    const std::string quoted = "crib '" + word + "': ";
    crib = Crib{};
    if (text.empty()) return error = quoted + "no letters before '@'", false;
    for (const char c : text) {
        if (!is_ascii_letter(static_cast<unsigned char>(c))) return error = quoted + "'" + c + "' is not a letter", false;
        // Clearing bit 0x20 makes an ASCII letter upper case: 'a' (0x61) becomes 'A' (0x41).
        crib.text += static_cast<char>(c & ~0x20);
    }
    if (place == "?") return true;
    // Seven digits are enough for MAX_CRIB_PLACE and keep std::stoi from overflowing and throwing.
    if (place.empty() || place.size() > 7 || place.find_first_not_of("0123456789") != std::string::npos)
        return error = quoted + "the place after '@' must be a number from 1, or ?", false;
    crib.position = std::stoi(place);
    // 0 has to be refused here because it is the value of UNKNOWN_CRIB_PLACE.
    if (crib.position < 1 || crib.position > MAX_CRIB_PLACE)
        return error = quoted + "the place after '@' must be a number from 1, or ?", false;
    return true;
}

bool parse_traffic(const std::string& text, const std::string& name, const std::string& folder, TrafficDay& day,
                   std::string& error) {
    day = TrafficDay{};
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = name + ":" + std::to_string(number) + ": ";
        std::istringstream words(line.substr(0, line.find('#')));
        TrafficMessage message;
        if (!(words >> message.cipher_path)) continue;
        message.line = number;
        const std::filesystem::path given(message.cipher_path);
        message.file_path = given.is_absolute() || folder.empty() ? given.string() : (std::filesystem::path(folder) / given).string();
        for (std::string word; words >> word;)
            if (!read_word(word, message, error)) return error = where + error, false;
        // Paths are compared as normalized text, without asking the file system: 'x/../a.txt' and
        // 'a.txt' match, a link and its target do not.
        for (const TrafficMessage& earlier : day.messages)
            if (std::filesystem::path(earlier.file_path).lexically_normal() ==
                std::filesystem::path(message.file_path).lexically_normal())
                return error = where + message.cipher_path + " is named twice (first on line " +
                               std::to_string(earlier.line) + ")",
                       false;
        day.messages.push_back(message);
    }
    if (day.messages.empty()) return error = name + ": no messages", false;
    return true;
}

bool read_traffic_file(const std::string& path, TrafficDay& day, std::string& error) {
    std::FILE* file = open_input_file(path.c_str());
    if (!file) return error = "cannot read traffic file " + path, false;
    std::string text;
    // An int, so that EOF stays distinct from byte 0xFF. The loop reads at most one byte past the
    // limit, enough to tell a file of exactly 1 << 20 bytes, which is accepted, from a longer one.
    int byte;
    while (text.size() <= MAX_TRAFFIC_BYTES && (byte = std::fgetc(file)) != EOF) text += static_cast<char>(byte);
    std::fclose(file);
    if (text.size() > MAX_TRAFFIC_BYTES) return error = path + ": larger than 1 MB, not a traffic file", false;
    const std::filesystem::path traffic(path);
    return parse_traffic(text, traffic.filename().string(), traffic.parent_path().string(), day, error);
}

bool check_crib_places(const TrafficMessage& message, int letters, const std::string& where, std::string& error) {
    for (const Crib& crib : message.cribs) {
        const int length = static_cast<int>(crib.text.size());
        const std::string word = crib.text + "@" + (crib.position ? std::to_string(crib.position) : "?");
        // A crib of 4 letters at place 5 covers letters 5 to 8, so 5 - 1 + 4 = 8 must not exceed
        // `letters`. With an unknown place it need only fit somewhere.
        if (crib.position == UNKNOWN_CRIB_PLACE ? length <= letters : crib.position - 1 + length <= letters) continue;
        error = where + "crib '" + word + "' runs past the end of " +
                message.cipher_path + " (" + std::to_string(letters) + " letters)";
        return false;
    }
    return true;
}

}  // namespace purple
