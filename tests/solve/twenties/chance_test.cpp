// What chance gives a key's score, measured on the message itself: the bar drawn from a few
// hundred wrong keys holds against many more of them, under right sixes letters and under wrong
// ones, while the right key of a 150-letter message stands above it; under a known plugboard
// the same holds for other settings; the measurement is the same on any number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "solve/outcome/verdict.h"
#include "solve/twenties/chance.h"
#include "support/cipher_file.h"
#include "support/english_tables.h"
#include "support/program_run.h"
#include "support/full_keys.h"

using namespace purple;

namespace {

// The letters of tests/solve/messages.txt (English that the sample does not hold), uppercased.
std::string message_letters() {
    const std::unique_ptr<Ciphertext> text = read_cipher_file(fixture_path("solve/messages.txt"));
    return std::string(reinterpret_cast<const char*>(text->letters), static_cast<std::size_t>(text->n));
}

std::unique_ptr<Ciphertext> encipher(const FullKey& key, const std::string& plain) {
    auto ciphertext = std::make_unique<Ciphertext>();
    encipher_text(key.settings, split_alphabet(key.alphabet), reinterpret_cast<const std::uint8_t*>(plain.data()),
                  static_cast<int>(plain.size()), ciphertext->letters);
    ciphertext->n = static_cast<std::int32_t>(plain.size());
    return ciphertext;
}

struct ChanceCase {
    int offset;  // of the message in the text
    const char* sixes;
    const char* twenties;
};

const ChanceCase CASES[] = {
    {0, "ETNRSL", "ABCDFGHIJKMOPQUVWXYZ"},    // common sixes letters: wrong keys read most
    {400, "QZXJKV", "ETAOINSRHLDCUMFPGWYB"},  // rare ones
    {900, "MFGIAZ", "NWHVURLYJKSPQTEODBXC"},
};

// A 150-letter message solved from one switch-1 position weighs about 130,000 climbs.
constexpr double SOLVE_COMPARED = 131250;

TEST(ChanceTest, BarFromTwoHundredWrongKeysHoldsAgainstEightHundredMore) {
    const EnglishTables& english = english_tables();
    const std::string text = message_letters();
    const Workers workers{nullptr, 4, nullptr};
    for (const ChanceCase& c : CASES) {
        const FullKey key = make_key(c.sixes, c.twenties, 7, 11, 3, 19, Motion{0, 2, 1});
        const auto ciphertext = encipher(key, text.substr(c.offset, 150));
        FullKey wrong_sixes = key;
        std::rotate(wrong_sixes.alphabet, wrong_sixes.alphabet + 3, wrong_sixes.alphabet + ALPHABET_LETTERS);
        for (const FullKey& guess : {key, wrong_sixes}) {
            const std::vector<std::int32_t> scores = wrong_key_scores(guess, *ciphertext, english.trigrams, workers, 1000);
            ASSERT_EQ(scores.size(), 1000u);
            const std::vector<std::int32_t> fitted(scores.begin(), scores.begin() + CHANCE_COMBINATIONS);
            const ChanceBar chance = chance_bar(fitted, 1000 - CHANCE_COMBINATIONS);
            const std::int32_t best = *std::max_element(scores.begin() + CHANCE_COMBINATIONS, scores.end());
            EXPECT_LT(best, chance.bar) << c.sixes << " at " << c.offset;
        }
        // The right key clears the bar of a whole solve's comparisons.
        const ChanceBar solve = chance_bar(
            wrong_key_scores(key, *ciphertext, english.trigrams, workers, CHANCE_COMBINATIONS), SOLVE_COMPARED);
        const std::int32_t right = score_key(key, *ciphertext, english.trigrams);
        EXPECT_GE(right, solve.bar) << c.sixes << " at " << c.offset << ": " << chance_text(right, solve);
    }
}

// Under a day's plugboard a 100-letter message's settings stand clear of every other setting:
// the tail fitted to 20,000 of them holds against 180,000 more, and the right settings clear
// the bar for all of the machine's settings.
TEST(ChanceTest, SettingsUnderAKnownPlugboardStandClearOfTheOthers) {
    const EnglishTables& english = english_tables();
    const std::string text = message_letters();
    for (const ChanceCase& c : CASES) {
        const FullKey key = make_key(c.sixes, c.twenties, 7, 11, 3, 19, Motion{0, 2, 1});
        const auto ciphertext = encipher(key, text.substr(c.offset, 100));
        const std::vector<std::int32_t> scores = wrong_settings_scores(key, *ciphertext, english.trigrams, 200000);
        const std::vector<std::int32_t> fitted(scores.begin(), scores.begin() + CHANCE_SETTINGS);
        const ChanceBar chance = tail_bar(fitted, 200000 - CHANCE_SETTINGS);
        EXPECT_LT(*std::max_element(scores.begin() + CHANCE_SETTINGS, scores.end()), chance.bar) << c.sixes;
        const ChanceBar all = tail_bar(fitted, ALL_SETTINGS);
        const std::int32_t right = score_key(key, *ciphertext, english.trigrams);
        EXPECT_GE(right, all.bar) << c.sixes << ": " << chance_text(right, all);
    }
}

TEST(ChanceTest, SameScoresOnAnyNumberOfThreads) {
    const EnglishTables& english = english_tables();
    const FullKey key = make_key(CASES[0].sixes, CASES[0].twenties, 7, 11, 3, 19, Motion{0, 2, 1});
    const auto ciphertext = encipher(key, message_letters().substr(0, 150));
    const std::vector<std::int32_t> one = wrong_key_scores(key, *ciphertext, english.trigrams, Workers{nullptr, 1, nullptr}, 40);
    EXPECT_EQ(one, wrong_key_scores(key, *ciphertext, english.trigrams, Workers{nullptr, 3, nullptr}, 40));
    EXPECT_EQ(one.size(), 40u);
}

}  // namespace
