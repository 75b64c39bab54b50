// The option scan, the report name and the value checks on arbitrary argument vectors.
// The input is split at zero bytes into the arguments that follow the program name.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz_arguments.h"
#include "fuzz_check.h"

using namespace purple;

namespace {

// Runs one fuzz input through the option scan, then through the checks on what the scan filled in,
// and aborts at the first property that fails. The input becomes an argument vector, parse_options
// turns that into a RunOptions, and the report name, motion and sixes checks take that object in
// turn. A refused scan ends the input early, once a value too long to store has been found to
// explain it.
constexpr std::size_t MAX_ARGUMENTS = 64;

bool terminated(const char (&field)[MAX_OPTION_TEXT]) {
    return std::memchr(field, '\0', MAX_OPTION_TEXT) != nullptr;
}

bool all_fields_terminated(const RunOptions& options) {
    return terminated(options.cipher_path) && terminated(options.report_path) && terminated(options.source_path) &&
           terminated(options.motion_text) && terminated(options.sixes_text);
}

// derive_report_name writes into options, so before keeps the state to compare with. A report name
// already set must come back unchanged.
void check_report_name(const RunOptions& before, RunOptions& options) {
    const bool fits = derive_report_name(options);
    FUZZ_REQUIRE(terminated(options.report_path));
    if (before.report_path[0] != '\0') {
        FUZZ_REQUIRE(fits);
        FUZZ_REQUIRE(std::strcmp(options.report_path, before.report_path) == 0);
        return;
    }
    const char* suffix = options.sixes_attack ? "_6.txt" : "_20.txt";
    // The stem ends at the first dot, or is the whole path if there is none. With sixes_attack
    // set, msg.txt has stem 3 and gives msg_6.txt, 3 + 6 = 9 characters.
    const std::size_t stem = std::strcspn(before.cipher_path, ".");
    const std::size_t length = stem + std::strlen(suffix);
    // Strictly less, because the terminating zero takes one of the bytes.
    FUZZ_REQUIRE(fits == (length < MAX_OPTION_TEXT));
    if (!fits) return;
    FUZZ_REQUIRE(std::strlen(options.report_path) == length);
    FUZZ_REQUIRE(std::memcmp(options.report_path, before.cipher_path, stem) == 0);
    FUZZ_REQUIRE(std::strcmp(options.report_path + stem, suffix) == 0);
}

void check_motion(const char* motion_text) {
    Motion motion;
    if (!validate_motion(motion_text, motion)) return;
    const int indexes[] = {motion.fast, motion.medium, motion.slow};
    for (int k = 0; k < 3; ++k) {
        FUZZ_REQUIRE(indexes[k] >= 0 && indexes[k] <= 2);
        // Digits 1-3 are held as indexes 0-2: 312 gives fast 2, medium 0, slow 1.
        FUZZ_REQUIRE(motion_text[k] == '1' + indexes[k]);
    }
    FUZZ_REQUIRE(indexes[0] != indexes[1] && indexes[0] != indexes[2] && indexes[1] != indexes[2]);
}

void check_sixes(const char (&sixes_text)[MAX_OPTION_TEXT]) {
    char letters[MAX_OPTION_TEXT];
    std::memcpy(letters, sixes_text, sizeof letters);
    const bool valid = validate_sixes_letters(letters);
    // Only the first six characters may change, and only by uppercasing.
    const std::size_t length = std::strlen(sixes_text);
    // Covers the whole array, so a write past the terminator shows too. It runs before the verdict
    // is looked at: even a refused ab1 must become AB1.
    for (std::size_t k = 0; k < sizeof letters; ++k) {
        const char original = sixes_text[k];
        if (k < 6 && k < length && original >= 'a' && original <= 'z')
            FUZZ_REQUIRE(letters[k] == original - 'a' + 'A');
        else
            FUZZ_REQUIRE(letters[k] == original);
    }
    if (!valid) return;
    FUZZ_REQUIRE(length >= 6);
    for (int a = 0; a < 6; ++a) {
        FUZZ_REQUIRE(letters[a] >= 'A' && letters[a] <= 'Z');
        for (int b = a + 1; b < 6; ++b) FUZZ_REQUIRE(letters[a] != letters[b]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzArguments arguments = split_arguments("purple-climb", data, size, MAX_ARGUMENTS);
    const std::vector<std::string>& pieces = arguments.pieces;
    const int argc = arguments.argc;

    for (const std::string& piece : pieces) {
        // A marker value: a refused text must leave the output untouched.
        std::int32_t value = 12345;
        if (!read_decimal(piece.c_str(), value)) FUZZ_REQUIRE(value == 12345);
    }

    RunOptions options;
    const bool fits = parse_options(argc, arguments.argv.data(), options);
    FUZZ_REQUIRE(all_fields_terminated(options));
    if (!fits) {
        bool some_value_too_long = false;
        // An option's value can stand no earlier than index 2, after the option's name.
        for (int k = 2; k < argc; ++k) some_value_too_long |= pieces[k].size() >= MAX_OPTION_TEXT;
        FUZZ_REQUIRE(some_value_too_long);
        return 0;
    }
    const RunOptions before = options;
    check_report_name(before, options);
    check_motion(options.motion_text);
    check_sixes(options.sixes_text);
    return 0;
}
