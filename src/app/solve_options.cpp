/*
 * Turns purple-solve's command line into settings and holds its help text. One table ties option
 * names to SolveSettings fields, with a range and fallback for the numbers, and it drives the
 * defaults, the reading of each word and the question of which options were given. The words are
 * read one by one first; which options may stand together is checked afterwards, since that
 * depends on the whole line. No file is opened here, so a path that cannot be read comes to light
 * only in the solve.
 */
#include "app/solve_options.h"

#include "app/option_table.h"

namespace purple {

namespace {

// The upper bound handed to the table for --time-limit: 1000 hours, or 3,600,000 seconds, which
// fits an int with ample room. The lower bound there is 1, because run_solve_command sets a
// deadline only for a value above 0.
constexpr int MAX_TIME_LIMIT_SECONDS = 1000 * 3600;

// The ranges and defaults in this text are typed by hand and not drawn from the table below, so a
// change there has to be repeated here. That goes for --probes too: its bound and fallback are the
// constant SIXES_PROBES, while the text says 0-7 and default 7. In the closing example, the three
// backslashes and the n print one backslash and a line break, so the command can be pasted into a
// shell as it stands.
constexpr const char* HELP_TEXT =
    "Usage: purple-solve -i CIPHER -d SOURCE [-o FOLDER] [--threads N]\n"
    "                    [--switch1-from P] [--candidates K] [--probes N] [--json]\n"
    "                    [--html] [--crib TEXT@POS] [--time-limit DURATION]\n"
    "                    [--exhaustive]\n"
    "       purple-solve --traffic DAY -d SOURCE [-o FOLDER] [options]\n"
    "       purple-solve --resume FOLDER [--threads N] [--time-limit DURATION]\n"
    "\n"
    "Recovers the whole key of a Purple ciphertext and its plaintext in one run:\n"
    "  1. the sixes attack, exactly as purple-climb runs it (report <name>_6.txt),\n"
    "     then a search of the six letters, their order and position by how well\n"
    "     the letters they alone decipher read (letter pairs, then triples; under\n"
    "     600 letters also a wider search); K candidates are kept: the wider\n"
    "     search's best two, then in turn the triples', the pairs' and the attack's;\n"
    "  2. for the first candidate, the twenties attack for all six motions, each\n"
    "     exactly as purple-climb -m MOTION -v SIXES -s POS -t P runs it (reports\n"
    "     <name>_20_m123.txt ... <name>_20_m321.txt), side by side on the cores,\n"
    "     25 combinations of start positions at a time; once a motion's record\n"
    "     reads far beyond what a wrong key reaches, the others stop there\n"
    "     (--exhaustive: every motion sweeps every combination);\n"
    "  3. the best key of each motion refined by hill climbing over the whole key:\n"
    "     every exchange of two letters, within and across the sixes and twenties\n"
    "     sets, and every start position of each switch;\n"
    "  4. when no refined key reads as text: a restart search, climbs from fresh\n"
    "     random letter orders at every combination of start positions, round\n"
    "     after round until a key reads as text (at most 16 rounds). From 400\n"
    "     letters on (without --exhaustive) this search comes first, and steps\n"
    "     2-3 run only when it finds no key that reads; under 600 letters its\n"
    "     climbs then go on as chains in a last search. When the plaintext\n"
    "     still does not read, steps 2-4 run again for the next candidate\n"
    "     (reports <name>_20_m123_c2.txt, ...). From 139 to 399 letters, when no\n"
    "     candidate gives a key that reads, the sixes search's next 7 (--probes)\n"
    "     are probed with 2 rounds of chains each, the first keeping their six\n"
    "     letters;\n"
    "  5. the solution file <name>_solution.txt: the key as purple-machine takes it,\n"
    "     its score, the verdict and the plaintext in groups of five. The verdict\n"
    "     asks more of short messages, where any key reads somewhat like text,\n"
    "     and more of keys whose sixes letters are common (their letters read\n"
    "     right under any twenties letters); below 139 letters (more with common\n"
    "     sixes letters) it is \"too short to tell a key from chance\".\n"
    "<name> is the cipher file's name up to its first '.'.\n"
    "\n"
    "Options:\n"
    "  -i CIPHER          cipher file: its letters (and '-' as 'A'); the search uses\n"
    "                     the first 3000, the solution deciphers them all; '-i -'\n"
    "                     reads standard input and keeps it as stdin.txt in FOLDER\n"
    "  -d SOURCE          English text for the letter statistics (as purple-climb -d),\n"
    "                     at least 5,000 letters; the more of it, the more short\n"
    "                     messages are solved (the searches weigh its first 50,000,\n"
    "                     the guesses of the sixes letters up to 4,000,000)\n"
    "  -o FOLDER          folder for every file written (made when missing);\n"
    "                     default: the cipher file's folder, or NAME-solve in the\n"
    "                     working folder where that one cannot be written\n"
    "  --threads N        threads to run on, 1-64; default: one per core\n"
    "  --switch1-from P   first start position 1-25 of twenties switch 1 to search\n"
    "                     (purple-climb's -t); default 1. From 1 a 1,000-letter\n"
    "                     message takes minutes; from 25, 1/25 of that\n"
    "  --candidates K     sixes candidates to keep, 1-10; default 3\n"
    "  --probes N         further sixes candidates to probe, 0-7, when no candidate\n"
    "                     gives a key that reads (-i, 139-399 letters); default 7\n"
    "  --json             also write <name>_solution.json: the key's parts, score,\n"
    "                     real-text score, status, evidence and plaintext, for\n"
    "                     scripts (a day: each message's, and traffic_solution.json)\n"
    "  --html             also write <name>_solution.html, a page to read in a\n"
    "                     browser: the key, the verdict drawn against what wrong\n"
    "                     keys reach, the plaintext with the letters the sixes\n"
    "                     switch deciphered marked, the best score after each\n"
    "                     stage (a day: each message's, and traffic_solution.html)\n"
    "  --crib TEXT@POS    plaintext known at letter POS (1 is the first) of the\n"
    "                     message, or anywhere with TEXT@?; keys that contradict it\n"
    "                     are ruled out\n"
    "  --time-limit DURATION\n"
    "                     end the search after DURATION (90s, 15m, 2h, 1h30m; a\n"
    "                     bare number is seconds) and judge the best key so far:\n"
    "                     \"not solved\" when it does not read; exit status 0\n"
    "  --exhaustive       sweep every combination of every motion even after a key\n"
    "                     reads, so that all six reports are complete\n"
    "  --resume FOLDER    go on with the solve stopped in FOLDER (Ctrl-C, SIGTERM, a\n"
    "                     time limit or a crash) from its checkpoint\n"
    "                     purple-solve.checkpoint (a day's traffic:\n"
    "                     purple-solve-day.checkpoint), with the same inputs and\n"
    "                     options; it ends as the solve would have ended unstopped\n"
    "  --traffic DAY      solve a day's messages under one plugboard together,\n"
    "                     instead of -i (see below)\n"
    "  -q                 quiet: the stages and the result, no progress lines\n"
    "  -v                 verbose: also every record of the sixes stage's attack\n"
    "  -h, --help         show this help\n"
    "  --version          show the version\n"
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
    "Exit status: 0 after a solve, also one ended by --time-limit (the solution\n"
    "file gives the verdict), 1 for a bad option, a file that cannot be read or\n"
    "written or a statistics source of fewer than 5,000 letters, 130 when stopped\n"
    "by Ctrl-C.\n"
    "\n"
    "A day's traffic (--traffic DAY): messages enciphered under one plugboard (the\n"
    "sixes letters and the order of both sets), each with its own motion and start\n"
    "positions. DAY lists one cipher file a line, relative to DAY's folder, with\n"
    "what is known of it; '#' starts a comment:\n"
    "    # cipher file     positions     motion   cribs\n"
    "    msg_0912.txt      13,1,24,6     132\n"
    "    msg_0913.txt                             FROMTHEMINISTER@1\n"
    "    msg_0914.txt\n"
    "Positions are sixes, switch 1, 2, 3 (1-25); the motion names the fast, medium\n"
    "and slow switch. Given settings are used as they are; the others are searched\n"
    "under the plugboard, which is found from every message together: first from\n"
    "the messages with given settings (or, when there are none, from the key a\n"
    "crib at a known place leads to, else from the longest message solved with\n"
    "the sixes letters that every message's letters together point to; when it\n"
    "is under 400 letters, each key it leads to is taken once two other messages\n"
    "read under it at their best settings),\n"
    "then each message's settings and the plugboard again, in turn. While the day's\n"
    "letters together do not read as text, the next longest message (of 139\n"
    "letters or more) is solved alone (every switch-1 position) for another\n"
    "plugboard, and the best day kept.\n"
    "Every message gets <name>_solution.txt; traffic_solution.txt holds the\n"
    "plugboard, whether the day's letters together read, each message's key,\n"
    "status and first letters.\n"
    "\n"
    "Example:\n"
    "  purple-solve -i examples/message_cipher.txt -d examples/sample_english.txt \\\n"
    "      -o run\n";

// Every option of purple-solve; a number's fallback is its value when not given.
constexpr OptionEntry<SolveSettings> SOLVE_OPTIONS[] = {
    text_option("-i", &SolveSettings::cipher_path),
    text_option("-d", &SolveSettings::source_path),
    text_option("-o", &SolveSettings::output_folder),
    number_option("--threads", &SolveSettings::threads, 1, 64, 0),  // 0: one per core
    number_option("--switch1-from", &SolveSettings::switch1_from, 1, 25, 1),
    number_option("--candidates", &SolveSettings::candidates, 1, 10, 3),
    number_option("--probes", &SolveSettings::sixes_probes, 0, SIXES_PROBES, SIXES_PROBES),
    flag_option("--json", &SolveSettings::json),
    flag_option("--html", &SolveSettings::html),
    seconds_option("--time-limit", &SolveSettings::time_limit_seconds, 1, MAX_TIME_LIMIT_SECONDS),
    flag_option("--exhaustive", &SolveSettings::exhaustive),
    text_option("--traffic", &SolveSettings::traffic_path),
    text_option("--crib", &SolveSettings::crib),
    text_option("--resume", &SolveSettings::resume_folder),
    help_option<SolveSettings>("-h"),
    help_option<SolveSettings>("--help"),
    version_option<SolveSettings>("--version"),
    flag_option("-q", &SolveSettings::quiet),
    flag_option("-v", &SolveSettings::verbose),
};

}  // namespace

// Returns true either with help or version set, in which case the required inputs have not been
// checked, or with a set of options that may stand together. The caller therefore has to look at
// help and version before it uses the settings. On false, `error` holds the reason and `options`
// may be partly filled from the words read before the failure.
bool parse_solve_options(int argc, const char* const* argv, SolveOptions& options, std::string& error) {
    // The fallbacks have to go in before the loop, or they would overwrite what the user gave:
    // --candidates starts at 3 here, and a later "--candidates 5" replaces it.
    set_option_defaults(SOLVE_OPTIONS, options.settings);
    // Keeps which options appeared, which the settings alone cannot tell: "--candidates 3" leaves
    // the same value as no --candidates at all, yet it must be refused beside --resume.
    OptionsGiven given;
    for (int k = 1; k < argc; ++k) {
        // `k` goes along so that read_option can move past an option's value. The loop's own step
        // covers a single word, and a value left in place would be taken for an option in the next
        // round.
        const OptionRead read = read_option(SOLVE_OPTIONS, argc, argv, k, options.settings, given, error);
        if (read == OptionRead::failed) return false;
        // The first help or version option ends the reading, so words after it are not looked at,
        // while a mistake before it still fails. "--help --bogus" shows the help; "--bogus --help"
        // reports the unknown option.
        if (read == OptionRead::help || read == OptionRead::version) {
            (read == OptionRead::help ? options.help : options.version) = true;
            return true;
        }
        // No table entry matched this word. Unlike a failed read, where read_option has filled in
        // `error`, the message is made here. A file name without its -i also ends up here, as
        // "unknown option message.txt".
        if (read == OptionRead::other) {
            error = std::string("unknown option ") + argv[k];
            return false;
        }
    }
    // This comes before the checks for -i, --traffic and -d, because a resumed solve gets those
    // inputs from its checkpoint and would otherwise be turned away for lacking them.
    if (option_given(SOLVE_OPTIONS, given, "--resume")) {
        // Going through the table rather than a list of refused names means that a new option is
        // refused beside --resume until it is added to the exceptions below. The option named in
        // the message is the first in table order, not in the order typed: "--resume F --json -i
        // X" names -i.
        for (const auto& entry : SOLVE_OPTIONS) {
            const std::string name = entry.rule.name;
            // `name` is a std::string so that these comparisons look at the text and not at
            // pointers. Threads and time limit are taken over from this command when the
            // checkpoint is taken up; -q and -v act on the console that run_solve_program builds.
            // --help and --version need no exception, as the loop above has already returned for
            // them. Without --threads, a resumed solve gets the fallback 0, not the count it began
            // with.
            if (name != "--resume" && name != "--threads" && name != "--time-limit" && name != "-q" && name != "-v" &&
                option_given(SOLVE_OPTIONS, given, entry.rule.name)) {
                error = "--resume takes the inputs and options from the checkpoint; only --threads, --time-limit, "
                        "-q and -v go with it, not " + name;
                return false;
            }
        }
        return true;
    }
    const bool cipher = option_given(SOLVE_OPTIONS, given, "-i");
    const bool traffic = option_given(SOLVE_OPTIONS, given, "--traffic");
    // The two are equal when both inputs are given or neither is, and exactly one is needed: it
    // decides whether the solve reads a single message or a day's list.
    if (cipher == traffic) {
        // Within this branch `cipher` alone tells the two cases apart: true means both were given,
        // false means neither.
        error = cipher ? "give -i CIPHER or --traffic DAY, not both" : "no cipher file: give -i CIPHER";
        return false;
    }
    // A crib from the command line is attached to the one message that -i names. In a day it would
    // not say which message it belongs to, and matching_solve takes the traffic branch before it
    // looks at the crib. The crib's own form is not checked here: crib_day parses it once the
    // solve starts.
    if (traffic && option_given(SOLVE_OPTIONS, given, "--crib")) {
        error = "--crib is for -i CIPHER; with --traffic, cribs go in the traffic file";
        return false;
    }
    // Needed for a message and a day alike. As the last check, it speaks only once the input is
    // settled: purple-solve without any options reports the missing cipher file first, and the
    // missing source on the next try.
    if (!option_given(SOLVE_OPTIONS, given, "-d")) {
        error = "no statistics source: give -d SOURCE";
        return false;
    }
    // -q together with -v passes as well; run_solve_program settles that pair.
    return true;
}

// The text is a string literal that lasts as long as the program, so the caller may keep the
// pointer and must not free it.
const char* solve_help_text() {
    return HELP_TEXT;
}

}  // namespace purple
