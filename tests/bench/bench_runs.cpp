// Times the plain and the fast engine side by side on the same inputs and prints the ratios:
// single climb passes, then whole runs of both attacks. Ends with a signature of the fast
// engine's console output and reports on the standard runs, so that a change meant to keep
// every byte can be seen to do so.
//
// Usage: bench_runs [--quick | --signature]
//   --quick      leaves out the plain runs that take minutes.
//   --signature  runs only the fast engine's standard runs, untimed, and prints only the
//                signature line (a few seconds; scripts/signature checks it).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_inputs.h"
#include "engine/incremental_climb.h"
#include "attacks/sixes_attack.h"
#include "attacks/twenties_attack.h"

using namespace purple;

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed wall time from a steady clock, which adjustments of the system time do not disturb.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Binary mode keeps the bytes as they are on disk, which both the comparison of engines and the
// signature rely on.
std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void write_whole_file(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

// 64-bit FNV-1a, continued from `hash`.
std::uint64_t fnv1a(std::uint64_t hash, const std::string& bytes) {
    // Going through unsigned char keeps bytes above 127 from being sign-extended, which would flip
    // the upper bits of the hash.
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The starting value of a fresh hash. Later outputs continue from the previous result, so their
// order matters as well as their content.
constexpr std::uint64_t FNV_OFFSET = 0xcbf29ce484222325ULL;

// Seconds of processor time used so far by this thread or by the whole process.
double processor_seconds(clockid_t clock) {
    // The caller picks the scope: the thread clock for single passes, the process clock for whole
    // runs that may use several threads.
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

struct Timing {
    double wall = 0;       // 0: not run
    double processor = 0;  // summed over threads
};

struct Comparison {
    Timing plain;
    Timing fast;
    // Stays true when the plain run is skipped, so a run without a counterpart does not count as a
    // difference.
    bool same = true;
};

// A pass runs on one thread: its processor time, which other work on the machine disturbs
// less than the clock on the wall.
void print_pass_row(const char* label, const Comparison& c) {
    // The ratio is plain time over fast time, so 10.0x means the fast engine needed a tenth of the
    // processor time.
    std::printf("%-32s %9.3f ms %9.3f ms %7.1fx  %s\n", label, c.plain.processor * 1e3, c.fast.processor * 1e3,
                c.plain.processor / c.fast.processor, c.same ? "same" : "DIFFERENT");
}

void print_run_row(const char* label, const Comparison& c) {
    // A wall time of exactly 0 marks a plain run that was left out; without this branch the ratios
    // would be printed as 0.0x.
    if (c.plain.wall == 0) {
        std::printf("%-32s %9s    %9.3f s  %8s  %9s    %9.3f s  %8s\n", label, "skipped", c.fast.wall, "", "skipped",
                    c.fast.processor, "");
        return;
    }
    std::printf("%-32s %9.3f s  %9.3f s  %7.1fx  %9.3f s  %9.3f s  %7.1fx  %s\n", label, c.plain.wall, c.fast.wall,
                c.plain.wall / c.fast.wall, c.plain.processor, c.fast.processor, c.plain.processor / c.fast.processor,
                c.same ? "same" : "DIFFERENT");
}

// ---- Climb passes ---------------------------------------------------------------------

constexpr int PASS_STARTS = 8;
// One pass may be too short for the clock to measure well, so passes are repeated for at least
// this long and averaged.
constexpr double MIN_TIMED_SECONDS = 0.3;

struct PassResult {
    std::int32_t score = 0;
    std::uint8_t alphabet[ALPHABET_LETTERS] = {};
    // Equal scores are not enough: the engines must also end on the same alphabet, since different
    // ones can score alike.
    bool operator==(const PassResult& other) const {
        return score == other.score && std::memcmp(alphabet, other.alphabet, ALPHABET_LETTERS) == 0;
    }
};

struct PassStarts {
    std::uint8_t alphabet[PASS_STARTS][ALPHABET_LETTERS];
};

// The key's sixes letters first, the other letters shuffled from place first_place on.
PassStarts pass_starts(int first_place) {
    PassStarts starts;
    // A fixed seed gives both engines, and later runs of the program, the same starts. The output
    // of mt19937_64 is set by the standard, and taking a remainder avoids library distributions,
    // whose results may differ between implementations.
    std::mt19937_64 random(first_place + 1);
    for (auto& alphabet : starts.alphabet) {
        std::memcpy(alphabet, BENCH_KEY_ALPHABET, ALPHABET_LETTERS);
        // A Fisher-Yates shuffle from the end down. With first_place 6, place 25 swaps with one of
        // the 20 places 6 to 25, then place 24 with one of 6 to 24, and so on; places 0 to 5 keep
        // the key's sixes letters.
        for (int i = ALPHABET_LETTERS - 1; i > first_place; --i)
            std::swap(alphabet[i], alphabet[first_place + static_cast<int>(random() % (i - first_place + 1))]);
    }
    return starts;
}

// Runs `pass` over every start, repeated until at least MIN_TIMED_SECONDS; seconds per pass.
template <typename Pass>
double time_passes(const PassStarts& starts, PassResult results[PASS_STARTS], Pass pass) {
    const double start = processor_seconds(CLOCK_THREAD_CPUTIME_ID);
    long passes = 0;
    double elapsed = 0;
    // The clock is read once per round of eight passes, so reading it adds little to the time. The
    // loop completes whole rounds, so each start weighs equally in the average and has a result
    // even if the first round takes longer than the minimum.
    do {
        for (int s = 0; s < PASS_STARTS; ++s, ++passes) {
            // A pass changes the alphabet in place, so the start is copied afresh; without this a
            // second round would begin from an already climbed alphabet.
            std::memcpy(results[s].alphabet, starts.alphabet[s], ALPHABET_LETTERS);
            results[s].score = pass(results[s].alphabet);
        }
        elapsed = processor_seconds(CLOCK_THREAD_CPUTIME_ID) - start;
    } while (elapsed < MIN_TIMED_SECONDS);
    return elapsed / static_cast<double>(passes);
}

// Runs both engines over the same eight starts with the sixes letters fixed, and compares score
// and alphabet for each start. Preparing the searches happens outside the timed part, so the times
// cover the passes themselves and the copying of alphabets.
Comparison compare_twenties_passes(const std::vector<std::uint8_t>& cipher, const NgramTable& trigrams) {
    const int n = static_cast<int>(cipher.size());
    auto search = std::make_unique<TwentiesSearch>();
    search->table = &trigrams;
    search->settings = bench_key_settings();
    for (int t = 0; t < n; ++t) search->cipher[t] = cipher[t];
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, cipher.data(), n, trigrams);
    // The bench key's own settings, as for the plain search, so both engines decipher with the
    // right switch positions and differ in method alone.
    set_incremental_settings(*climb, bench_key_settings());

    const PassStarts starts = pass_starts(SIXES_LETTERS);
    PassResult plain[PASS_STARTS], fast[PASS_STARTS];
    Comparison c;
    c.plain.processor = time_passes(starts, plain, [&](std::uint8_t* alphabet) {
        // The plain search keeps sixes and twenties in separate arrays, so the 26-letter alphabet
        // is split here: places 0 to 5 to one, 6 to 25 to the other.
        for (int i = 0; i < SIXES_LETTERS; ++i) search->letters.sixes[i] = alphabet[i];
        for (int i = 0; i < TWENTIES_LETTERS; ++i) search->letters.twenties[i] = alphabet[SIXES_LETTERS + i];
        const std::int32_t score = climb_pass(*search, n, TWENTIES_LETTERS);
        // Puts the climbed twenties back so the result can be compared with the fast engine's. The
        // sixes are not copied back; the alphabet still holds them from the start.
        for (int i = 0; i < TWENTIES_LETTERS; ++i) alphabet[SIXES_LETTERS + i] = static_cast<std::uint8_t>(search->letters.twenties[i]);
        return score;
    });
    c.fast.processor = time_passes(starts, fast, [&](std::uint8_t* alphabet) {
        // The last argument is the first place the pass may change, matching the place from which
        // the starts were shuffled.
        return incremental_climb_pass(*climb, alphabet, SIXES_LETTERS);
    });
    for (int s = 0; s < PASS_STARTS; ++s) c.same = c.same && plain[s] == fast[s];
    return c;
}

// The counterpart of compare_twenties_passes for the sixes attack: bigram weights, and all 26
// places open to change.
Comparison compare_sixes_passes(const std::vector<std::uint8_t>& cipher, const NgramTable& bigrams) {
    const int n = static_cast<int>(cipher.size());
    auto ciphertext = std::make_unique<Ciphertext>();
    ciphertext->n = n;
    std::memcpy(ciphertext->letters, cipher.data(), cipher.size());
    auto search = std::make_unique<SixesSearch>();
    // The search holds pointers to the ciphertext and the table, so both must outlive the timed
    // passes.
    search->ciphertext = ciphertext.get();
    search->table = &bigrams;
    search->settings = sixes_attack_settings(BENCH_KEY_SIXES_POSITION - 1);
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, cipher.data(), n, bigrams);
    // Reuses the plain search's settings, so the two engines cannot drift apart if the position
    // above is changed.
    set_incremental_settings(*climb, search->settings);

    // First place 0 shuffles the whole alphabet, so the key's sixes letters get no head start
    // here.
    const PassStarts starts = pass_starts(0);
    PassResult plain[PASS_STARTS], fast[PASS_STARTS];
    Comparison c;
    c.plain.processor = time_passes(starts, plain, [&](std::uint8_t* alphabet) {
        return climb_pass(*search, alphabet, n, ALPHABET_LETTERS);
    });
    c.fast.processor = time_passes(starts, fast, [&](std::uint8_t* alphabet) {
        return incremental_climb_pass(*climb, alphabet, 0);
    });
    for (int s = 0; s < PASS_STARTS; ++s) c.same = c.same && plain[s] == fast[s];
    return c;
}

// ---- Whole runs -------------------------------------------------------------------------

struct RunOutput {
    Timing timing;
    std::string bytes;  // console output, then report
};

// Bare names, resolved inside the scratch folder. The report's head repeats the names it is given,
// so a full temporary path, different in each run, would change the bytes and with them the
// signature.
constexpr const char* CIPHER_NAME = "cipher.txt";
constexpr const char* SOURCE_NAME = "source.txt";
constexpr const char* SIXES_REPORT = "cipher_6.txt";
constexpr const char* TWENTIES_REPORT = "cipher_20.txt";

std::string grouped_text(const std::vector<std::uint8_t>& cipher) {
    std::string text;
    for (std::size_t t = 0; t < cipher.size(); ++t) {
        text += static_cast<char>(cipher[t]);
        // Writes groups of five, ten to a line. Place 49 ends both a group and a line, so the line
        // test has to come first; place 4 gives a space.
        text += t % 50 == 49 ? "\n" : t % 5 == 4 ? " " : "";
    }
    return text + "\n";
}

// Runs one attack in a scratch folder holding the ciphertext and the English sample.
template <typename Attack>
RunOutput run_in_folder(const std::vector<std::uint8_t>& cipher, const char* report_name, Attack attack) {
    // Declared before `inside`, so it is destroyed after it: the working directory is restored
    // first and the folder is then removed.
    BenchFolder folder;
    write_whole_file(folder.path + "/" + CIPHER_NAME, grouped_text(cipher));
    // Done before the working directory changes, so a relative sample path would still be found.
    std::filesystem::copy_file(english_sample_path(), folder.path + "/" + SOURCE_NAME);
    InsideFolder inside(folder.path);
    RunOutput output;
    std::FILE* console = std::fopen("console.txt", "w");
    const Clock::time_point start = Clock::now();
    // The process clock adds up all threads, so a run spread over several cores can show more
    // processor time than wall time.
    const double processor_start = processor_seconds(CLOCK_PROCESS_CPUTIME_ID);
    attack(console);
    output.timing.processor = processor_seconds(CLOCK_PROCESS_CPUTIME_ID) - processor_start;
    output.timing.wall = seconds_since(start);
    // Closing writes out what is still buffered; reading console.txt before this could miss its
    // end.
    std::fclose(console);
    // Both names are relative, so they must be read while `inside` still holds the scratch folder
    // as working directory.
    output.bytes = read_whole_file("console.txt") + read_whole_file(report_name);
    return output;
}

// Positions first and last are counted from 1, as in the 8-12 and 1-25 runs.
RunOutput run_sixes(const std::vector<std::uint8_t>& cipher, int first, int last, SearchEngine engine) {
    return run_in_folder(cipher, SIXES_REPORT, [&](std::FILE* console) {
        run_sixes_climb(CIPHER_NAME, SIXES_REPORT, SOURCE_NAME, first, last, console_reporter(console), engine);
    });
}

RunOutput run_twenties(const std::vector<std::uint8_t>& cipher, SearchEngine engine) {
    // One element longer than the letters and zeroed, so the six copied letters end in a
    // terminator.
    char sixes[SIXES_LETTERS + 1] = {};
    std::memcpy(sixes, BENCH_KEY_ALPHABET, SIXES_LETTERS);
    return run_in_folder(cipher, TWENTIES_REPORT, [&](std::FILE* console) {
        run_twenties_climb(CIPHER_NAME, TWENTIES_REPORT, SOURCE_NAME, sixes, BENCH_KEY_SIXES_POSITION,
                           SWITCH_POSITIONS, bench_key_settings().motion, console_reporter(console), engine);
    });
}

// Times the fast run, and the plain one unless skipped; the fast output goes into the signature.
template <typename Run>
Comparison compare_runs(Run run, bool run_plain, std::uint64_t& signature) {
    // The fast run comes first and alone feeds the signature. Leaving out the plain run therefore
    // changes nothing in it, and a quick, a full and a signature-only run can be compared by that
    // one value.
    const RunOutput fast = run(SearchEngine::fast);
    signature = fnv1a(signature, fast.bytes);
    Comparison c;
    c.fast = fast.timing;
    if (run_plain) {
        const RunOutput plain = run(SearchEngine::plain);
        c.plain = plain.timing;
        // Compares the complete console and report text, so a record missing or out of order
        // counts as a difference even if the final result agrees.
        c.same = plain.bytes == fast.bytes;
    }
    return c;
}

// The standard runs, in the order their output goes into the signature: for each length,
// sixes 8-12, sixes 1-25 and twenties -t 25.
constexpr int RUN_LENGTHS[] = {300, 3000};

void print_signature(std::uint64_t signature) {
    std::printf("Bench: %016llx  (console output and reports of the fast engine's standard runs)\n",
                static_cast<unsigned long long>(signature));
}

// The signature alone: the fast engine's standard runs, without the plain ones.
int signature_only(const std::string& english) {
    // Must make the same runs in the same order as the second loop in main. Each output continues
    // the hash of the one before, so swapping two runs would give another signature from identical
    // outputs.
    std::uint64_t signature = FNV_OFFSET;
    for (const int n : RUN_LENGTHS) {
        const std::vector<std::uint8_t> cipher = english_ciphertext(english, n);
        // `false` skips the plain engine; the returned timings are dropped, as only the updated
        // signature matters here.
        compare_runs([&](SearchEngine e) { return run_sixes(cipher, 8, 12, e); }, false, signature);
        compare_runs([&](SearchEngine e) { return run_sixes(cipher, 1, 25, e); }, false, signature);
        compare_runs([&](SearchEngine e) { return run_twenties(cipher, e); }, false, signature);
    }
    print_signature(signature);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // An argument other than the two options is not rejected: the program then does the full
    // comparison.
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const std::string english = letters_of_file(english_sample_path());
    // Returns before the weight tables are built, since whole runs read the sample from their own
    // folder and do not need them.
    if (argc > 1 && std::strcmp(argv[1], "--signature") == 0) return signature_only(english);
    // These tables serve the single passes below; the time to build them is not part of any figure
    // printed.
    const NgramTable bigrams = build_english_table(english_sample_path(), NgramForm::bigram);
    const NgramTable trigrams = build_english_table(english_sample_path(), NgramForm::trigram);
    const auto& lengths = RUN_LENGTHS;
    bool all_same = true;
    char label[64];

    std::printf("Plain and fast engine on the same inputs: English enciphered under one key.\n");
    std::printf("Fast sixes runs use every core; every other run and pass uses one.\n\n");
    std::printf("%-32s %12s %12s %8s  %s\n", "one climb pass (processor)", "plain", "fast", "ratio", "output");
    for (const int n : lengths) {
        const std::vector<std::uint8_t> cipher = english_ciphertext(english, n);
        const Comparison twenties = compare_twenties_passes(cipher, trigrams);
        std::snprintf(label, sizeof label, "twenties form, %d letters", n);
        print_pass_row(label, twenties);
        const Comparison sixes = compare_sixes_passes(cipher, bigrams);
        std::snprintf(label, sizeof label, "sixes form, %d letters", n);
        print_pass_row(label, sixes);
        // One difference at any length keeps this false to the end and decides the exit status.
        all_same = all_same && twenties.same && sixes.same;
    }

    std::printf("\n%-32s %12s %12s %8s  %12s %12s %8s  %s\n", "whole run", "plain wall", "fast wall", "ratio",
                "plain proc.", "fast proc.", "ratio", "output");
    std::uint64_t signature = FNV_OFFSET;
    // Both lengths run through the same three attacks, and the signature is carried from one to
    // the next. A run added or moved here has to be matched in signature_only.
    for (const int n : lengths) {
        const std::vector<std::uint8_t> cipher = english_ciphertext(english, n);
        // Compared with the plain engine even under --quick, so a quick run still checks the sixes
        // attack at both lengths.
        const Comparison several = compare_runs([&](SearchEngine e) { return run_sixes(cipher, 8, 12, e); }, true, signature);
        std::snprintf(label, sizeof label, "sixes 8-12, %d letters", n);
        print_run_row(label, several);
        // Standard output may be buffered when it goes to a file or pipe; flushing shows each row
        // as soon as its run ends.
        std::fflush(stdout);
        const Comparison all = compare_runs([&](SearchEngine e) { return run_sixes(cipher, 1, 25, e); }, !quick, signature);
        std::snprintf(label, sizeof label, "sixes 1-25, %d letters", n);
        print_run_row(label, all);
        std::fflush(stdout);
        // With --quick the plain engine runs this at 300 letters but is skipped at 3000.
        const Comparison twenties =
            compare_runs([&](SearchEngine e) { return run_twenties(cipher, e); }, !quick || n == lengths[0], signature);
        std::snprintf(label, sizeof label, "twenties -t 25, %d letters", n);
        print_run_row(label, twenties);
        std::fflush(stdout);
        all_same = all_same && several.same && all.same && twenties.same;
    }
    std::printf("\n");
    print_signature(signature);
    // The signature is printed first, so it is available even when the engines disagree. The exit
    // status 1 lets a calling script notice the difference without reading the table.
    if (!all_same) {
        std::printf("The engines' outputs differ.\n");
        return 1;
    }
    return 0;
}
