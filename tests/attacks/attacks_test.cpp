// Draw counts and records of the two attacks, for both engines.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "attacks/sixes_attack.h"
#include "attacks/twenties_attack.h"
#include "support/text_reporter.h"
#include "support/program_run.h"

using namespace purple;

namespace {

// Compares the whole generator state, not just its last output. A source that has made one draw
// more or less than another is thereby told apart, which lets the tests count draws without
// hooking into the attack.
bool same_state(const RandomSource& a, const RandomSource& b) {
    return a.main_state == b.main_state && a.second_state == b.second_state && a.last_output == b.last_output &&
           std::memcmp(a.shuffle_table, b.shuffle_table, sizeof a.shuffle_table) == 0;
}

// Seeds the source and discards one draw, so the state handed back is one draw past the seed.
RandomSource seeded_source(std::int32_t seed) {
    RandomSource source;
    seed_random_source(source, seed);
    next_random_index(source, ALPHABET_LETTERS);
    return source;
}

// Takes the source by value, so the caller's own source stays where it was and can then be handed
// to the attack.
RandomSource advanced(RandomSource source, int draws, int n) {
    for (int k = 0; k < draws; ++k) next_random_index(source, n);
    return source;
}

Ciphertext ciphertext_of(const char* letters) {
    Ciphertext ciphertext;
    ciphertext.n = static_cast<std::int32_t>(std::strlen(letters));
    std::memcpy(ciphertext.letters, letters, ciphertext.n);
    return ciphertext;
}

// With one weight for every n-gram, a score depends on how many n-grams the text holds and not on
// how it deciphers, so no swap of letters can improve it.
NgramTable constant_table(NgramForm form, std::int32_t weight) {
    NgramTable table;
    table.form = form;
    table.weights.assign(form == NgramForm::bigram ? BIGRAM_ENTRIES : TRIGRAM_ENTRIES, weight);
    return table;
}

class AttackDrawsTest : public testing::TestWithParam<SearchEngine> {};

TEST_P(AttackDrawsTest, SixesPositionSpendsTwoHundredFortyDrawsWhateverTheData) {
    const NgramTable table = constant_table(NgramForm::bigram, 100);
    for (const char* letters : {"", "QZ", "THEQUICKBROWNFOXJUMPSOVERTHELAZYDOG"}) {
        const Ciphertext ciphertext = ciphertext_of(letters);
        RandomSource random = seeded_source(SIXES_SEED);
        // Worked out from a copy before the climb, since the climb moves `random` itself.
        const RandomSource expected = advanced(random, SIXES_DRAWS_PER_POSITION, ALPHABET_LETTERS);
        PositionClimbs climbs;
        climb_sixes_position(ciphertext, table, 3, random, GetParam(), climbs);
        EXPECT_TRUE(same_state(random, expected)) << letters;
    }
}

struct CombinationCase {
    const char* letters;
    std::int32_t weight;
    int climbs;  // random changes: one fewer, as the combination ends on its stale limit
    bool recorded;
};

TEST_P(AttackDrawsTest, TwentiesCombinationEndsOnItsStaleLimit) {
    const CombinationCase cases[] = {
        {"QZ", 100, STALE_LIMIT, false},                // nothing scores above 0: 16 climbs
        {"QZXWVUTSRQ", 100, STALE_LIMIT + 1, true},      // the first climb scores, no later one beats it: 17
    };
    for (const CombinationCase& c : cases) {
        ScratchFolder folder;
        const std::string report = (folder / "r.txt").string();
        const NgramTable table = constant_table(NgramForm::trigram, c.weight);
        const Ciphertext ciphertext = ciphertext_of(c.letters);
        TextReporter console;
        Reporter reporter = console.reporter();
        std::vector<std::int32_t> records;
        // Replaces the reporter's record callback to collect the scores; this has to happen before
        // the reporter is passed to prepare_twenties_run.
        reporter.record = [&](std::int32_t score) { records.push_back(score); };
        TwentiesRun run;
        prepare_twenties_run(run, ciphertext, table, report.c_str(), 4, Motion{0, 2, 1}, reporter, GetParam());
        RandomSource random = seeded_source(TWENTIES_SEED);
        // A random change takes three draws and follows each climb but the last: 16 climbs make 3
        // * 15 = 45 draws, 17 make 48.
        const RandomSource expected = advanced(random, 3 * (c.climbs - 1), TWENTIES_LETTERS);
        // Zero-based positions; the report shows them one higher, as 25, 01 and 12, while the
        // sixes position 4 given above is already in printed form.
        const int start[] = {24, 0, 11};
        EXPECT_EQ(run_twenties_combination(run, "ABCDEF", ciphertext.n, random, start), c.climbs) << c.letters;
        EXPECT_TRUE(same_state(random, expected)) << c.letters;
        if (c.recorded) {
            // Ten letters hold 10 - 2 = 8 trigrams, and at weight 100 the expected score is 8. The
            // two letters of the other case hold none.
            EXPECT_EQ(console.text(), "new high score 8\n");
            EXPECT_EQ(records, std::vector<std::int32_t>{8});
            EXPECT_EQ(read_file(report),
                      "Score: 8 Motion: 132 Alphabet: ABCDEF  GHIJKLMNOPQRSTUVWXYZ\n"
                      "Restart:  0   Switch positions: 04  25  01  12\n\n");
        } else {
            EXPECT_EQ(console.text(), "");
            EXPECT_TRUE(records.empty());
            // The report comes into being with its first record, so a combination without one
            // leaves no file.
            EXPECT_FALSE(std::filesystem::exists(report));
        }
    }
}

// Both engines must meet the same expected draws, climb counts and report text.
INSTANTIATE_TEST_SUITE_P(Engines, AttackDrawsTest, testing::Values(SearchEngine::plain, SearchEngine::fast));

}  // namespace
