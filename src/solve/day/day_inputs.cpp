/*
 * Reads each message of the day into state.messages and then loads what the searches weigh letters
 * with. read_messages goes first, since prepare_day checks the files the day will write against
 * its inputs, and those files are named after the messages. The first failure ends either function
 * with false, leaving in the state whatever was filled before it.
 */
#include "solve/day/day_inputs.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "attacks/intake.h"
#include "attacks/statistics.h"
#include "solve/day/day_files.h"
#include "solve/outcome/output_files.h"
#include "solve/outcome/output_names.h"
#include "solve/outcome/solution.h"
#include "solve/plan/source_check.h"
#include "stats/quadgram_log_model.h"
#include "stats/trigram_log_model.h"

namespace purple {

namespace {

namespace fs = std::filesystem;

// The message's letters and what is known of it; false, with the reason said, when it cannot
// be read, holds no letters or has a crib out of place.
bool read_message(const TrafficMessage& known, const std::string& where, DayMessage& message, const Reporter& reporter) {
    // Points into the day's own message list, so the TrafficDay must outlive the state.
    message.known = &known;
    message.name = output_base_name(known.cipher_path);
    const MessageRead read = read_whole_message(known.file_path.c_str(), message.letters);
    if (read == MessageRead::cannot_open) {
        say_error(reporter, "%scannot read %s\n", where.c_str(), known.file_path.c_str());
        return false;
    }
    if (read != MessageRead::ok) {
        say_error(reporter, "%s%s\n", where.c_str(), message_read_error(read, known.file_path.c_str()).c_str());
        return false;
    }
    if (message.letters.empty()) {
        say_error(reporter, "%s%s holds no letters\n", where.c_str(), known.cipher_path.c_str());
        return false;
    }
    // Crib places are checked against the whole message, before it is cut to the searched length
    // below.
    std::string error;
    if (!check_crib_places(known, static_cast<int>(message.letters.size()), where, error)) {
        say_error(reporter, "%s\n", error.c_str());
        return false;
    }
    // The searches and the crib deciphering work on at most MAX_CIPHER_LETTERS letters from the
    // start; message.letters keeps them all.
    const std::size_t searched = std::min<std::size_t>(message.letters.size(), MAX_CIPHER_LETTERS);
    message.searched.assign(message.letters.begin(), message.letters.begin() + static_cast<long>(searched));
    message.ciphertext = std::make_unique<Ciphertext>();
    load_ciphertext(message.searched, *message.ciphertext);
    // Positions without the motion, or the motion without positions, do not count as given: such a
    // message still has its settings searched.
    message.given = known.positions_known && known.motion_known;
    message.has_settings = message.given;
    // Copied even when incomplete; has_settings tells whether they may be used.
    message.settings = known.settings;
    return true;
}

}  // namespace

bool read_messages(DayState& state, const TrafficDay& day, const Reporter& reporter) {
    for (const TrafficMessage& known : day.messages) {
        const std::string where = state.traffic_name == "--crib" ? "--crib: "
                                  : state.traffic_name + ":" + std::to_string(known.line) + ": ";
        DayMessage message;
        if (!read_message(known, where, message, reporter)) return false;
        for (const DayMessage& earlier : state.messages) {
            if (earlier.name == message.name) {
                say(reporter, "%s%s and %s would write the same solution file\n", where.c_str(),
                    earlier.known->cipher_path.c_str(), known.cipher_path.c_str());
                return false;
            }
        }
        // Added only after every check, in the day's order, which the checkpoint's settings by
        // index rely on.
        state.messages.push_back(std::move(message));
    }
    return true;
}

bool prepare_day(DayState& state, const Reporter& reporter) {
    // The overwrite check comes first, so a refused day does not even create its folder.
    if (day_overwrites_input(state, reporter) || !make_output_folder(state.folder, reporter)) return false;
    const char* source_path = state.settings->source_path.c_str();
    if (!read_attack_source(source_path, state.source, reporter) ||
        !source_fit_for_solving(source_path, state.source, reporter))
        return false;
    read_model_source(source_path, state.source, state.model_source);
    const std::string statistics = (fs::path(state.folder) / statistics_file_name(NgramForm::trigram)).string();
    if (!build_statistics(state.source, NgramForm::trigram, statistics.c_str(), state.trigrams, reporter)) return false;
    // Needs the trigrams just built; fit_day_climb turns this score into the climb's goal.
    state.score_per_group = text_score_per_group(state.source, state.trigrams);
    build_trigram_log_model(state.model_source, state.log_model);
    // May end up without weights, in which case fit_day_climb sets no judge.
    build_quadgram_log_model(state.model_source, state.judge_model);
    return true;
}

}  // namespace purple
