#include "solve/day/day_files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "solve/crib/crib_checks.h"
#include "solve/day/day_resume.h"
#include "solve/day/day_verdict.h"
#include "solve/message/message_files.h"
#include "solve/outcome/make_solution.h"
#include "solve/outcome/output_files.h"
#include "solve/outcome/output_names.h"
#include "solve/outcome/solution_html.h"
#include "solve/outcome/solution_json.h"
#include "solve/outcome/verdict.h"
#include "solve/resume/checkpoint.h"
#include "solve/resume/day_checkpoint.h"
#include "solve/twenties/chance.h"

namespace purple {

namespace fs = std::filesystem;

namespace {

// The key of `message` judged against what its plugboard gives at other settings, as a
// settings search under a known plugboard weighs them; `why` says what makes the plugboard
// known. With `upgrade_only`, a key below the bar keeps the status it has.
void judge_under_plugboard(const DayState& state, const DayMessage& message, const std::string& why,
                           const char* rivals, bool upgrade_only, Solution& solution) {
    const ChanceBar chance = tail_bar(
        wrong_settings_scores(solution.key, *message.ciphertext, state.trigrams), ALL_SETTINGS);
    if (chance.samples == 0) return;
    const SolveStatus status = judge_against_chance(solution.key.score, chance, solution.expected_score);
    if (upgrade_only && status != SolveStatus::solved) return;
    solution.status = status;
    solution.chance = chance;
    solution.min_verdict_letters = 0;
    solution.evidence = why + chance_text(solution.key.score, chance, rivals);
}

// The day's messages with settings when its letters together read as text under its plugboard
// (a day of two or more); else 0.
int messages_read_across(const DayState& state) {
    if (state.messages.size() < 2 || !day_reads(day_score(state, state.plugboard, day_settings(state)))) return 0;
    int reading = 0;
    for (const DayMessage& message : state.messages) reading += message.has_settings;
    return reading;
}

}  // namespace

Solution solution_of(const DayState& state, const DayMessage& message, int read_across) {
    FullKey key = key_of_message(state, message);
    key.score = message.has_settings ? score_of(state, message) : 0;
    Solution solution = make_solution(message.known->cipher_path, state.settings->source_path, key, message.letters,
                                      message.searched.data(), static_cast<int>(message.searched.size()),
                                      state.score_per_group);
    // A key whose plaintext contradicts a crib is not the key, whatever it scores.
    const bool cribs_hold = holds_cribs(message.known->cribs, reinterpret_cast<const std::uint8_t*>(solution.plaintext.data()),
                                        static_cast<int>(solution.plaintext.size()));
    if (!message.has_settings || !cribs_hold) {
        solution.status = SolveStatus::not_solved;
    } else if (read_across > 0) {
        judge_under_plugboard(state, message,
                              "its day's plugboard reads across " + std::to_string(read_across) + " messages; ",
                              "other settings under it", false, solution);
    } else if (const int crib = placed_crib_letters(message.known->cribs, solution.searched_letters);
               crib >= CRIB_EVIDENCE_LETTERS) {
        judge_under_plugboard(state, message, "its cribs hold " + std::to_string(crib) + " letters at their places; ",
                              "other settings under its plugboard", true, solution);
    }
    solution.status = ending_status(*state.halt, solution.status);
    return solution;
}

namespace {

// The message's part of traffic_solution.txt.
std::string summary_of(const DayMessage& message, const Solution& solution) {
    std::string summary = "\nmessage: " + message.known->cipher_path + "\n";
    summary += "key: " + key_arguments(solution.key) + (message.given ? " (settings given)" : "") + "\n";
    summary += "score: " + std::to_string(solution.key.score) + " (real text of this length: about " +
               std::to_string(solution.expected_score) + ")\n";
    summary += "status: " + status_text(solution.status, solution.min_verdict_letters) + "\n";
    if (!solution.evidence.empty()) summary += "evidence: " + solution.evidence + "\n";
    summary += "plaintext: " + solution.plaintext.substr(0, 50) + "\n";
    return summary;
}

}  // namespace

bool write_day(const DayState& state, const Reporter& reporter) {
    const fs::path folder(state.folder);
    std::string summary = "traffic file: " + state.settings->traffic_path + "\nstats. file: " +
                          state.settings->source_path + "\n\n";
    summary += "plugboard: --sixes " + std::string(reinterpret_cast<const char*>(state.plugboard), SIXES_LETTERS) +
               " --twenties " + std::string(reinterpret_cast<const char*>(state.plugboard) + SIXES_LETTERS, TWENTIES_LETTERS) +
               "\n";
    int solved = 0;
    std::string solutions_json;  // each message's solution object, for traffic_solution.json
    DayPage page;                // with --html
    say(reporter, "\n");
    const int read_across = messages_read_across(state);
    for (const DayMessage& message : state.messages) {
        const Solution solution = solution_of(state, message, read_across);
        solutions_json += (solutions_json.empty() ? "" : ",\n") + solution_json(solution);
        solutions_json.pop_back();  // the object's own line end
        solved += solution.status == SolveStatus::solved;
        const std::string path = (folder / (message.name + "_solution.txt")).string();
        const std::string json_path = (folder / (message.name + "_solution.json")).string();
        if (!write_solution(path, solution) || (state.settings->json && !write_solution_json(json_path, solution))) {
            say_error(reporter, "Cannot write solution file %s\n", path.c_str());
            return false;
        }
        if (state.settings->html) {
            const std::string html_path = (folder / (message.name + "_solution.html")).string();
            if (!write_solution_html(html_path, solution)) {
                say_error(reporter, "Cannot write solution file %s\n", html_path.c_str());
                return false;
            }
            page.messages.push_back(DayPageMessage{message.known->cipher_path, message.given, solution});
        }
        summary += summary_of(message, solution);
        say(reporter, "%s: %s\n  %s\n  %s\n", message.known->cipher_path.c_str(), key_arguments(solution.key).c_str(),
            status_text(solution.status, solution.min_verdict_letters).c_str(), solution.plaintext.substr(0, 50).c_str());
    }
    const std::string verdict = day_verdict(state);
    summary = summary.insert(summary.find("\n\nmessage: "), "\nmessages: " + std::to_string(state.messages.size()) +
                                                                 ", reading as text: " + std::to_string(solved) +
                                                                 (verdict.empty() ? "" : "\nday: " + verdict));
    if (!verdict.empty()) say(reporter, "day: %s\n", verdict.c_str());
    const std::string path = (folder / "traffic_solution.txt").string();
    if (!replace_file_whole(path, summary)) {
        say_error(reporter, "Cannot write solution file %s\n", path.c_str());
        return false;
    }
    if (state.settings->json) {
        const std::string plugboard(reinterpret_cast<const char*>(state.plugboard), ALPHABET_LETTERS);
        const std::string json = "{\n\"traffic_file\": " + json_string(state.settings->traffic_path) +
                                 ",\n\"stats_file\": " + json_string(state.settings->source_path) +
                                 ",\n\"sixes\": " + json_string(plugboard.substr(0, SIXES_LETTERS)) +
                                 ",\n\"twenties\": " + json_string(plugboard.substr(SIXES_LETTERS)) +
                                 ",\n\"messages\": " + std::to_string(state.messages.size()) +
                                 ",\n\"reading_as_text\": " + std::to_string(solved) +
                                 ",\n\"day\": " + json_string(verdict) + ",\n\"solutions\": [\n" + solutions_json +
                                 "\n]\n}\n";
        const std::string json_path = (folder / "traffic_solution.json").string();
        if (!replace_file_whole(json_path, json)) {
            say_error(reporter, "Cannot write solution file %s\n", json_path.c_str());
            return false;
        }
    }
    if (state.settings->html) {
        page.traffic_path = state.settings->traffic_path;
        page.source_path = state.settings->source_path;
        page.plugboard.assign(reinterpret_cast<const char*>(state.plugboard), ALPHABET_LETTERS);
        page.reading = solved;
        page.verdict = verdict;
        const std::string html_path = (folder / "traffic_solution.html").string();
        if (!write_day_html(html_path, page)) {
            say_error(reporter, "Cannot write solution file %s\n", html_path.c_str());
            return false;
        }
    }
    if (state.halt->out_of_time.load()) say(reporter, "The time limit ran out: the best keys so far are judged as they stand.\n");
    say(reporter, "%s: %s\n", interrupted(*state.halt) ? "stopped; best so far in" : "solutions in", path.c_str());
    if (interrupted(*state.halt) && state.checkpoints) say(reporter, "%s", resume_line(state.folder).c_str());
    return true;
}

bool day_overwrites_input(const DayState& state, const Reporter& reporter) {
    std::vector<std::string> inputs = {state.settings->source_path, state.settings->traffic_path};
    for (const DayMessage& message : state.messages) inputs.push_back(message.known->file_path);
    const fs::path folder(state.folder);
    std::vector<std::string> outputs = {(folder / "traffic_solution.txt").string(),
                                        (folder / "traffic_solution.json").string()};
    // What each message's solve alone writes (at most as many candidates as a single solve).
    SolveSettings alone = *state.settings;
    alone.output_folder = state.folder;
    for (const DayMessage& message : state.messages) {
        alone.cipher_path = message.known->file_path;
        std::vector<std::string> files = solve_output_files(solve_paths(alone), alone);
        files.pop_back();  // the checkpoint, below
        outputs.insert(outputs.end(), files.begin(), files.end());
        if (state.settings->html) outputs.push_back((folder / (message.name + "_solution.html")).string());
    }
    if (state.settings->html) outputs.push_back((folder / "traffic_solution.html").string());
    const std::vector<std::string> checkpoints = {checkpoint_path(state.folder, DAY_CHECKPOINT_FILE),
                                                  checkpoint_path(state.folder, CHECKPOINT_FILE)};
    std::optional<Overwrite> overwrite = first_overwrite(outputs, inputs);
    if (!overwrite) overwrite = first_overwrite(checkpoints, inputs);
    // A checkpoint already there is rewritten, or read when the day goes on from it: no other
    // file the day writes may be that one.
    if (!overwrite) overwrite = first_overwrite(outputs, {checkpoints[0], checkpoints[1]});
    if (overwrite) {
        say_error(reporter, "Output file %s would overwrite input file %s\n", overwrite->output.c_str(),
            overwrite->input.c_str());
        return true;
    }
    return false;
}

}  // namespace purple
