/*
 * Chooses how a solve runs. A traffic file becomes a day of messages for the traffic solver, a
 * crib with a single cipher file becomes a day of one message, and anything else goes to
 * run_solve. Traffic or a crib that cannot be read ends with status 1 before any search.
 */
#include "solve/solve_command.h"

#include <filesystem>

#include "solve/traffic.h"
#include "solve/traffic_solve.h"

namespace purple {

int run_solve_command(const SolveSettings& settings, const std::atomic<bool>& stop, const Reporter& reporter) {
    TrafficDay day;
    std::string error;
    if (!settings.traffic_path.empty()) {
        if (!read_traffic_file(settings.traffic_path, day, error)) {
            say(reporter, "%s\n", error.c_str());
            return 1;
        }
        SolveSettings day_settings = settings;
        // The caller's settings are const, so the default goes into a copy: results for
        // day/traffic.txt land in day.
        if (day_settings.output_folder.empty())
            day_settings.output_folder = std::filesystem::path(settings.traffic_path).parent_path().string();
        return run_traffic_solve(day_settings, day,
                                 std::filesystem::path(settings.traffic_path).filename().string(), stop, reporter);
    }
    // Reached only without a traffic file, which takes precedence over a crib.
    if (settings.crib.empty()) return run_solve(settings, stop, reporter);
    TrafficMessage message;
    message.cipher_path = message.file_path = settings.cipher_path;
    message.line = 1;
    Crib crib;
    if (!parse_crib(settings.crib, crib, error)) {
        say(reporter, "--crib: %s\n", error.c_str());
        return 1;
    }
    message.cribs.push_back(crib);
    day.messages.push_back(message);
    SolveSettings one = settings;
    if (one.output_folder.empty()) one.output_folder = std::filesystem::path(settings.cipher_path).parent_path().string();
    return run_traffic_solve(one, day, "--crib", stop, reporter);
}

}  // namespace purple
