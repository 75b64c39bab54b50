#include "app/solve_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace purple {

namespace {

constexpr const char* HELP_TEXT =
    "Usage: purple-solve -i CIPHER -d SOURCE [-o FOLDER] [--threads N]\n"
    "                    [--switch1-from P] [--candidates K]\n"
    "\n"
    "Recovers the whole key of a Purple ciphertext and its plaintext in one run:\n"
    "  1. the sixes attack, exactly as purple-climb runs it (report <name>_6.txt),\n"
    "     then a search of the six letters, their order and position by how well\n"
    "     the letters they alone decipher read; K candidates are kept, taken in\n"
    "     turn from the search's best and the attack's best;\n"
    "  2. for the first candidate, the twenties attack for all six motions, each\n"
    "     exactly as purple-climb -m MOTION -v SIXES -s POS -t P runs it (reports\n"
    "     <name>_20_m123.txt ... <name>_20_m321.txt), side by side on the cores;\n"
    "  3. the best key of each motion refined by hill climbing over the whole key:\n"
    "     every exchange of two letters, within and across the sixes and twenties\n"
    "     sets, and every start position of each switch;\n"
    "  4. when no refined key reads as text: a restart search, climbs from fresh\n"
    "     random letter orders at every combination of start positions, round\n"
    "     after round until a key reads as text (at most 16 rounds). When the\n"
    "     plaintext still does not read, steps 2-4 run again for the next\n"
    "     candidate (reports <name>_20_m123_c2.txt, ...);\n"
    "  5. the solution file <name>_solution.txt: the key as purple-machine takes it,\n"
    "     its score, the verdict and the plaintext in groups of five. The verdict\n"
    "     asks more of short messages, where any key reads somewhat like text;\n"
    "     below about 90 letters it is \"too short to tell a key from chance\".\n"
    "<name> is the cipher file's name up to its first '.'.\n"
    "\n"
    "Options:\n"
    "  -i CIPHER          cipher file: its letters (and '-' as 'A'), at most 3000\n"
    "  -d SOURCE          English text for the letter statistics (as purple-climb -d),\n"
    "                     at least 5,000 letters\n"
    "  -o FOLDER          folder for every file written (made when missing);\n"
    "                     default: the cipher file's folder\n"
    "  --threads N        threads to run on, 1-64; default: one per core\n"
    "  --switch1-from P   first start position 1-25 of twenties switch 1 to search\n"
    "                     (purple-climb's -t); default 1. From 1 a 1,000-letter\n"
    "                     message takes minutes; from 25, 1/25 of that\n"
    "  --candidates K     sixes candidates to keep, 1-10; default 3\n"
    "  -h, --help         show this help\n"
    "\n"
    "While it works it prints each stage, how far each motion is through its\n"
    "combinations of start positions, the best score so far with the first 60\n"
    "letters of its plaintext, and an estimate of the time left.\n"
    "\n"
    "Ctrl-C stops it cleanly: the reports hold every record found so far and the\n"
    "solution file is written from the best of them. A second Ctrl-C ends it at\n"
    "once.\n"
    "\n"
    "Statistics files bicount.TXT and tricount.TXT are written to the folder too.\n"
    "\n"
    "Exit status: 0 after a solve (the solution file gives the verdict), 1 for a\n"
    "bad option, a file that cannot be read or written or a statistics source of\n"
    "fewer than 5,000 letters, 130 when stopped by Ctrl-C.\n"
    "\n"
    "Example:\n"
    "  purple-solve -i examples/message_cipher.txt -d examples/sample_english.txt \\\n"
    "      -o run\n";

// A whole decimal number in [low, high]; nothing else may follow it.
bool read_number(const char* text, int low, int high, int& value) {
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || number < low || number > high) return false;
    value = static_cast<int>(number);
    return true;
}

struct NumberOption {
    const char* name;
    int low;
    int high;
};

constexpr NumberOption NUMBER_OPTIONS[] = {{"--threads", 1, 64}, {"--switch1-from", 1, 25}, {"--candidates", 1, 10}};

int* number_field(SolveSettings& settings, int option) {
    switch (option) {
        case 0: return &settings.threads;
        case 1: return &settings.switch1_from;
        default: return &settings.candidates;
    }
}

}  // namespace

bool parse_solve_options(int argc, const char* const* argv, SolveOptions& options, std::string& error) {
    bool cipher_given = false;
    bool source_given = false;
    bool folder_given = false;
    bool number_given[3] = {};
    for (int k = 1; k < argc; ++k) {
        const std::string name = argv[k];
        if (name == "-h" || name == "--help") {
            options.help = true;
            return true;
        }
        int number_option = -1;
        for (int o = 0; o < 3; ++o)
            if (name == NUMBER_OPTIONS[o].name) number_option = o;
        bool* given = name == "-i"   ? &cipher_given
                      : name == "-d" ? &source_given
                      : name == "-o" ? &folder_given
                      : number_option >= 0 ? &number_given[number_option]
                                           : nullptr;
        if (!given) {
            error = "unknown option " + name;
            return false;
        }
        if (*given) {
            error = name + " is given twice";
            return false;
        }
        if (k + 1 >= argc || argv[k + 1][0] == '\0') {
            error = name + " needs a value";
            return false;
        }
        *given = true;
        const char* value = argv[++k];
        if (name == "-i") {
            options.settings.cipher_path = value;
        } else if (name == "-d") {
            options.settings.source_path = value;
        } else if (name == "-o") {
            options.settings.output_folder = value;
        } else {
            const NumberOption& option = NUMBER_OPTIONS[number_option];
            if (!read_number(value, option.low, option.high, *number_field(options.settings, number_option))) {
                error = name + " takes a whole number from " + std::to_string(option.low) + " to " +
                        std::to_string(option.high) + ", not " + value;
                return false;
            }
        }
    }
    if (!cipher_given) {
        error = "no cipher file: give -i CIPHER";
        return false;
    }
    if (!source_given) {
        error = "no statistics source: give -d SOURCE";
        return false;
    }
    return true;
}

const char* solve_help_text() {
    return HELP_TEXT;
}

}  // namespace purple
