/*
 * Turns a motion's run state into one line of space-separated words and back. Both functions walk
 * the fields in the same order with no labels or counts, so a field added, dropped or moved in one
 * must change in the other. The reader also checks that the fields agree with each other.
 */
#include "solve/twenties/motion_state.h"

#include "machine/machine.h"
#include "solve/key/key_text.h"

namespace purple {

std::string motion_state_text(const MotionState& state) {
    const MotionOutcome& outcome = state.outcome;
    std::ostringstream line;
    line << state.started << ' ' << outcome.combinations << ' ' << outcome.complete << ' '
         << outcome.has_record << ' ' << outcome.best.score << ' ';
    // A zero code becomes '-', since a raw null byte would not match the dashes the reader
    // expects; with no space between them, sixes and twenties letters read back as a single word.
    for (const std::int32_t code : outcome.best.letters.sixes) line << static_cast<char>(code ? code : '-');
    for (const std::int32_t code : outcome.best.letters.twenties) line << static_cast<char>(code ? code : '-');
    for (const int start : outcome.best.twenties_start) line << ' ' << start;
    const RandomSource& random = state.random;
    line << ' ' << state.report_bytes << ' ' << random.main_state << ' ' << random.second_state << ' '
         << random.last_output;
    for (const std::int32_t entry : random.shuffle_table) line << ' ' << entry;
    line << '\n';
    return line.str();
}

bool read_motion_state(std::istringstream& words, MotionState& state, int per_motion) {
    int started = 0, complete = 0, has_record = 0;
    long score = 0;
    std::string letters;
    // Fields are stored as they are read, so after a false return the state may be half
    // overwritten and must not be used.
    MotionOutcome& outcome = state.outcome;
    if (!(words >> started >> outcome.combinations >> complete >> has_record >> score >> letters)) return false;
    if (score < INT32_MIN || score > INT32_MAX) return false;
    if (started < 0 || started > 1 || complete < 0 || complete > 1 || has_record < 0 || has_record > 1) return false;
    // Complete must hold exactly when the count is full: with per_motion 100, a count of 100
    // marked incomplete is refused, and so is 99 marked complete.
    if (outcome.combinations < 0 || outcome.combinations > per_motion || (complete == 1) != (outcome.combinations == per_motion))
        return false;
    state.started = started;
    outcome.complete = complete;
    outcome.has_record = has_record;
    outcome.best.score = static_cast<std::int32_t>(score);
    if (letters.size() != ALPHABET_LETTERS) return false;
    std::uint8_t alphabet[ALPHABET_LETTERS];
    if (has_record && !read_alphabet(letters, alphabet)) return false;
    // Without a record, only a full row of dashes is accepted, and the codes go back to 0.
    if (!has_record && letters != std::string(ALPHABET_LETTERS, '-')) return false;
    for (int k = 0; k < SIXES_LETTERS; ++k) outcome.best.letters.sixes[k] = has_record ? alphabet[k] : 0;
    for (int k = 0; k < TWENTIES_LETTERS; ++k)
        outcome.best.letters.twenties[k] = has_record ? alphabet[SIXES_LETTERS + k] : 0;
    for (int& start : outcome.best.twenties_start)
        if (!(words >> start) || start < 0 || start >= SWITCH_POSITIONS) return false;
    // The generator's whole state comes back, so its draws go on where they stopped.
    RandomSource& random = state.random;
    if (!(words >> state.report_bytes >> random.main_state >> random.second_state >> random.last_output)) return false;
    for (std::int32_t& entry : random.shuffle_table)
        if (!(words >> entry)) return false;
    // A motion not yet started can have neither combinations counted nor a record.
    return started || (outcome.combinations == 0 && !has_record);
}

}  // namespace purple
