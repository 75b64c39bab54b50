/*
 * Turns a day's progress into lines of text and back, and hashes the day's inputs so that a change
 * in them shows. day_checkpoint_text and read_body follow one fixed order: heading, paths,
 * options, a step line, the messages' settings, an attempt line, the best attempt's settings if
 * any, and "end". A field added to one must be added to the other at the same place. Writing
 * parses its own text first, so the reader's checks also decide what may be stored.
 */
#include "solve/resume/day_checkpoint.h"

#include <filesystem>
#include <sstream>

#include "solve/resume/checkpoint.h"
#include "solve/key/key.h"
#include "solve/key/key_text.h"
#include "solve/outcome/output_files.h"

namespace purple {

namespace {

namespace fs = std::filesystem;

// Compared as a whole line before any field is read, so changing it makes the reader refuse every
// file written with the old one.
constexpr const char* FIRST_LINE = "purple-solve day checkpoint 2";
// Bounds the count taken from the step line before that many settings lines are read. A day with
// more messages cannot be stored either, as its text would not read back.
constexpr int MAX_DAY_MESSAGES = 100000;

// `count` lines "WORD POSITIONS MOTION", or "WORD -" for a message without settings.
bool read_settings_lines(std::istream& lines, const char* word, int count, std::vector<DayMessageState>& messages) {
    std::string line, first;
    for (int k = 0; k < count; ++k) {
        // Made afresh for each line, so a message given as "-" keeps has_settings false and
        // carries nothing over from the line before.
        DayMessageState message;
        std::string positions, motion, unused;
        if (!std::getline(lines, line)) return false;
        std::istringstream words(line);
        if (!(words >> first >> positions) || first != word) return false;
        if (positions != "-") {
            message.has_settings = true;
            if (!(words >> motion) || !parse_positions(positions, message.settings, unused) ||
                !parse_motion(motion, message.settings.motion, unused))
                return false;
        }
        // Appends to what the caller passes, so the list must start empty;
        // read_day_checkpoint_text sees to that by resetting the checkpoint.
        messages.push_back(message);
    }
    return true;
}

// The counterpart of read_settings_lines, which splits at white space: the positions must form one
// word and the motion another.
std::string settings_lines(const char* word, const std::vector<DayMessageState>& messages) {
    std::string text;
    for (const DayMessageState& message : messages)
        text += std::string(word) + " " +
                (message.has_settings
                     ? positions_text(message.settings) + " " + motion_digits(message.settings.motion)
                     : std::string("-")) +
                "\n";
    return text;
}

// The alphabet is an array of bytes with no terminating zero, hence the explicit length. The "-"
// keeps the number of words on the line the same either way.
std::string alphabet_or_dash(bool kept, const std::uint8_t alphabet[ALPHABET_LETTERS]) {
    return kept ? std::string(reinterpret_cast<const char*>(alphabet), ALPHABET_LETTERS) : std::string("-");
}

// The day's traffic file, or the one message of -i with its --crib.
std::string day_inputs_text(const SolveSettings& solve) {
    if (!solve.traffic_path.empty()) return "traffic_path " + solve.traffic_path + "\n";
    return "cipher_path " + solve.cipher_path + "\ncrib " + solve.crib + "\n";
}

// Tells the two forms apart by the word on the first line. An empty path or crib is refused, as
// the day would have no input.
bool read_day_inputs(std::istream& lines, SolveSettings& solve) {
    std::string line;
    if (!std::getline(lines, line)) return false;
    std::istringstream first(line);
    if (read_checkpoint_line(first, "traffic_path", solve.traffic_path)) return !solve.traffic_path.empty();
    // The first try may have used up its stream, so the same line is parsed again from a new one.
    std::istringstream again(line);
    return read_checkpoint_line(again, "cipher_path", solve.cipher_path) && !solve.cipher_path.empty() &&
           read_checkpoint_line(lines, "crib", solve.crib) && !solve.crib.empty();
}

bool read_body(std::istream& lines, DayCheckpoint& checkpoint, std::string& error) {
    std::string line, word;
    if (!std::getline(lines, line) || line != FIRST_LINE) return error = "not a purple-solve day checkpoint", false;
    // Set ahead of the checks below, so that each early return leaves a reason; it is cleared only
    // once the whole text has been accepted.
    error = "damaged checkpoint";
    SolveSettings& solve = checkpoint.solve;
    if (!read_checkpoint_line(lines, "directory", checkpoint.directory) || !read_day_inputs(lines, solve) ||
        !read_checkpoint_line(lines, "source_path", solve.source_path) ||
        !read_checkpoint_line(lines, "output_folder", solve.output_folder) ||
        !read_checkpoint_options(lines, solve, checkpoint.fingerprint))
        return false;
    int count = 0;
    if (!std::getline(lines, line)) return false;
    std::istringstream step(line);
    std::string plugboard;
    // next_message may equal count, which stands for the plugboard climb after the last message.
    // With 3 messages, 0 to 3 are accepted and 4 is refused.
    if (!(step >> word >> count >> checkpoint.round >> checkpoint.next_message >> plugboard) || word != "step" ||
        count < 1 || count > MAX_DAY_MESSAGES || checkpoint.round < 1 || checkpoint.next_message < 0 ||
        checkpoint.next_message > count)
        return false;
    checkpoint.first_plugboard_done = plugboard != "-";
    if (checkpoint.first_plugboard_done && !read_alphabet(plugboard, checkpoint.plugboard)) return false;
    if (!read_settings_lines(lines, "message", count, checkpoint.messages)) return false;
    if (!std::getline(lines, line)) return false;
    std::istringstream attempt(line);
    int alone = 0;
    // A later attempt is valid only with `alone` set, and its number stays below the message
    // count. With 3 messages, "attempt 1 2 -" is accepted, while "attempt 0 2 -" and "attempt 1 3
    // -" are refused.
    if (!(attempt >> word >> alone >> checkpoint.attempt >> plugboard) || word != "attempt" || alone < 0 ||
        alone > 1 || checkpoint.attempt < 0 || checkpoint.attempt >= count || (checkpoint.attempt > 0 && !alone))
        return false;
    checkpoint.alone = alone == 1;
    DayBest& best = checkpoint.best;
    best.kept = plugboard != "-";
    if (best.kept && (!read_alphabet(plugboard, best.plugboard) || !read_settings_lines(lines, "best", count, best.messages)))
        return false;
    // "end" must be the last line: a text cut short lacks it, and one with anything after it, even
    // an empty line, is refused.
    if (!std::getline(lines, line) || line != "end" || std::getline(lines, line)) return false;
    error.clear();
    return true;
}

}  // namespace

// The inputs are mixed in a fixed order, messages in the order of the day, so the same files in
// another order will in general give another value. `fingerprint` is assigned only on success and
// keeps its old value when a file cannot be read.
bool day_fingerprint(const SolveSettings& solve, const TrafficDay& day, std::uint64_t& fingerprint) {
    std::uint64_t hash = FINGERPRINT_START;
    if (solve.traffic_path.empty())
        mix_bytes(hash, solve.crib.data(), solve.crib.size());
    else if (!mix_file(hash, solve.traffic_path))
        return false;
    if (!mix_file(hash, solve.source_path)) return false;
    for (const TrafficMessage& message : day.messages)
        if (!mix_file(hash, message.file_path)) return false;
    const int options[] = {solve.switch1_from, solve.candidates, solve.exhaustive ? 1 : 0};
    mix_bytes(hash, options, sizeof options);
    fingerprint = hash;
    return true;
}

std::string day_checkpoint_text(const DayCheckpoint& checkpoint) {
    const SolveSettings& solve = checkpoint.solve;
    std::string text = std::string(FIRST_LINE) + "\n";
    text += "directory " + checkpoint.directory + "\n" + day_inputs_text(solve) + "source_path " + solve.source_path +
            "\noutput_folder " + solve.output_folder + "\n";
    text += checkpoint_options_text(solve, checkpoint.fingerprint);
    // This count serves both lists of settings when read back. If best.messages has another length
    // than messages, the text does not parse and the checkpoint is not written.
    text += "step " + std::to_string(checkpoint.messages.size()) + " " + std::to_string(checkpoint.round) + " " +
            std::to_string(checkpoint.next_message) + " " +
            alphabet_or_dash(checkpoint.first_plugboard_done, checkpoint.plugboard) + "\n";
    text += settings_lines("message", checkpoint.messages);
    text += "attempt " + std::to_string(checkpoint.alone ? 1 : 0) + " " + std::to_string(checkpoint.attempt) + " " +
            alphabet_or_dash(checkpoint.best.kept, checkpoint.best.plugboard) + "\n";
    if (checkpoint.best.kept) text += settings_lines("best", checkpoint.best.messages);
    return text + "end\n";
}

bool read_day_checkpoint_text(const std::string& text, DayCheckpoint& checkpoint, std::string& error) {
    // Clears what an earlier read left. After a failure the checkpoint may be partly filled, so
    // use it only when the result is true.
    checkpoint = DayCheckpoint{};
    std::istringstream lines(text);
    return read_body(lines, checkpoint, error);
}

bool write_day_checkpoint(const std::string& folder, const DayCheckpoint& checkpoint) {
    const SolveSettings& solve = checkpoint.solve;
    const std::string text = day_checkpoint_text(checkpoint);
    DayCheckpoint again;
    std::string error;
    // Catches a state the reader would refuse, for example a day without messages, before the file
    // from the last good step is touched.
    if (!read_day_checkpoint_text(text, again, error)) return false;
    return write_checkpoint_file(folder, DAY_CHECKPOINT_FILE, text,
                                 {&checkpoint.directory, &solve.traffic_path, &solve.cipher_path, &solve.crib,
                                  &solve.source_path, &solve.output_folder});
}

bool has_day_checkpoint(const std::string& folder) {
    std::error_code failure;
    // With an error code, exists returns false instead of throwing, so a folder that cannot be
    // examined counts as having no checkpoint.
    return fs::exists(checkpoint_path(folder, DAY_CHECKPOINT_FILE), failure);
}

bool load_day_checkpoint(const std::string& folder, DayCheckpoint& checkpoint, std::string& error) {
    return load_checkpoint_file(
        folder, DAY_CHECKPOINT_FILE,
        [&](const std::string& text, std::string& why) { return read_day_checkpoint_text(text, checkpoint, why); }, error);
}

}  // namespace purple
