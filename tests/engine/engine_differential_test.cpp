// The fast engine against the plain one on random ciphertexts, weight tables, arrangements and
// settings: every climb pass must give the same score and arrangement, and every short run of
// either attack the same console output, report and statistics file, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "engine/incremental_climb.h"
#include "engine/incremental_climb_vector.h"
#include "attacks/sixes_attack.h"
#include "attacks/twenties_attack.h"
#include "stats/ngram.h"
#include "support/console_capture.h"
#include "support/english_tables.h"
#include "support/program_run.h"

using namespace purple;

namespace {

using Random = std::mt19937_64;
using Alphabet = std::array<std::uint8_t, ALPHABET_LETTERS>;

int uniform(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Real weights, or random ones: sparse or dense, or a few multiples of 100 so that many
// trials tie and scores land exactly on the boundaries of the division by 100, or up to the
// largest weight the fast engine can hold (it keeps them in 16 bits).
NgramTable random_table(Random& random, NgramForm form, const NgramTable& english) {
    const int kind = uniform(random, 0, 4);
    if (kind == 0) return english;
    NgramTable table;
    table.form = form;
    table.weights.assign(form == NgramForm::bigram ? BIGRAM_ENTRIES : TRIGRAM_ENTRIES, 0);
    const int zero_percent = kind == 1 ? uniform(random, 60, 99) : uniform(random, 0, 30);
    for (std::int32_t& weight : table.weights) {
        if (uniform(random, 0, 99) < zero_percent) continue;
        weight = kind == 3 ? 100 * uniform(random, 1, 3) : uniform(random, 1, kind == 4 ? 65535 : 1700);
    }
    return table;
}

// Mostly short texts, some long ones; letters from the whole alphabet or from only a few,
// so that some letters never occur and others fill most of the text.
std::vector<std::uint8_t> random_cipher(Random& random, int n) {
    const int letters = uniform(random, 0, 3) == 0 ? uniform(random, 1, 8) : ALPHABET_LETTERS;
    Alphabet pool;
    for (int i = 0; i < ALPHABET_LETTERS; ++i) pool[i] = static_cast<std::uint8_t>('A' + i);
    std::shuffle(pool.begin(), pool.end(), random);
    std::vector<std::uint8_t> cipher(n);
    for (std::uint8_t& code : cipher) code = pool[uniform(random, 0, letters - 1)];
    return cipher;
}

int random_length(Random& random) {
    const int roll = uniform(random, 0, 99);
    if (roll < 85) return uniform(random, 0, 120);
    if (roll < 98) return uniform(random, 121, 800);
    return uniform(random, 801, MAX_CIPHER_LETTERS);
}

Alphabet random_alphabet(Random& random) {
    Alphabet alphabet;
    for (int i = 0; i < ALPHABET_LETTERS; ++i) alphabet[i] = static_cast<std::uint8_t>('A' + i);
    std::shuffle(alphabet.begin(), alphabet.end(), random);
    return alphabet;
}

MachineSettings random_settings(Random& random) {
    MachineSettings settings;
    settings.sixes_start = uniform(random, 0, SWITCH_POSITIONS - 1);
    for (int& start : settings.twenties_start) start = uniform(random, 0, SWITCH_POSITIONS - 1);
    int order[TWENTIES_SWITCHES] = {0, 1, 2};
    std::shuffle(order, order + TWENTIES_SWITCHES, random);
    settings.motion = Motion{order[0], order[1], order[2]};
    return settings;
}

// The change made between climbs: three places rotated.
void rotate_three(Random& random, Alphabet& alphabet, int first_place) {
    const int a = uniform(random, first_place, ALPHABET_LETTERS - 1);
    const int b = uniform(random, first_place, ALPHABET_LETTERS - 1);
    const int c = uniform(random, first_place, ALPHABET_LETTERS - 1);
    const std::uint8_t saved = alphabet[b];
    alphabet[b] = alphabet[a];
    alphabet[a] = alphabet[c];
    alphabet[c] = saved;
}

struct PassResult {
    std::int32_t score;
    Alphabet alphabet;
    bool operator==(const PassResult&) const = default;
};

std::string text_of(const Alphabet& alphabet) {
    return std::string(alphabet.begin(), alphabet.end());
}

// One form of the climb: the sixes form exchanges any two of the 26 places under bigram
// weights, the twenties form only places 6-25 under trigram weights.
struct ClimbForm {
    const char* name;
    NgramForm ngram;
    int first_place;
};

constexpr ClimbForm SIXES_FORM{"sixes", NgramForm::bigram, 0};
constexpr ClimbForm TWENTIES_FORM{"twenties", NgramForm::trigram, SIXES_LETTERS};

// The plain pass of the form, run on its own search record from the same inputs.
struct PlainPass {
    ClimbForm form;
    const NgramTable* table;
    Ciphertext ciphertext;
    SixesSearch sixes;
    TwentiesSearch twenties;

    PlainPass(const ClimbForm& form_, const NgramTable& table_, const std::vector<std::uint8_t>& cipher)
        : form(form_), table(&table_) {
        ciphertext.n = static_cast<std::int32_t>(cipher.size());
        std::copy(cipher.begin(), cipher.end(), ciphertext.letters);
        std::copy(cipher.begin(), cipher.end(), twenties.cipher);
        sixes.ciphertext = &ciphertext;
        sixes.table = table;
        twenties.table = table;
    }

    PassResult run(const MachineSettings& settings, Alphabet alphabet) {
        if (form.first_place == 0) {
            sixes.settings = settings;
            const std::int32_t score = climb_pass(sixes, alphabet.data(), ciphertext.n, ALPHABET_LETTERS);
            return {score, alphabet};
        }
        twenties.settings = settings;
        for (int i = 0; i < SIXES_LETTERS; ++i) twenties.letters.sixes[i] = alphabet[i];
        for (int i = 0; i < TWENTIES_LETTERS; ++i) twenties.letters.twenties[i] = alphabet[SIXES_LETTERS + i];
        const std::int32_t score = climb_pass(twenties, ciphertext.n, TWENTIES_LETTERS);
        for (int i = 0; i < TWENTIES_LETTERS; ++i) alphabet[SIXES_LETTERS + i] = static_cast<std::uint8_t>(twenties.letters.twenties[i]);
        return {score, alphabet};
    }
};

PassResult run_fast(IncrementalClimb& climb, const ClimbForm& form, Alphabet alphabet) {
    const std::int32_t score = incremental_climb_pass(climb, alphabet.data(), form.first_place);
    return {score, alphabet};
}

void PrintTo(const ClimbForm& form, std::ostream* out) {
    *out << form.name;
}

class ClimbPassDifferential : public testing::TestWithParam<ClimbForm> {};

// One incremental climb record a trial path serves every case, as in a run: prepared per
// ciphertext, set per setting, several passes per setting, each from the last result with
// three places rotated. Every path the processor runs is compared with the plain pass.
TEST_P(ClimbPassDifferential, EveryPassMatchesThePlainPass) {
    const ClimbForm form = GetParam();
    const NgramTable& english = form.ngram == NgramForm::bigram ? english_tables().bigrams : english_tables().trigrams;
    Random random(form.first_place == 0 ? 0x5eed6 : 0x5eed20);
    std::vector<TrialPath> paths;
    for (const TrialPath path : {TrialPath::portable, TrialPath::avx2, TrialPath::avx512})
        if (processor_runs(path)) paths.push_back(path);
    std::vector<std::unique_ptr<IncrementalClimb>> records;
    for (std::size_t k = 0; k < paths.size(); ++k) records.push_back(std::make_unique<IncrementalClimb>());
    const char* const path_names[] = {"portable", "avx2", "avx512"};
    // The shortest texts, texts ending at and just past the end of a 32-position half word and of a
    // 64-position word, the longest.
    const int fixed_lengths[] = {0, 1, 2, 3, 4, 5, 31, 32, 33, 63, 64, 65, 129, MAX_CIPHER_LETTERS};
    constexpr int CIPHERTEXTS = 300;
    for (int c = 0; c < CIPHERTEXTS; ++c) {
        const int n = c < static_cast<int>(std::size(fixed_lengths)) ? fixed_lengths[c] : random_length(random);
        const std::vector<std::uint8_t> cipher = random_cipher(random, n);
        const NgramTable table = random_table(random, form.ngram, english);
        auto plain = std::make_unique<PlainPass>(form, table, cipher);
        for (std::size_t k = 0; k < paths.size(); ++k) {
            prepare_incremental_climb(*records[k], cipher.data(), n, table);
            records[k]->trial_path = paths[k];
        }
        for (int s = 0, settings_count = n > 800 ? 1 : 3; s < settings_count; ++s) {
            const MachineSettings settings = random_settings(random);
            for (const auto& record : records) set_incremental_settings(*record, settings);
            Alphabet alphabet = random_alphabet(random);
            for (int p = 0, pass_count = n > 800 ? 1 : 3; p < pass_count; ++p) {
                const PassResult expected = plain->run(settings, alphabet);
                for (const auto& record : records) {
                    const PassResult fast = run_fast(*record, form, alphabet);
                    ASSERT_EQ(fast, expected) << form.name << " " << path_names[static_cast<int>(record->trial_path)]
                                              << " case " << c << " n " << n << " from " << text_of(alphabet)
                                              << ": fast " << fast.score << " " << text_of(fast.alphabet) << ", plain "
                                              << expected.score << " " << text_of(expected.alphabet);
                }
                alphabet = expected.alphabet;
                rotate_three(random, alphabet, form.first_place);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, ClimbPassDifferential, testing::Values(SIXES_FORM, TWENTIES_FORM),
                         [](const testing::TestParamInfo<ClimbForm>& info) { return std::string(info.param.name); });

// Everything a run leaves: status, console output, report and statistics file.
struct RunOutput {
    int status = -1;
    std::string console;
    std::string report;
    std::string statistics;
    bool operator==(const RunOutput&) const = default;
};

constexpr const char* CIPHER_NAME = "cipher.txt";
constexpr const char* REPORT_NAME = "report.txt";
constexpr const char* SOURCE_NAME = "source.txt";

RunOutput run_attack(const std::string& cipher_text, const std::function<int(std::FILE*)>& attack) {
    ScratchFolder folder;
    write_file(folder / CIPHER_NAME, cipher_text);
    std::filesystem::copy_file(fixture_path("golden/source.txt"), folder / SOURCE_NAME);
    RunOutput output;
    {
        WorkingFolder inside(folder.path);
        std::FILE* console = std::fopen("console.txt", "w");
        output.status = attack(console);
        std::fclose(console);
    }
    output.console = read_file(folder / "console.txt");
    output.report = read_file(folder / REPORT_NAME);
    for (const char* name : {"bicount.TXT", "tricount.TXT"}) output.statistics += read_file(folder / name);
    return output;
}

// A key: the alphabet (sixes letters first) and the start positions.
struct Key {
    Alphabet alphabet;
    MachineSettings settings;
};

Key random_key(Random& random) {
    return {random_alphabet(random), random_settings(random)};
}

// English from the sample, enciphered under the key, written in groups of five.
std::string english_ciphertext(Random& random, const std::string& english, int n, const Key& key) {
    const int start = uniform(random, 0, static_cast<int>(english.size()) - n);
    std::vector<std::uint8_t> cipher(n);
    encipher_text(key.settings, split_alphabet(key.alphabet.data()),
                  reinterpret_cast<const std::uint8_t*>(english.data()) + start, n, cipher.data());
    std::string text;
    for (int t = 0; t < n; ++t) text += std::string(t % 5 == 0 && t > 0 ? " " : "") + static_cast<char>(cipher[t]);
    return text + "\n";
}

// Positions climb apart from known points of the random sequence; a key position late in
// a range makes a late position print records, which shows a wrong starting point.
TEST(RunDifferential, SixesRunsPrintAndRecordTheSameBytes) {
    struct Case {
        int letters;
        int first;
        int last;
        int key_position;  // 1-based
    };
    const Case cases[] = {{0, 24, 25, 1},   {3, 1, 2, 1},    {60, 1, 3, 2},     {90, 23, 25, 25}, {150, 12, 13, 12},
                          {40, 25, 25, 25}, {40, 3, 2, 3},   {200, 18, 25, 24}, {45, 1, 8, 7}};
    const std::string english = english_letters();
    Random random(0x6);
    for (const Case& c : cases) {
        Key key = random_key(random);
        key.settings.sixes_start = c.key_position - 1;
        const std::string cipher_text = english_ciphertext(random, english, c.letters, key);
        auto run = [&](SearchEngine engine) {
            return run_attack(cipher_text, [&](std::FILE* console) {
                return run_sixes_climb(CIPHER_NAME, REPORT_NAME, SOURCE_NAME, c.first, c.last, console_reporter(console), engine);
            });
        };
        const RunOutput plain = run(SearchEngine::plain);
        EXPECT_NE(plain.report, "");
        EXPECT_EQ(run(SearchEngine::fast), plain) << c.letters << " letters, positions " << c.first << "-" << c.last;
    }
}

// Each run covers the 625 combinations with the first switch at position 25, given either
// the key's sixes letters, position and motion, or wrong ones.
TEST(RunDifferential, TwentiesRunsPrintAndRecordTheSameBytes) {
    struct Case {
        int letters;
        bool right_key;
    };
    const Case cases[] = {{0, false}, {12, false}, {24, true}};
    const std::string english = english_letters();
    Random random(0x20);
    for (const Case& c : cases) {
        Key key = random_key(random);
        key.settings.twenties_start[0] = SWITCH_POSITIONS - 1;
        const std::string cipher_text = english_ciphertext(random, english, c.letters, key);
        if (!c.right_key) key = random_key(random);
        char sixes[SIXES_LETTERS + 1] = {};
        std::copy(key.alphabet.begin(), key.alphabet.begin() + SIXES_LETTERS, sixes);
        auto run = [&](SearchEngine engine) {
            return run_attack(cipher_text, [&](std::FILE* console) {
                return run_twenties_climb(CIPHER_NAME, REPORT_NAME, SOURCE_NAME, sixes, key.settings.sixes_start + 1,
                                          SWITCH_POSITIONS, key.settings.motion, console_reporter(console), engine);
            });
        };
        const RunOutput plain = run(SearchEngine::plain);
        EXPECT_NE(plain.report, "");
        EXPECT_EQ(run(SearchEngine::fast), plain) << c.letters << " letters, sixes " << sixes;
    }
}

}  // namespace
