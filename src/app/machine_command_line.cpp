#include "app/machine_command_line.h"

#include <cstring>
#include <string>

#include "app/machine_key.h"
#include "app/machine_text.h"
#include "stats/input_file.h"

namespace purple {

namespace {

constexpr const char* HELP_TEXT =
    "Usage: purple-machine encipher|decipher KEY [--plain] [FILE]\n"
    "\n"
    "Enciphers or deciphers a text on a model of the Purple machine. The text is read\n"
    "from FILE, or from standard input when FILE is missing or '-'. Only the letters\n"
    "count, lowercase read as uppercase; when deciphering, a hyphen counts as A. The\n"
    "result goes to standard output in groups of five letters, ten groups to a line.\n"
    "\n"
    "The key, either in full:\n"
    "  --sixes LETTERS      the six sixes letters, in contact order\n"
    "  --twenties LETTERS   the twenty twenties letters, in contact order; the two\n"
    "                       sets together hold every letter A-Z once\n"
    "  --positions S,A,B,C  start positions 1-25 of the sixes switch and of twenties\n"
    "                       switches 1, 2 and 3\n"
    "  --motion FMS         the twenties switches (digits 1-3, all different) that\n"
    "                       step fast, medium and slow\n"
    "or from a run report of the twenties attack of purple-climb:\n"
    "  --key-from REPORT    the key of the report's last record, the best of the run\n"
    "\n"
    "Other options:\n"
    "  --plain              write the result as one unbroken line\n"
    "  -h, --help           show this help\n"
    "\n"
    "Example:\n"
    "  purple-machine decipher --sixes AEIOUY --twenties BCDFGHJKLMNPQRSTVWXZ \\\n"
    "      --positions 9,1,24,6 --motion 132 cipher.txt\n"
    "\n"
    "A bad key, option or file gives one line on standard error and exit status 1.\n";

constexpr int KEY_PARTS = 4;
constexpr const char* KEY_OPTIONS[KEY_PARTS] = {"--sixes", "--twenties", "--positions", "--motion"};

struct MachineOptions {
    bool help = false;
    bool decipher = false;
    std::string direction;          // "encipher" or "decipher" once given
    std::string key_parts[KEY_PARTS];  // in the order of KEY_OPTIONS
    bool key_part_given[KEY_PARTS] = {};
    std::string report_path;
    bool key_from_report = false;
    bool one_line = false;
    std::string input_path;  // empty or "-": standard input
    bool input_given = false;
};

// Fills `options` from the arguments; false with a message in `error`.
bool parse_machine_options(int argc, const char* const* argv, MachineOptions& options, std::string& error) {
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (argument == "-h" || argument == "--help") {
            options.help = true;
            return true;
        }
        if (argument == "--plain") {
            options.one_line = true;
            continue;
        }
        int key_part = -1;
        for (int p = 0; p < KEY_PARTS; ++p)
            if (argument == KEY_OPTIONS[p]) key_part = p;
        if (key_part >= 0 || argument == "--key-from") {
            if (k + 1 >= argc) {
                error = argument + " needs a value";
                return false;
            }
            bool& given = key_part >= 0 ? options.key_part_given[key_part] : options.key_from_report;
            if (given) {
                error = argument + " is given twice";
                return false;
            }
            given = true;
            (key_part >= 0 ? options.key_parts[key_part] : options.report_path) = argv[++k];
            continue;
        }
        if (argument.size() > 1 && argument[0] == '-') {
            error = "unknown option '" + argument + "' (see --help)";
            return false;
        }
        if (options.direction.empty()) {
            if (argument != "encipher" && argument != "decipher") {
                error = "unknown command '" + argument + "': use encipher or decipher (see --help)";
                return false;
            }
            options.direction = argument;
            options.decipher = argument == "decipher";
        } else if (!options.input_given) {
            options.input_path = argument;
            options.input_given = true;
        } else {
            error = "more than one input file: '" + options.input_path + "' and '" + argument + "'";
            return false;
        }
    }
    if (options.direction.empty()) {
        error = "use encipher or decipher (see --help)";
        return false;
    }
    return true;
}

// The key from the four key options or from the report, never a mix of both.
bool build_key(const MachineOptions& options, MachineKey& key, std::string& error) {
    if (options.key_from_report) {
        for (int p = 0; p < KEY_PARTS; ++p) {
            if (options.key_part_given[p]) {
                error = std::string("--key-from cannot be combined with ") + KEY_OPTIONS[p];
                return false;
            }
        }
        return load_report_key(options.report_path, key, error);
    }
    for (int p = 0; p < KEY_PARTS; ++p) {
        if (!options.key_part_given[p]) {
            error = std::string("missing ") + KEY_OPTIONS[p] + " (or give the whole key with --key-from REPORT)";
            return false;
        }
    }
    const KeyText text{options.key_parts[0], options.key_parts[1], options.key_parts[2], options.key_parts[3]};
    return parse_key(text, key, error);
}

bool read_input_letters(const MachineOptions& options, std::string& letters, std::string& error) {
    const bool from_stdin = !options.input_given || options.input_path == "-";
    std::FILE* input = from_stdin ? stdin : open_input_file(options.input_path.c_str());
    if (!input) {
        error = "cannot read input file '" + options.input_path + "'";
        return false;
    }
    letters = read_letters(input, options.decipher);
    const bool read_ok = !std::ferror(input);
    if (!from_stdin) std::fclose(input);
    if (!read_ok) error = from_stdin ? "cannot read standard input" : "cannot read input file '" + options.input_path + "'";
    return read_ok;
}

std::string run_machine(const MachineKey& key, bool decipher, const std::string& letters) {
    const std::uint8_t* in = reinterpret_cast<const std::uint8_t*>(letters.data());
    std::string result(letters.size(), ' ');
    std::uint8_t* out = reinterpret_cast<std::uint8_t*>(result.data());
    const int n = static_cast<int>(letters.size());
    if (decipher) decipher_text(key.settings, key.letters, in, n, out);
    else encipher_text(key.settings, key.letters, in, n, out);
    return result;
}

int fail(std::FILE* err, const std::string& message) {
    std::fprintf(err, "purple-machine: %s\n", message.c_str());
    return 1;
}

}  // namespace

int run_machine_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    MachineOptions options;
    MachineKey key;
    std::string letters;
    std::string error;
    if (!parse_machine_options(argc, argv, options, error)) return fail(err, error);
    if (options.help) {
        std::fputs(HELP_TEXT, out);
        return 0;
    }
    if (!build_key(options, key, error)) return fail(err, error);
    if (!read_input_letters(options, letters, error)) return fail(err, error);

    const std::string text = format_letters(run_machine(key, options.decipher, letters), options.one_line);
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
        return fail(err, "cannot write the result");
    return 0;
}

}  // namespace purple
