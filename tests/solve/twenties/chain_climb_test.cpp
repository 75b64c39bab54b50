// Chains of climbs for short messages: at the right combination they reach keys that single
// climbs from the same starts miss, the restart search fitted to a short message finds its key
// the same way on any number of threads, and purple-solve solves a short message whose
// twenties attack and single-climb restarts both miss the key.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "engine/fixed_sequence.h"
#include "engine/incremental_climb.h"
#include "solve/twenties/chain_climb.h"
#include "solve/twenties/restarts.h"
#include "solve/outcome/verdict.h"
#include "solve/twenties/twenties_units.h"
#include "support/cipher_file.h"
#include "support/english_tables.h"
#include "support/program_run.h"

using namespace purple;

namespace {

// The key of tests/solve/chain_cipher.txt (280 letters).
const char* const CHAIN_SIXES = "YGBZQA";
const char* const CHAIN_TWENTIES = "TVDRMCNWEFSKIHXOJLUP";
const char* const CHAIN_KEY = "--sixes YGBZQA --twenties TVDRMCNWEFSKIHXOJLUP --positions 15,25,14,21 --motion 123";

MachineSettings chain_settings() {
    MachineSettings settings;
    settings.sixes_start = 14;
    settings.twenties_start[0] = 24;
    settings.twenties_start[1] = 13;
    settings.twenties_start[2] = 20;
    settings.motion = Motion{0, 1, 2};
    return settings;
}

std::string twenties_of(const std::uint8_t* alphabet) {
    return std::string(reinterpret_cast<const char*>(alphabet + SIXES_LETTERS), TWENTIES_LETTERS);
}

// The sixes letters in place, the twenties letters in an order drawn from `seed`.
void random_start(std::uint8_t* alphabet, std::uint64_t seed) {
    std::memcpy(alphabet, CHAIN_SIXES, SIXES_LETTERS);
    std::memcpy(alphabet + SIXES_LETTERS, "CDEFHIJKLMNOPRSTUVWX", TWENTIES_LETTERS);
    std::uint64_t state = seed;
    for (int k = TWENTIES_LETTERS - 1; k > 0; --k)
        std::swap(
            alphabet[SIXES_LETTERS + k],
            alphabet[SIXES_LETTERS + static_cast<int>(next_fixed_value(state) % static_cast<std::uint64_t>(k + 1))]);
}

class ChainClimbTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ciphertext_ = read_cipher_file(fixture_path("solve/chain_cipher.txt")).release(); }
    static void TearDownTestSuite() { delete ciphertext_; }
    static Ciphertext* ciphertext_;
};

Ciphertext* ChainClimbTest::ciphertext_ = nullptr;

// At the key's own settings, from the same sixteen starts: one climb to the top reaches the key
// about once in sixty tries on this message, a chain about half the time.
TEST_F(ChainClimbTest, ReachesTheKeyFromStartsWhereSingleClimbsStop) {
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, ciphertext_->letters, ciphertext_->n, english_tables().trigrams);
    set_incremental_settings(*climb, chain_settings());
    const ChainLimits limits = chain_limits_for(ciphertext_->n);
    ASSERT_GT(limits.passes, 0);
    int climbs_reached = 0;
    int chains_reached = 0;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        std::uint8_t climbed[ALPHABET_LETTERS];
        random_start(climbed, seed);
        std::uint8_t chained[ALPHABET_LETTERS];
        std::memcpy(chained, climbed, ALPHABET_LETTERS);
        const std::int32_t top = climb_to_top(*climb, climbed, SIXES_LETTERS);
        climbs_reached += twenties_of(climbed) == CHAIN_TWENTIES;
        const std::int32_t chain_top = chain_climb(*climb, chained, seed, limits);
        chains_reached += twenties_of(chained) == CHAIN_TWENTIES;
        // The chain's first passes are the climb's: it never ends lower, and never moves the sixes letters.
        EXPECT_GE(chain_top, top) << "seed " << seed;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(chained), SIXES_LETTERS), CHAIN_SIXES);
    }
    EXPECT_LE(climbs_reached, 1);
    EXPECT_GE(chains_reached, 5);
}

// Starts with three of the six sixes letters wrong (twenties letters of the key in their
// places): a chain that keeps them cannot reach the key; one that climbs the whole alphabet
// reaches it at the key's settings from 4 of these 16 (from none with one letter wrong, 3 with
// two, 2 with four, none with all six).
TEST_F(ChainClimbTest, ChainsOfTheWholeAlphabetMendWrongSixesLetters) {
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, ciphertext_->letters, ciphertext_->n, english_tables().trigrams);
    set_incremental_settings(*climb, chain_settings());
    ChainLimits whole = chain_limits_for(ciphertext_->n);
    whole.whole_alphabet = true;
    const std::string key = std::string(CHAIN_SIXES) + CHAIN_TWENTIES;
    int reached = 0;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        std::uint8_t start[ALPHABET_LETTERS];
        random_start(start, seed);
        // The first three twenties letters of the shuffled order swap places with sixes letters.
        for (int k = 0; k < 3; ++k) std::swap(start[k], start[SIXES_LETTERS + k]);
        std::uint8_t kept[ALPHABET_LETTERS];
        std::memcpy(kept, start, ALPHABET_LETTERS);
        chain_climb(*climb, kept, seed, chain_limits_for(ciphertext_->n));
        EXPECT_EQ(std::memcmp(kept, start, SIXES_LETTERS), 0) << "seed " << seed;
        chain_climb(*climb, start, seed, whole);
        reached += std::string(reinterpret_cast<const char*>(start), ALPHABET_LETTERS) == key;
    }
    EXPECT_GE(reached, 2);
}

TEST_F(ChainClimbTest, RestartSearchOfAShortMessageFindsItsKeyTheSameWayOnAnyNumberOfThreads) {
    RestartSearch search;
    search.ciphertext = ciphertext_;
    search.trigrams = &english_tables().trigrams;
    std::memcpy(search.candidate.sixes, CHAIN_SIXES, SIXES_LETTERS);
    search.candidate.position = 15;
    search.switch1_from = 25;
    search.good_enough = readable_score(english_tables().score_per_group, ciphertext_->n);
    search.progress_seconds = 1000;
    fit_restart_search(search, ciphertext_->n);
    EXPECT_EQ(search.rounds, CHAIN_ROUNDS);

    search.workers.threads = 2;
    const FullKey found = run_restart_search(search, quiet_reporter());
    EXPECT_GE(found.score, search.good_enough);
    EXPECT_EQ(twenties_of(found.alphabet), CHAIN_TWENTIES);
    EXPECT_EQ(found.settings.twenties_start[1], 13);
    EXPECT_EQ(found.settings.twenties_start[2], 20);

    search.workers.threads = 1;
    const FullKey again = run_restart_search(search, quiet_reporter());
    EXPECT_EQ(twenties_of(again.alphabet), twenties_of(found.alphabet));
    EXPECT_EQ(again.score, found.score);
}

// A probe's sweep of restarts: a unit says whether its chains climb the sixes letters, and only
// then do they move the guessed ones (three of which are wrong here: T, V and D).
TEST_F(ChainClimbTest, ARestartUnitClimbsTheSixesLettersOnlyWhenItSaysSo) {
    SixesCandidate guess;
    std::memcpy(guess.sixes, "YGBTVD", SIXES_LETTERS);
    guess.position = 15;
    const RunUnit run =
        RESTART_UNITS.runner(twenties_context(*ciphertext_, english_tables().trigrams, guess, 25), nullptr);
    ASSERT_TRUE(run);
    // Round 1, motion 123, switch 1 at 25, switch 2 at 14 (the key's), chains as for short
    // messages, the flag, no floors: the best of 25 combinations.
    const ChainLimits chain = chain_limits_for(ciphertext_->n);
    const auto unit = [&](int flag) {
        SweepUnit input;
        input.switch1 = 24;
        input.second = 13;
        input.passes = chain.passes;
        input.stale = chain.stale;
        input.whole_alphabet = flag;
        return sweep_unit_input(input);
    };
    for (const bool whole : {false, true}) {
        SweepResult found;
        ASSERT_TRUE(read_sweep_result(run(unit(whole ? 1 : 0)), found));
        ASSERT_GE(found.combination, 0);
        const std::string alphabet(reinterpret_cast<const char*>(found.alphabet), ALPHABET_LETTERS);
        EXPECT_EQ(alphabet.substr(0, SIXES_LETTERS) == "YGBTVD", !whole) << alphabet;
    }
    EXPECT_EQ(run(unit(2)), "") << "a flag other than 0 or 1 does not read";
}

// The sixes stage finds the right letters, but the twenties attack misses the key at the right
// combination, and so do 16 rounds of single climbs; the first round of chains finds it.
TEST(ChainSolveTest, SolvesAShortMessageThatSingleClimbsMiss) {
    ScratchFolder folder;
    std::filesystem::copy_file(fixture_path("solve/chain_cipher.txt"), folder / "chain_cipher.txt");
    std::filesystem::copy_file(example_path("sample_english.txt"), folder / "sample_english.txt");
    const ProgramResult run =
        run_solve({"-i", "chain_cipher.txt", "-d", "sample_english.txt", "--switch1-from", "25", "--candidates", "1"},
                  folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("== restart search, candidate: YGBZQA at sixes position 15 =="), std::string::npos)
        << run.output;
    const std::string solution = read_file(folder / "chain_cipher_solution.txt");
    EXPECT_NE(solution.find("key: " + std::string(CHAIN_KEY) + "\n"), std::string::npos) << solution;
    EXPECT_NE(solution.find("status: solved"), std::string::npos) << solution;
}

}  // namespace
