#include "app/solve_command.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "solve/resume/day_checkpoint.h"
#include "solve/plan/traffic.h"
#include "solve/day/traffic_solve.h"
#include "solve/outcome/output_files.h"
#include "solve/outcome/output_names.h"

namespace purple {

namespace {

constexpr const char* STANDARD_INPUT_FILE = "stdin.txt";

// The settings a checkpoint keeps (when it was `loaded`; else `error` says why not), with this
// command's threads, time limit and dealer, in the folder the run began in. The output folder
// is the folder that holds the checkpoint now (`kept_folder` the one it names): a folder moved
// since takes its solve with it (and a message read from standard input kept there). False
// after a console line when a step fails.
bool take_up(bool loaded, const std::string& error, const std::string& directory, const SolveSettings& kept,
             const std::string& kept_folder, const SolveSettings& given, SolveSettings& settings,
             const Reporter& reporter) {
    namespace fs = std::filesystem;
    if (!loaded) {
        say_error(reporter, "--resume: %s\n", error.c_str());
        return false;
    }
    std::error_code failure;
    const fs::path holder = fs::absolute(given.resume_folder.empty() ? "." : given.resume_folder, failure);
    if (!failure) fs::current_path(directory, failure);
    if (failure) {
        say_error(reporter, "--resume: cannot enter %s, the folder the solve ran in\n", directory.c_str());
        return false;
    }
    settings = kept;
    const std::string named = kept_folder.empty() ? "." : kept_folder;
    if (!fs::equivalent(named, holder, failure)) {
        const fs::path here = fs::proximate(holder, failure);
        settings.output_folder = failure ? holder.string() : here.string();
        if (settings.cipher_path == (fs::path(kept_folder) / STANDARD_INPUT_FILE).string())
            settings.cipher_path = (fs::path(settings.output_folder) / STANDARD_INPUT_FILE).string();
        say(reporter, "--resume: the checkpoint's folder %s is now %s: the solve goes on there\n", named.c_str(),
            settings.output_folder.c_str());
    }
    settings.threads = given.threads;
    settings.time_limit_seconds = given.time_limit_seconds;
    settings.dealer = given.dealer;
    return true;
}

// The day of one message, -i with its --crib. False with the reason in `error` for a bad crib.
bool crib_day(const SolveSettings& settings, TrafficDay& day, std::string& error) {
    TrafficMessage message;
    message.cipher_path = message.file_path = settings.cipher_path;
    message.line = 1;
    Crib crib;
    if (!parse_crib(settings.crib, crib, error)) return false;
    message.cribs.push_back(crib);
    day.messages.push_back(message);
    return true;
}

// The name a day's lines begin with: its traffic file's, or --crib for one message.
std::string day_name(const SolveSettings& settings) {
    return settings.traffic_path.empty() ? std::string("--crib")
                                         : std::filesystem::path(settings.traffic_path).filename().string();
}

// The day a day's checkpoint was written by, as resume_solve takes up a single solve.
int resume_day(const SolveSettings& given, const SolveStop& halt, const Reporter& reporter) {
    DayCheckpoint checkpoint;
    std::string error;
    SolveSettings settings;
    const bool loaded = load_day_checkpoint(given.resume_folder, checkpoint, error);
    if (!take_up(loaded, error, checkpoint.directory, checkpoint.solve, checkpoint.solve.output_folder, given, settings,
                 reporter))
        return 1;
    TrafficDay day;
    std::uint64_t fingerprint = 0;
    const bool read = settings.traffic_path.empty() ? crib_day(settings, day, error)
                                                    : read_traffic_file(settings.traffic_path, day, error);
    if (!read || !day_fingerprint(settings, day, fingerprint) || fingerprint != checkpoint.fingerprint ||
        day.messages.size() != checkpoint.messages.size()) {
        if (settings.traffic_path.empty())
            say_error(reporter,
                      "--resume: the checkpoint in %s belongs to other inputs: %s or %s is not what the solve began "
                      "with\n",
                      given.resume_folder.c_str(), settings.cipher_path.c_str(), settings.source_path.c_str());
        else
            say_error(reporter,
                      "--resume: the checkpoint in %s belongs to other inputs: %s, its messages or %s are not what "
                      "the day began with\n",
                      given.resume_folder.c_str(), settings.traffic_path.c_str(), settings.source_path.c_str());
        return 1;
    }
    return run_traffic_solve(settings, day, day_name(settings), halt, reporter, &checkpoint);
}

// The solve a checkpoint was written by, taken up in the folder it ran in, with this command's
// threads and time limit; refused when its inputs have changed since. A day's checkpoint comes
// first: a day stopped in its first message's solve leaves that solve's checkpoint beside it.
int resume_solve(const SolveSettings& given, const SolveStop& halt, const Reporter& reporter) {
    if (has_day_checkpoint(given.resume_folder)) return resume_day(given, halt, reporter);
    Checkpoint checkpoint;
    std::string error;
    SolveSettings settings;
    const bool loaded = load_checkpoint(given.resume_folder, checkpoint, error);
    const SolveSettings& kept = checkpoint.solve;
    const std::string kept_folder = kept.output_folder.empty() ? default_output_folder(kept.cipher_path) : kept.output_folder;
    if (!take_up(loaded, error, checkpoint.directory, kept, kept_folder, given, settings, reporter)) return 1;
    std::uint64_t fingerprint = 0;
    if (!solve_fingerprint(settings, fingerprint) || fingerprint != checkpoint.fingerprint) {
        say_error(reporter,
                  "--resume: the checkpoint in %s belongs to other inputs: %s or %s is not what the solve began with\n",
                  given.resume_folder.c_str(), settings.cipher_path.c_str(), settings.source_path.c_str());
        return 1;
    }
    return run_solve(settings, halt, reporter, nullptr, &checkpoint);
}

// The most standard input may hold for -i -, and the file it is kept in.
constexpr std::size_t MAX_STANDARD_INPUT_BYTES = 64 << 20;

// For -i -: standard input, read to its end, kept as STANDARD_INPUT_FILE in the output folder
// (the working folder without -o), which the solve then reads as its cipher file and a
// checkpoint names, so that --resume finds it again. A file of that name holding another
// message is left as it is, and the run refused. False with the reason in `error`.
bool take_standard_input(SolveSettings& settings, const Reporter& reporter, std::string& error) {
    std::string bytes;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
        bytes.append(buffer, got);
        if (bytes.size() > MAX_STANDARD_INPUT_BYTES) {
            error = "-i -: standard input holds more than " + std::to_string(MAX_STANDARD_INPUT_BYTES >> 20) +
                    " MB; give the message as a file";
            return false;
        }
    }
    if (std::ferror(stdin)) {
        error = "-i -: cannot read standard input";
        return false;
    }
    if (!make_output_folder(settings.output_folder, reporter)) {
        error.clear();  // make_output_folder has said why
        return false;
    }
    const std::string path = (std::filesystem::path(settings.output_folder) / STANDARD_INPUT_FILE).string();
    std::string kept;
    if (std::filesystem::exists(path) &&
        (read_file_at_most(path, MAX_STANDARD_INPUT_BYTES, kept) != FileRead::ok || kept != bytes)) {
        error = "-i -: " + path + " exists and holds another message; give -o another folder";
        return false;
    }
    if (!std::filesystem::exists(path) && !replace_file_whole(path, bytes)) {
        error = "-i -: cannot write " + path;
        return false;
    }
    settings.cipher_path = path;
    return true;
}

int matching_solve(const SolveSettings& given, const SolveStop& halt, const Reporter& reporter) {
    if (!given.resume_folder.empty()) return resume_solve(given, halt, reporter);
    SolveSettings settings = given;
    if (settings.cipher_path == "-") {
        std::string error;
        if (!take_standard_input(settings, reporter, error)) {
            if (!error.empty()) say_error(reporter, "%s\n", error.c_str());
            return 1;
        }
    }
    TrafficDay day;
    std::string error;
    if (!settings.traffic_path.empty()) {
        if (!read_traffic_file(settings.traffic_path, day, error)) {
            say_error(reporter, "%s\n", error.c_str());
            return 1;
        }
        SolveSettings day_settings = settings;
        if (day_settings.output_folder.empty())
            day_settings.output_folder = default_output_folder(settings.traffic_path);
        return run_traffic_solve(day_settings, day, day_name(settings), halt, reporter);
    }
    if (settings.crib.empty()) return run_solve(settings, halt, reporter);
    if (!crib_day(settings, day, error)) {
        say_error(reporter, "--crib: %s\n", error.c_str());
        return 1;
    }
    SolveSettings one = settings;
    if (one.output_folder.empty()) one.output_folder = default_output_folder(settings.cipher_path);
    return run_traffic_solve(one, day, day_name(one), halt, reporter);
}

// The folder the run writes to: the one resumed, the one given, or the default one next to its
// cipher or traffic file.
std::string run_folder(const SolveSettings& settings) {
    if (!settings.resume_folder.empty()) return settings.resume_folder;
    if (!settings.output_folder.empty() || settings.cipher_path == "-") return settings.output_folder;
    return default_output_folder(settings.traffic_path.empty() ? settings.cipher_path : settings.traffic_path);
}

// The solve, with its folder locked for it: a second run into the same folder would mix its
// reports and checkpoint with this one's, and is refused.
int run_matching_solve(const SolveSettings& given, const SolveStop& halt, const Reporter& reporter) {
    const std::string folder = run_folder(given);
    FolderLock lock;
    if (lock_output_folder(folder, lock) == FolderLocking::in_use) {
        say_error(reporter, "%s is in use by another run\n", folder.empty() ? "." : folder.c_str());
        return 1;
    }
    const int status = matching_solve(given, halt, reporter);
    unlock_output_folder(lock);
    return status;
}

}  // namespace

int run_solve_command(const SolveSettings& settings, const std::atomic<bool>& interrupted, const Reporter& reporter) {
    SolveStop halt;
    using Clock = std::chrono::steady_clock;
    if (settings.time_limit_seconds > 0) halt.deadline = Clock::now() + std::chrono::seconds(settings.time_limit_seconds);
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // Passes Ctrl-C on to the solve, and stops it when its time is up, until the solve returns.
    std::thread watch([&] {
        std::unique_lock<std::mutex> lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
            if (!halt.stop.load() && Clock::now() >= halt.deadline)
                halt.out_of_time.store(true);
            if (interrupted.load() || halt.out_of_time.load()) halt.stop.store(true);
        }
    });
    const int status = run_matching_solve(settings, halt, reporter);
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_all();
    watch.join();
    return status;
}

}  // namespace purple
