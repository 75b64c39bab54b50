/*
 * Turns the state of a day's solve into lines of text and back, and keeps that text as one file in
 * a folder. Saving goes from day_checkpoint_text to replace_file_whole; loading reads the whole
 * file, then read_body takes its lines strictly in the order they were written. Writer and reader
 * therefore have to change together, line for line. The fingerprint of the inputs is worked out
 * apart from this and only stored and read back here, so comparing it with the present inputs is
 * up to the caller.
 */
#include "solve/day_checkpoint.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "solve/checkpoint.h"
#include "solve/key.h"
#include "solve/key_text.h"
#include "solve/output_files.h"

namespace purple {

namespace {

namespace fs = std::filesystem;

// Compared as a whole line on reading, so a text whose number differs is refused before anything
// else in it is read.
constexpr const char* FIRST_LINE = "purple-solve day checkpoint 1";
// Bounds the count in the step line before the loop over the message lines starts.
constexpr int MAX_DAY_MESSAGES = 100000;

std::string folder_or_here(const std::string& folder) {
    return folder.empty() ? "." : folder;
}

// Takes everything after "name " as it stands, so a path with spaces comes back whole. An empty
// value still needs the space: "source_path " reads as an empty path.
bool read_named_line(std::istream& lines, const char* name, std::string& value) {
    std::string line;
    if (!std::getline(lines, line)) return false;
    const std::string prefix = std::string(name) + " ";
    if (line.rfind(prefix, 0) != 0) return false;
    value = line.substr(prefix.size());
    return true;
}

// Fills `checkpoint` as it goes, so after a false return it may hold part of the text.
bool read_body(std::istream& lines, DayCheckpoint& checkpoint, std::string& error) {
    std::string line, word;
    if (!std::getline(lines, line) || line != FIRST_LINE) return error = "not a purple-solve day checkpoint", false;
    // Set ahead of the checks, so that each plain `return false` below carries this message; it is
    // cleared once the last line has passed.
    error = "damaged checkpoint";
    SolveSettings& solve = checkpoint.solve;
    if (!read_named_line(lines, "directory", checkpoint.directory) ||
        !read_named_line(lines, "traffic_path", solve.traffic_path) ||
        !read_named_line(lines, "source_path", solve.source_path) ||
        !read_named_line(lines, "output_folder", solve.output_folder) || !std::getline(lines, line))
        return false;
    std::istringstream options(line);
    int json = 0, exhaustive = 0;
    if (!(options >> word >> solve.switch1_from >> solve.candidates >> json >> exhaustive) || word != "options" ||
        solve.switch1_from < 1 || solve.switch1_from > SWITCH_POSITIONS || solve.candidates < 1 ||
        solve.candidates > 10 || json < 0 || json > 1 || exhaustive < 0 || exhaustive > 1)
        return false;
    solve.json = json;
    solve.exhaustive = exhaustive;
    std::string fingerprint;
    // Sixteen lowercase hex digits are made sure of first: std::stoull then cannot throw, and the
    // value fits 64 bits. "00000000000000ff" gives 255.
    if (!read_named_line(lines, "fingerprint", fingerprint) || fingerprint.size() != 16 ||
        fingerprint.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    checkpoint.fingerprint = std::stoull(fingerprint, nullptr, 16);
    int count = 0;
    if (!std::getline(lines, line)) return false;
    std::istringstream step(line);
    std::string plugboard;
    // `next_message` counts from 0 and may equal `count`: with 3 messages 0 to 3 pass and 4 is
    // refused. Rounds count from 1.
    if (!(step >> word >> count >> checkpoint.round >> checkpoint.next_message >> plugboard) || word != "step" ||
        count < 1 || count > MAX_DAY_MESSAGES || checkpoint.round < 1 || checkpoint.next_message < 0 ||
        checkpoint.next_message > count)
        return false;
    // "-" stands for a plugboard not yet found; any other word has to pass as an alphabet.
    checkpoint.first_plugboard_done = plugboard != "-";
    if (checkpoint.first_plugboard_done && !read_alphabet(plugboard, checkpoint.plugboard)) return false;
    for (int k = 0; k < count; ++k) {
        DayMessageState message;
        std::string positions, motion, unused;
        if (!std::getline(lines, line)) return false;
        std::istringstream words(line);
        if (!(words >> word >> positions) || word != "message") return false;
        // A message without settings is "-" alone; otherwise its positions and motion must both
        // follow and parse.
        if (positions != "-") {
            message.has_settings = true;
            if (!(words >> motion) || !parse_positions(positions, message.settings, unused) ||
                !parse_motion(motion, message.settings.motion, unused))
                return false;
        }
        checkpoint.messages.push_back(message);
    }
    // The closing line shows that the text is whole: one cut off before it fails here, and so does
    // one with a further line after it.
    if (!std::getline(lines, line) || line != "end" || std::getline(lines, line)) return false;
    error.clear();
    return true;
}

}  // namespace

// Mixes the traffic file, the source file, each message's file in the day's order and then the
// options, so the order of these steps is part of the value. `json` is left out: switching it
// leaves the fingerprint as it was. `fingerprint` is set only when every file could be mixed in.
bool day_fingerprint(const SolveSettings& solve, const TrafficDay& day, std::uint64_t& fingerprint) {
    std::uint64_t hash = FINGERPRINT_START;
    if (!mix_file(hash, solve.traffic_path) || !mix_file(hash, solve.source_path)) return false;
    for (const TrafficMessage& message : day.messages)
        if (!mix_file(hash, message.file_path)) return false;
    const int options[] = {solve.switch1_from, solve.candidates, solve.exhaustive ? 1 : 0};
    mix_bytes(hash, options, sizeof options);
    fingerprint = hash;
    return true;
}

std::string day_checkpoint_text(const DayCheckpoint& checkpoint) {
    const SolveSettings& solve = checkpoint.solve;
    // Sixteen digits and the closing null. The zero padding matters, as the reader refuses a
    // shorter number.
    char fingerprint[17];
    std::snprintf(fingerprint, sizeof fingerprint, "%016" PRIx64, checkpoint.fingerprint);
    std::string text = std::string(FIRST_LINE) + "\n";
    text += "directory " + checkpoint.directory + "\ntraffic_path " + solve.traffic_path + "\nsource_path " +
            solve.source_path + "\noutput_folder " + solve.output_folder + "\n";
    text += "options " + std::to_string(solve.switch1_from) + " " + std::to_string(solve.candidates) + " " +
            std::to_string(solve.json) + " " + std::to_string(solve.exhaustive) + "\n";
    text += std::string("fingerprint ") + fingerprint + "\n";
    // Three messages in round 1 with message 2 next and no plugboard yet give "step 3 1 2 -". The
    // plugboard is 26 bare letters without a closing null, hence the explicit length.
    text += "step " + std::to_string(checkpoint.messages.size()) + " " + std::to_string(checkpoint.round) + " " +
            std::to_string(checkpoint.next_message) + " " +
            (checkpoint.first_plugboard_done
                 ? std::string(reinterpret_cast<const char*>(checkpoint.plugboard), ALPHABET_LETTERS)
                 : std::string("-")) +
            "\n";
    // The lines carry no number: a message is known by its place, and the count in the step line
    // comes from this same list.
    for (const DayMessageState& message : checkpoint.messages)
        text += "message " +
                (message.has_settings
                     ? positions_text(message.settings) + " " + motion_digits(message.settings.motion)
                     : std::string("-")) +
                "\n";
    return text + "end\n";
}

// Starts from an empty checkpoint because read_body appends messages; one used before would keep
// its old ones in front.
bool read_day_checkpoint_text(const std::string& text, DayCheckpoint& checkpoint, std::string& error) {
    checkpoint = DayCheckpoint{};
    std::istringstream lines(text);
    return read_body(lines, checkpoint, error);
}

// A line break inside a path would split its line and shift those after it, so such a checkpoint
// is refused before the file is touched.
bool write_day_checkpoint(const std::string& folder, const DayCheckpoint& checkpoint) {
    for (const std::string* path : {&checkpoint.directory, &checkpoint.solve.traffic_path,
                                    &checkpoint.solve.source_path, &checkpoint.solve.output_folder})
        if (path->find('\n') != std::string::npos) return false;
    return replace_file_whole((fs::path(folder_or_here(folder)) / DAY_CHECKPOINT_FILE).string(),
                              day_checkpoint_text(checkpoint));
}

// Tells only that the file is there, not that it can be read. With the error code std::filesystem
// does not throw, and a failed lookup counts as no checkpoint.
bool has_day_checkpoint(const std::string& folder) {
    std::error_code failure;
    return fs::exists(fs::path(folder_or_here(folder)) / DAY_CHECKPOINT_FILE, failure);
}

// The error names the path in both cases, an unreadable file and a text that does not parse. An
// empty file fails at the first line, as not being a day checkpoint.
bool load_day_checkpoint(const std::string& folder, DayCheckpoint& checkpoint, std::string& error) {
    const fs::path path = fs::path(folder_or_here(folder)) / DAY_CHECKPOINT_FILE;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path.string();
        return false;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (read_day_checkpoint_text(bytes.str(), checkpoint, error)) return true;
    error = path.string() + ": " + error;
    return false;
}

}  // namespace purple
