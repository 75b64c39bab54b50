// purple-machine's option table on arbitrary argument vectors, and the key it builds from
// them. The input is split at zero bytes into the arguments that follow the program name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/machine_options.h"
#include "fuzz_arguments.h"
#include "fuzz_check.h"
#include "fuzz_key.h"

using namespace purple;

namespace {

// Parses an argument vector made from the input and checks whichever outcome results. A refusal
// must carry a message that the arguments explain; help and version requests must have been asked
// for; anything else must trace back to the arguments. The accepted options are then used to build
// a key, which is compared with what parse_key makes of the same parts. Last, they are written out
// as a fresh argument vector and parsed again, which must give equal options.
constexpr std::size_t MAX_ARGUMENTS = 32;

// Ties an option name to the member that holds its value, so that the loops below can treat the
// key parts alike through options.*rule.field.
struct TextRule {
    const char* name;
    std::string MachineOptions::*field;
};

constexpr TextRule KEY_PARTS[] = {{"--sixes", &MachineOptions::sixes},
                                  {"--twenties", &MachineOptions::twenties},
                                  {"--positions", &MachineOptions::positions},
                                  {"--motion", &MachineOptions::motion}};

bool takes_value(const std::string& name) {
    for (const TextRule& rule : KEY_PARTS)
        if (name == rule.name) return true;
    return name == "--key-from";
}

// Each refusal is one of these, about arguments that are there.
bool known_refusal(const FuzzArguments& arguments, const std::string& error) {
    if (error == "use encipher or decipher (see --help)") return true;
    const std::vector<std::string>& pieces = arguments.pieces;
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        const std::string& argument = pieces[k];
        // A match settles the answer at once. A lone hyphen is not an option, so it must not be
        // reported as an unknown one.
        if (error == "unknown option '" + argument + "' (see --help)") return argument.size() > 1 && argument[0] == '-';
        if (error == "unknown command '" + argument + "': use encipher or decipher (see --help)") return true;
        if (takes_value(argument) && (error == argument + " needs a value" || error == argument + " is given twice"))
            return true;
        // The message names the two files in the order given, so the first is looked for only
        // among the arguments before this one.
        for (std::size_t j = 1; j < k; ++j)
            if (error == "more than one input file: '" + pieces[j] + "' and '" + argument + "'") return true;
    }
    return false;
}

// Builds the plainest command line for the options. An empty text counts as not given and is left
// out, but the input file goes by input_given, because an empty path is still a file that was
// named.
FuzzArguments arguments_for(const MachineOptions& options) {
    std::vector<std::string> pieces{"purple-machine", options.direction};
    for (const TextRule& rule : KEY_PARTS)
        if (!(options.*rule.field).empty()) pieces.insert(pieces.end(), {rule.name, options.*rule.field});
    if (!options.report_path.empty()) pieces.insert(pieces.end(), {"--key-from", options.report_path});
    if (options.one_line) pieces.push_back("--plain");
    if (options.input_given) pieces.push_back(options.input_path);
    return arguments_of(std::move(pieces));
}

bool same_options(const MachineOptions& a, const MachineOptions& b) {
    return a.help == b.help && a.decipher == b.decipher && a.direction == b.direction && a.sixes == b.sixes &&
           a.twenties == b.twenties && a.positions == b.positions && a.motion == b.motion &&
           a.report_path == b.report_path && a.one_line == b.one_line && a.input_path == b.input_path &&
           a.input_given == b.input_given;
}

// Checks that nothing in the options was made up: a text must stand directly after its option name
// in the arguments, and a flag must appear among them.
void check_options(const FuzzArguments& arguments, const MachineOptions& options) {
    FUZZ_REQUIRE(options.direction == "encipher" || options.direction == "decipher");
    FUZZ_REQUIRE(options.decipher == (options.direction == "decipher"));
    for (const TextRule& rule : KEY_PARTS)
        FUZZ_REQUIRE((options.*rule.field).empty() || given_as(arguments, rule.name, options.*rule.field));
    FUZZ_REQUIRE(options.report_path.empty() || given_as(arguments, "--key-from", options.report_path));
    FUZZ_REQUIRE(!options.one_line || has_argument(arguments, "--plain"));
    // An empty argument is an input file too (one that cannot be read).
    if (!options.input_given) FUZZ_REQUIRE(options.input_path.empty());
    // A path of one character may be a hyphen; a longer one that starts with a hyphen would have
    // been an option.
    if (options.input_given) FUZZ_REQUIRE(options.input_path.size() <= 1 || options.input_path[0] != '-');
}

// The key: from the four parts exactly when all are given and no report is.
void check_key_choice(const MachineOptions& options) {
    // Counts the key parts that are not empty, which decides the expected outcome. With only
    // --sixes and --motion the count is 2, so a missing part must be reported; one part together
    // with a report must be refused as a combination.
    int parts_given = 0;
    for (const TextRule& rule : KEY_PARTS) parts_given += !(options.*rule.field).empty();
    if (!options.report_path.empty() && parts_given == 0) return;  // reads the named file
    MachineKey key;
    std::string error;
    const bool built = build_machine_key(options, key, error);
    if (!options.report_path.empty()) {
        FUZZ_REQUIRE(!built && error.rfind("--key-from cannot be combined with --", 0) == 0);
        return;
    }
    if (parts_given < 4) {
        FUZZ_REQUIRE(!built && error.rfind("missing --", 0) == 0);
        return;
    }
    MachineKey parsed;
    std::string parse_error;
    // Both ways must agree on whether the key is good, and then on the key itself or on the error
    // text.
    FUZZ_REQUIRE(built == parse_key(KeyText{options.sixes, options.twenties, options.positions, options.motion}, parsed,
                                    parse_error));
    if (built) FUZZ_REQUIRE(same_key(key, parsed));
    else FUZZ_REQUIRE(error == parse_error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzArguments arguments = split_arguments("purple-machine", data, size, MAX_ARGUMENTS);
    MachineOptions options;
    std::string error;
    if (!parse_machine_options(arguments.argc, arguments.argv.data(), options, error)) {
        FUZZ_REQUIRE(known_refusal(arguments, error));
        return 0;
    }
    FUZZ_REQUIRE(error.empty());
    // Help and version end here, before the checks that demand a direction.
    if (options.help) {
        FUZZ_REQUIRE(has_argument(arguments, "-h") || has_argument(arguments, "--help"));
        return 0;
    }
    if (options.version) {
        FUZZ_REQUIRE(has_argument(arguments, "--version"));
        return 0;
    }
    check_options(arguments, options);
    check_key_choice(options);

    // Written plainly, the options read the same.
    const FuzzArguments plain = arguments_for(options);
    // A fresh object, so nothing carries over from the first parse and the written arguments alone
    // must reproduce the options.
    MachineOptions again;
    FUZZ_REQUIRE(parse_machine_options(plain.argc, plain.argv.data(), again, error));
    FUZZ_REQUIRE(same_options(again, options));
    return 0;
}
