/*
 * Turns the arguments of purple-climb into one hill climbing run and returns its exit status.
 * run_command_line first answers help and version, then has one RunOptions record filled from the
 * arguments, which the later steps correct, check and read. The order matters: the report name
 * needs the attack already chosen, and the comparison of output with input files needs the report
 * name. Positions out of range are pulled in without a message, while bad motion or sixes text
 * ends the program with one. The attack starts last, once the checks have passed.
 */
#include "app/command_line.h"

#include <sys/stat.h>

#include <cstring>

#include "attacks/sixes_attack.h"
#include "app/version.h"
#include "attacks/twenties_attack.h"
#include "stats/ngram.h"

namespace purple {

namespace {

// The place of a name here is its case number in parse_options, whose search loop also has the
// count 7 written in, so a new option changes the list, the loop and the switch together.
constexpr const char* OPTION_NAMES[] = {"-i", "-o", "-s", "-t", "-d", "-m", "-v"};

// Copies the value with its terminating zero, so at most 255 characters fit a 256-byte field; a
// longer value leaves the field untouched.
bool copy_option_text(char* field, const char* value) {
    const std::size_t length = std::strlen(value);
    if (length >= MAX_OPTION_TEXT) return false;
    std::memcpy(field, value, length + 1);
    return true;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Out-of-range positions are moved to the nearest end instead of refused: 0 or -3 becomes 1.
std::int32_t clamp_position(std::int32_t position) {
    if (position < 1) return 1;
    if (position > SWITCH_POSITIONS) return SWITCH_POSITIONS;
    return position;
}

// True when both paths name one existing file, so writing the first would destroy the second.
bool same_existing_file(const char* output_path, const char* input_path) {
    struct stat output_info, input_info;
    // A failed stat, as for an output that does not exist yet, counts as no clash.
    if (stat(output_path, &output_info) != 0 || stat(input_path, &input_info) != 0) return false;
    // Device and inode number together identify a file, so another spelling of the path, or a link
    // to the file, is still recognised.
    return output_info.st_dev == input_info.st_dev && output_info.st_ino == input_info.st_ino;
}

// Refuses a run whose report or statistics file would overwrite the cipher file or the source.
bool outputs_spare_inputs(const RunOptions& options, std::FILE* console) {
    // The statistics file is checked along with the report; its name depends on the attack,
    // bigrams for the sixes and trigrams for the twenties.
    const char* outputs[] = {options.report_path,
                             statistics_file_name(options.sixes_attack ? NgramForm::bigram : NgramForm::trigram)};
    const char* inputs[] = {options.cipher_path, options.source_path};
    for (const char* output : outputs) {
        for (const char* input : inputs) {
            if (same_existing_file(output, input)) {
                std::fprintf(console, "Output file %s would overwrite input file %s\n", output, input);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool read_decimal(const char* text, std::int32_t& value) {
    while (is_blank(*text)) ++text;
    bool negative = false;
    // Tests the sign and steps over it at once; a second sign then fails the digit test below.
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Leaves value untouched, which parse_options relies on to keep its defaults.
    if (*text < '0' || *text > '9') return false;
    std::int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // The cap below keeps this step within 64 bits however many digits follow: at most
        // 4294967296 * 10 + 9.
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > INT64_C(1) << 32) magnitude = INT64_C(1) << 32;  // saturate: far beyond any 32-bit value
    }
    // For example "-5000000000" is capped to 4294967296, negated here and stored as INT32_MIN.
    const std::int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value > INT32_MAX) value = INT32_MAX;
    else if (signed_value < INT32_MIN) value = INT32_MIN;
    else value = static_cast<std::int32_t>(signed_value);
    return true;
}

bool parse_options(int argc, const char* const* argv, RunOptions& options) {
    // Steps by one and stops before the last argument, which can only be a value. With "-i -o x"
    // the cipher path becomes "-o" and the report path "x".
    for (int k = 1; k + 1 < argc; ++k) {
        const char* name = argv[k];
        const char* value = argv[k + 1];
        // Stays -1 for an argument that is no option name, which the switch then passes over
        // without a message.
        int option = -1;
        for (int o = 0; o < 7 && option < 0; ++o)
            if (std::strcmp(name, OPTION_NAMES[o]) == 0) option = o;
        bool fits = true;
        switch (option) {
            case 0: fits = copy_option_text(options.cipher_path, value); break;
            case 1: fits = copy_option_text(options.report_path, value); break;
            // The result is not needed: without a digit the field keeps its default of 1 or the
            // number of an earlier -s.
            case 2: read_decimal(value, options.sixes_position); break;
            case 3: read_decimal(value, options.twenties_position); break;
            case 4:
                fits = copy_option_text(options.source_path, value);
                options.source_given = true;
                break;
            case 5:
                fits = copy_option_text(options.motion_text, value);
                // Either -m or -v selects the twenties attack. If the other is left out, its text
                // stays empty and fails its check in run_command_line.
                options.sixes_attack = false;
                break;
            case 6:
                fits = copy_option_text(options.sixes_text, value);
                options.sixes_attack = false;
                break;
            default: break;
        }
        if (!fits) return false;
    }
    return true;
}

bool derive_report_name(RunOptions& options) {
    // A path from -o is kept as it is; an empty one counts as not given.
    if (options.report_path[0] != '\0') return true;
    const char* suffix = options.sixes_attack ? "_6.txt" : "_20.txt";
    // With "msg.txt" the stem is 3 characters long, giving "msg_6.txt" or "msg_20.txt"; a path
    // without a dot is used whole.
    const char* dot = std::strchr(options.cipher_path, '.');
    const std::size_t stem = dot ? static_cast<std::size_t>(dot - options.cipher_path) : std::strlen(options.cipher_path);
    // Stem and suffix may total 255 characters at most, leaving a byte for the terminating zero
    // that strcpy adds.
    if (stem + std::strlen(suffix) >= MAX_OPTION_TEXT) return false;
    std::memcpy(options.report_path, options.cipher_path, stem);
    std::strcpy(options.report_path + stem, suffix);
    return true;
}

bool validate_motion(const char* motion_text, Motion& motion) {
    int index[3];
    bool ok = true;
    bool ended = false;
    for (int k = 0; k < 3; ++k) {
        // Nothing past the terminating zero of a shorter text is read; it counts as more zeros.
        const char c = ended ? '\0' : motion_text[k];
        ended = c == '\0';
        // Digits become zero-based indexes, so "132" gives 0, 2, 1. A terminating zero gives a
        // negative index and so fails the range test.
        index[k] = c - '1';
        if (index[k] < 0 || index[k] > 2) ok = false;
    }
    if (index[0] == index[1] || index[0] == index[2] || index[1] == index[2]) ok = false;
    motion = Motion{index[0], index[1], index[2]};
    return ok;
}

bool validate_sixes_letters(char* sixes_text) {
    bool ok = true;
    for (int k = 0; k < SIXES_LETTERS; ++k) {
        if (sixes_text[k] == '\0') return false;  // shorter than six: nothing past the end is touched
        // Changed in place because run_twenties_climb later gets this same buffer. The duplicate
        // test comes after the loop, so "a" and "A" count as the same letter.
        if (sixes_text[k] >= 'a' && sixes_text[k] <= 'z') sixes_text[k] = static_cast<char>(sixes_text[k] - 'a' + 'A');
        if (sixes_text[k] < 'A' || sixes_text[k] > 'Z') ok = false;
    }
    for (int a = 0; a < SIXES_LETTERS; ++a)
        for (int b = a + 1; b < SIXES_LETTERS; ++b)
            if (sixes_text[a] == sixes_text[b]) ok = false;
    return ok;
}

namespace {

// The defaults and option names stated here are set elsewhere, in RunOptions and OPTION_NAMES, and
// must be changed along with them.
const char* const USAGE =
    "usage: purple-climb -i CIPHER -d SOURCE [-s POSITION] [-o REPORT]\n"
    "       purple-climb -i CIPHER -d SOURCE -m MOTION -v SIXES [-s POSITION] [-t POSITION] [-o REPORT]\n"
    "\n"
    "The first form runs the sixes attack, the second the twenties attack.\n"
    "  -i CIPHER    the cipher file (its letters; at most 3000)\n"
    "  -d SOURCE    a plaintext sample in the message's language, for the letter statistics\n"
    "  -o REPORT    the run report (default: the cipher path cut at its first dot, then\n"
    "               _6.txt or _20.txt)\n"
    "  -s POSITION  sixes attack: the first sixes start position searched, through 25;\n"
    "               twenties attack: the known sixes start position (default 1)\n"
    "  -t POSITION  twenties attack: the first start of twenties switch 1 searched (default 1)\n"
    "  -m MOTION    twenties attack: the fast, medium and slow switch, e.g. 132\n"
    "  -v SIXES     twenties attack: the six sixes letters in contact order\n"
    "  -h, --help   show this help (alone)\n"
    "  --version    show the version (alone)\n"
    "Exit status: 0 after a run, 1 when it could not run or could not open its cipher file\n"
    "or report. More: man purple-climb, or USAGE.txt.\n";

}  // namespace

int run_command_line(int argc, const char* const* argv, std::FILE* console) {
    // Help and version, each only as the one argument; every other command line runs as before.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, console);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(version_line("purple-climb").c_str(), console);
        return 0;
    }
    std::fputs("\n------------------------------------\n", console);
    std::fputs("Brolvane's Purple hill climb\n(see Tessarine January 2003 issue)\n", console);
    std::fputs("------------------------------------\n", console);
    if (argc <= 1) {
        std::fputs("For usage, see the txt file included with this program.\n", console);
        return 0;
    }
    // A single argument cannot hold both an option and its value, so no source can have been
    // given.
    if (argc == 2) {
        std::fputs("Bigram/Trigram source file not specified\n", console);
        return 1;
    }
    RunOptions options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(console, "Option value too long (at most %d characters)\n", MAX_OPTION_TEXT - 1);
        return 1;
    }
    if (!options.source_given) {
        std::fputs("Bigram/Trigram source file not specified\n", console);
        return 1;
    }
    if (!derive_report_name(options)) {
        std::fprintf(console, "Report file name too long (at most %d characters)\n", MAX_OPTION_TEXT - 1);
        return 1;
    }
    options.sixes_position = clamp_position(options.sixes_position);
    options.twenties_position = clamp_position(options.twenties_position);

    if (options.sixes_attack) {
        if (!outputs_spare_inputs(options, console)) return 1;
        // Here the sixes position opens a range that ends at LAST_SIXES_POSITION; the twenties run
        // below takes it as one known setting.
        return run_sixes_climb(options.cipher_path, options.report_path, options.source_path, options.sixes_position,
                               LAST_SIXES_POSITION, console_reporter(console));
    }
    Motion motion;
    if (!validate_motion(options.motion_text, motion)) {
        std::fputs("error in motion\n", console);
        return 1;
    }
    if (!validate_sixes_letters(options.sixes_text)) {
        std::fputs("error in sixes\n", console);
        return 1;
    }
    if (!outputs_spare_inputs(options, console)) return 1;
    std::fprintf(console, "out file: %s\n", options.report_path);
    return run_twenties_climb(options.cipher_path, options.report_path, options.source_path, options.sixes_text,
                              options.sixes_position, options.twenties_position, motion, console_reporter(console));
}

}  // namespace purple
