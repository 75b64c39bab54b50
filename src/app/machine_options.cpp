/*
 * Reads the arguments of purple-machine in two stages. parse_machine_options sorts them into table
 * options and operands and fills MachineOptions; build_machine_key then decides whether the key
 * comes from its four parts or from a report. The key is left to the second stage so that help and
 * version work without one. Both stages go by the same table, so a new text option in it also
 * becomes a required key part unless is_key_part excludes it.
 */
#include "app/machine_options.h"

#include "app/option_table.h"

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
    "  --version            show the version\n"
    "\n"
    "Example:\n"
    "  purple-machine decipher --sixes AEIOUY --twenties BCDFGHJKLMNPQRSTVWXZ \\\n"
    "      --positions 9,1,24,6 --motion 132 cipher.txt\n"
    "\n"
    "A bad key, option or file gives one line on standard error and exit status 1.\n";

// Every option of purple-machine. The text options but --key-from are the key's parts.
constexpr OptionEntry<MachineOptions> MACHINE_OPTIONS[] = {
    text_option("--sixes", &MachineOptions::sixes),
    text_option("--twenties", &MachineOptions::twenties),
    text_option("--positions", &MachineOptions::positions),
    text_option("--motion", &MachineOptions::motion),
    text_option("--key-from", &MachineOptions::report_path),
    flag_option("--plain", &MachineOptions::one_line),
    help_option<MachineOptions>("-h"),
    help_option<MachineOptions>("--help"),
    version_option<MachineOptions>("--version"),
};

// Tells the key parts by their target field: flag, help and version entries have a null text
// pointer, and the report path is a whole key rather than a part.
bool is_key_part(const OptionEntry<MachineOptions>& entry) {
    return entry.text && entry.text != &MachineOptions::report_path;
}

// An argument that is no option of the table: the command, then the input file.
bool take_operand(const std::string& argument, MachineOptions& options, std::string& error) {
    // A lone "-" passes as an operand, since it stands for standard input; anything longer that
    // starts with a hyphen is taken for a mistyped option.
    if (argument.size() > 1 && argument[0] == '-') {
        error = "unknown option '" + argument + "' (see --help)";
        return false;
    }
    // The first operand must be the command and the second is the file, whatever options stand
    // between them.
    if (options.direction.empty()) {
        if (argument != "encipher" && argument != "decipher") {
            error = "unknown command '" + argument + "': use encipher or decipher (see --help)";
            return false;
        }
        options.direction = argument;
        options.decipher = argument == "decipher";
    } else if (!options.input_given) {
        options.input_path = argument;
        // A flag of its own records the operand, so that a second file is refused even when the
        // first was "-" or an empty argument.
        options.input_given = true;
    } else {
        error = "more than one input file: '" + options.input_path + "' and '" + argument + "'";
        return false;
    }
    return true;
}

}  // namespace

bool parse_machine_options(int argc, const char* const* argv, MachineOptions& options, std::string& error) {
    // Resets only the fields named in the table; the command, input and help fields keep what the
    // caller's record holds, so it should be a fresh one.
    set_option_defaults(MACHINE_OPTIONS, options);
    OptionsGiven given;
    for (int k = 1; k < argc; ++k) {
        // Moves k onto the option's value when there is one, so the loop's own step then reaches
        // the next unread argument.
        const OptionRead read = read_option(MACHINE_OPTIONS, argc, argv, k, options, given, error);
        if (read == OptionRead::failed) return false;
        // Arguments after help or version are not looked at, and no command is required; a mistake
        // before them has already failed.
        if (read == OptionRead::help || read == OptionRead::version) {
            (read == OptionRead::help ? options.help : options.version) = true;
            return true;
        }
        if (read == OptionRead::other && !take_operand(argv[k], options, error)) return false;
    }
    // Tested after the loop because options may come before the command, as in "--plain decipher".
    if (options.direction.empty()) {
        error = "use encipher or decipher (see --help)";
        return false;
    }
    return true;
}

bool build_machine_key(const MachineOptions& options, MachineKey& key, std::string& error) {
    // Refuses a mix and a gap in one pass, naming the first offending option in table order. With
    // --key-from and --motion 132 it names --motion; with only --sixes given it reports --twenties
    // as missing.
    for (const OptionEntry<MachineOptions>& entry : MACHINE_OPTIONS) {
        if (!is_key_part(entry)) continue;
        if (!options.report_path.empty() && !(options.*entry.text).empty()) {
            error = std::string("--key-from cannot be combined with ") + entry.rule.name;
            return false;
        }
        if (options.report_path.empty() && (options.*entry.text).empty()) {
            error = std::string("missing ") + entry.rule.name + " (or give the whole key with --key-from REPORT)";
            return false;
        }
    }
    if (!options.report_path.empty()) return load_report_key(options.report_path, key, error);
    // The values are placed by position, so they must follow the member order of KeyText.
    return parse_key(KeyText{options.sixes, options.twenties, options.positions, options.motion}, key, error);
}

const char* machine_help_text() {
    return HELP_TEXT;
}

}  // namespace purple
