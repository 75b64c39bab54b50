// purple-solve's option table on arbitrary argument vectors. The input is split at zero bytes
// into the arguments that follow the program name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/solve_options.h"
#include "fuzz_arguments.h"
#include "fuzz_check.h"

using namespace purple;

namespace {

// Parses an argument vector made from the input and checks the result against a second description
// of the options kept in the tables here. A refusal must match a known message about arguments
// that are present. Accepted settings must trace back to the arguments and stay in range, and are
// then written out as a new argument vector that must parse to equal settings. Resuming follows
// its own path through both the check and the writing, since the other inputs then come from the
// checkpoint. The tables drive the refusal check, the settings check and the writing alike, so a
// changed range or default has to be changed there too.
constexpr std::size_t MAX_ARGUMENTS = 32;

// The number options as --help gives them.
struct NumberRule {
    const char* name;
    int SolveSettings::*field;
    // Both ends of the range are allowed values.
    int low;
    int high;
    // The value when the option is not given. It may lie outside the range, as the 0 of --threads
    // does, and then it can only mean that the option was absent.
    int fallback;
};

constexpr NumberRule NUMBERS[] = {{"--threads", &SolveSettings::threads, 1, 64, 0},
                                  {"--switch1-from", &SolveSettings::switch1_from, 1, 25, 1},
                                  {"--candidates", &SolveSettings::candidates, 1, 10, 3},
                                  {"--probes", &SolveSettings::sixes_probes, 0, 7, 7}};
constexpr const char* TEXTS[] = {"-i", "-d", "-o", "--traffic", "--crib", "--resume"};

// 1000 hours of 3600 seconds, 3,600,000 in all, which is the limit the refusal message states.
constexpr int MAX_TIME_LIMIT = 1000 * 3600;  // seconds

// Help and version are left out on purpose of this list: it holds the options that set something.
// A new option has to be added here or in the tables, or a correct refusal that names it would
// fail the check.
bool is_option(const std::string& name) {
    if (name == "--json" || name == "--html" || name == "--exhaustive" || name == "--time-limit" || name == "-q" || name == "-v") return true;
    for (const char* text : TEXTS)
        if (name == text) return true;
    for (const NumberRule& rule : NUMBERS)
        if (name == rule.name) return true;
    return false;
}

// Each refusal is one of these, about an argument that is there.
bool known_refusal(const FuzzArguments& arguments, const std::string& error) {
    if (error == "no cipher file: give -i CIPHER" || error == "no statistics source: give -d SOURCE") return true;
    // Needs both options among the arguments, since the message claims that they were given
    // together.
    if (error == "give -i CIPHER or --traffic DAY, not both")
        return has_argument(arguments, "-i") && has_argument(arguments, "--traffic");
    if (error == "--crib is for -i CIPHER; with --traffic, cribs go in the traffic file")
        return has_argument(arguments, "--crib") && has_argument(arguments, "--traffic");
    const std::string resume_refusal =
        "--resume takes the inputs and options from the checkpoint; only --threads, --time-limit, -q and -v go with it, "
        "not ";
    if (error.rfind(resume_refusal, 0) == 0) {
        // What follows the fixed text is the option objected to. It must be a known option,
        // present in the arguments, and not one of those allowed beside --resume: a rest of --json
        // can pass, a rest of -q cannot.
        const std::string other = error.substr(resume_refusal.size());
        return has_argument(arguments, "--resume") && is_option(other) && other != "--resume" &&
               other != "--threads" && other != "--time-limit" && other != "-q" && other != "-v" &&
               has_argument(arguments, other.c_str());
    }
    for (std::size_t k = 1; k < arguments.pieces.size(); ++k) {
        const std::string& name = arguments.pieces[k];
        // The name must really be unknown. If this message named a known option, the answer would
        // be false straight away.
        if (error == "unknown option " + name) return !is_option(name);
        if (!is_option(name)) continue;
        if (error == name + " needs a value" || error == name + " is given twice") return true;
        // The last argument has no value after it, so the index is checked before the next piece
        // is read.
        if (name == "--time-limit" && k + 1 < arguments.pieces.size() &&
            error == "--time-limit takes a duration such as 90s, 15m or 1h30m (at most 1000 hours), not " +
                         arguments.pieces[k + 1])
            return true;
        for (const NumberRule& rule : NUMBERS) {
            // Rebuilds the whole message from the table, so a wrong bound in it counts as a
            // failure. For --candidates 11 it reads: --candidates takes a whole number from 1 to
            // 10, not 11.
            const std::string range = name + " takes a whole number from " + std::to_string(rule.low) + " to " +
                                      std::to_string(rule.high) + ", not ";
            if (name == rule.name && k + 1 < arguments.pieces.size() && error == range + arguments.pieces[k + 1])
                return true;
        }
    }
    return false;
}

// The options that give `settings`, written plainly.
FuzzArguments arguments_for(const SolveSettings& settings) {
    // With a resume folder, only the options that may go with --resume are written; adding others
    // would get the command line refused.
    if (!settings.resume_folder.empty()) {
        std::vector<std::string> pieces{"purple-solve", "--resume", settings.resume_folder};
        // 0 stands for not given and lies below the range of 1 to 64, so it cannot be written as a
        // value.
        if (settings.threads != 0) pieces.insert(pieces.end(), {"--threads", std::to_string(settings.threads)});
        // The limit is written as bare seconds: 1h30m is held as 3600 + 1800 = 5400 and goes out
        // as 5400. The second parse must therefore accept a number without a unit.
        if (settings.time_limit_seconds > 0)
            pieces.insert(pieces.end(), {"--time-limit", std::to_string(settings.time_limit_seconds)});
        if (settings.quiet) pieces.push_back("-q");
        if (settings.verbose) pieces.push_back("-v");
        return arguments_of(std::move(pieces));
    }
    std::vector<std::string> pieces{"purple-solve", "-d", settings.source_path};
    // Relies on check_settings having run first, which makes sure that exactly one of the two
    // paths is filled.
    if (settings.traffic_path.empty())
        pieces.insert(pieces.end(), {"-i", settings.cipher_path});
    else
        pieces.insert(pieces.end(), {"--traffic", settings.traffic_path});
    if (!settings.crib.empty()) pieces.insert(pieces.end(), {"--crib", settings.crib});
    if (settings.json) pieces.push_back("--json");
    if (settings.html) pieces.push_back("--html");
    if (settings.exhaustive) pieces.push_back("--exhaustive");
    if (settings.quiet) pieces.push_back("-q");
    if (settings.verbose) pieces.push_back("-v");
    if (settings.time_limit_seconds > 0) pieces.insert(pieces.end(), {"--time-limit", std::to_string(settings.time_limit_seconds)});
    if (!settings.output_folder.empty()) pieces.insert(pieces.end(), {"-o", settings.output_folder});
    // A value equal to its default is left out, so the second parse must arrive at the same
    // default by itself. Candidates 3 writes nothing, while candidates 5 writes --candidates 5.
    for (const NumberRule& rule : NUMBERS)
        if (settings.*rule.field != rule.fallback) pieces.insert(pieces.end(), {rule.name, std::to_string(settings.*rule.field)});
    return arguments_of(std::move(pieces));
}

// A new field in SolveSettings has to be added here too, or the second parse could lose it
// unnoticed.
bool same_settings(const SolveSettings& a, const SolveSettings& b) {
    return a.cipher_path == b.cipher_path && a.source_path == b.source_path && a.output_folder == b.output_folder &&
           a.threads == b.threads && a.switch1_from == b.switch1_from && a.candidates == b.candidates &&
           a.sixes_probes == b.sixes_probes &&
           a.progress_seconds == b.progress_seconds && a.traffic_path == b.traffic_path && a.crib == b.crib &&
           a.json == b.json && a.html == b.html && a.exhaustive == b.exhaustive && a.time_limit_seconds == b.time_limit_seconds &&
           a.resume_folder == b.resume_folder && a.quiet == b.quiet && a.verbose == b.verbose;
}

void check_settings(const FuzzArguments& arguments, const SolveSettings& settings) {
    if (!settings.resume_folder.empty()) {
        // Everything else comes from the checkpoint.
        FUZZ_REQUIRE(given_as(arguments, "--resume", settings.resume_folder));
        FUZZ_REQUIRE(settings.cipher_path.empty() && settings.source_path.empty() && settings.traffic_path.empty() &&
                     settings.crib.empty() && settings.output_folder.empty() && !settings.json && !settings.html &&
                     !settings.exhaustive);
        return;
    }
    // Exactly one of -i and --traffic; --crib only with -i.
    FUZZ_REQUIRE(settings.traffic_path.empty() != settings.cipher_path.empty());
    FUZZ_REQUIRE(settings.traffic_path.empty() ? given_as(arguments, "-i", settings.cipher_path)
                                               : given_as(arguments, "--traffic", settings.traffic_path));
    FUZZ_REQUIRE(settings.crib.empty() || (settings.traffic_path.empty() && given_as(arguments, "--crib", settings.crib)));
    // has_argument looks at option values as well as names, so these checks show that a flag's
    // text was present, not that it stood as an option.
    FUZZ_REQUIRE(!settings.json || has_argument(arguments, "--json"));
    FUZZ_REQUIRE(!settings.html || has_argument(arguments, "--html"));
    FUZZ_REQUIRE(!settings.exhaustive || has_argument(arguments, "--exhaustive"));
    FUZZ_REQUIRE(!settings.quiet || has_argument(arguments, "-q"));
    FUZZ_REQUIRE(!settings.verbose || has_argument(arguments, "-v"));
    // 0 means no limit and needs no argument; any other value must come from --time-limit.
    FUZZ_REQUIRE(settings.time_limit_seconds == 0 ||
                 (settings.time_limit_seconds <= MAX_TIME_LIMIT && has_argument(arguments, "--time-limit")));
    FUZZ_REQUIRE(given_as(arguments, "-d", settings.source_path));
    FUZZ_REQUIRE(settings.output_folder.empty() || given_as(arguments, "-o", settings.output_folder));
    for (const NumberRule& rule : NUMBERS) {
        const int value = settings.*rule.field;
        // A default passes without proof that the option was given, since giving it explicitly
        // looks the same. Probes of 0 is in range but is not the default of 7, so it needs
        // --probes among the arguments.
        FUZZ_REQUIRE(value == rule.fallback || (value >= rule.low && value <= rule.high && has_argument(arguments, rule.name)));
    }
    // No option in the tables sets this field, so it must still equal the value in a freshly made
    // SolveSettings.
    FUZZ_REQUIRE(settings.progress_seconds == SolveSettings{}.progress_seconds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzArguments arguments = split_arguments("purple-solve", data, size, MAX_ARGUMENTS);
    SolveOptions options;
    std::string error;
    if (!parse_solve_options(arguments.argc, arguments.argv.data(), options, error)) {
        FUZZ_REQUIRE(known_refusal(arguments, error));
        return 0;
    }
    FUZZ_REQUIRE(error.empty());
    // Returns before check_settings, which would demand a source and a cipher or traffic file.
    if (options.help) {
        FUZZ_REQUIRE(has_argument(arguments, "-h") || has_argument(arguments, "--help"));
        return 0;
    }
    if (options.version) {
        FUZZ_REQUIRE(has_argument(arguments, "--version"));
        return 0;
    }
    check_settings(arguments, options.settings);

    // Written plainly, the options read the same.
    const FuzzArguments plain = arguments_for(options.settings);
    SolveOptions again;
    FUZZ_REQUIRE(parse_solve_options(plain.argc, plain.argv.data(), again, error));
    // The written arguments contain no help request, so help must be off before the settings are
    // compared.
    FUZZ_REQUIRE(!again.help && same_settings(again.settings, options.settings));
    return 0;
}
