// The sixes letters judged by letter triples, and how its candidates join the others.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "attacks/sixes_attack.h"
#include "engine/random_source.h"
#include "solve/sixes/sixes_likelihood.h"
#include "solve/sixes/sixes_triples.h"
#include "stats/ngram.h"
#include "support/cipher_file.h"
#include "support/english_tables.h"
#include "support/program_run.h"

using namespace purple;

namespace {

std::string letters_of(const SixesCandidate& candidate) {
    return std::string(reinterpret_cast<const char*>(candidate.sixes), SIXES_LETTERS);
}

SixesCandidate candidate(const char* letters, int position) {
    SixesCandidate made;
    std::memcpy(made.sixes, letters, SIXES_LETTERS);
    made.position = position;
    return made;
}

const std::uint8_t* codes(const char* letters) {
    return reinterpret_cast<const std::uint8_t*>(letters);
}

// Short, with mostly rare sixes letters: the pair likelihood's best is wrong, the triples'
// climb from its results finds the key's letters in contact order.
TEST(SixesTriplesTest, FindsRareSixesLettersThatPairsMiss) {
    const auto ciphertext = read_cipher_file(fixture_path("solve/rare_sixes_cipher.txt"));
    const std::vector<PositionClimbs> climbs = sixes_attack_climbs(*ciphertext);
    const std::vector<SixesCandidate> likely =
        likely_sixes_candidates(english_tables().pairs, *ciphertext, climbs, TRIPLE_CLIMB_STARTS, 2);
    EXPECT_NE(letters_of(likely[0]), "DZMLTB");

    TripleModel triples;
    ASSERT_TRUE(build_triple_model(english_tables().source, triples));
    const double key = sixes_triple_likelihood(triples, *ciphertext, codes("DZMLTB"), 16);
    EXPECT_GT(key, sixes_triple_likelihood(triples, *ciphertext, likely[0].sixes, likely[0].position - 1));
    for (const int threads : {1, 2}) {
        const std::vector<SixesCandidate> sharper = climb_sixes_by_triples(triples, *ciphertext, likely, 3, threads);
        ASSERT_EQ(sharper.size(), 3u);
        EXPECT_EQ(letters_of(sharper[0]), "DZMLTB") << threads;
        EXPECT_EQ(sharper[0].position, 17) << threads;
    }
}

TEST(SixesTriplesTest, TooShortSourceIsRefused) {
    TripleModel model;
    SourceText two;
    two.letters = {'A', 'B'};
    EXPECT_FALSE(build_triple_model(two, model));
}

TEST(TakeSixesCandidatesInTurnTest, FirstOfEachListThenSecondLeavingOutRepeats) {
    const std::vector<SixesCandidate> triples{candidate("ABCDEF", 3), candidate("GHIJKL", 3)};
    const std::vector<SixesCandidate> pairs{candidate("FEDCBA", 3), candidate("MNOPQR", 4)};
    const std::vector<SixesCandidate> attack{candidate("STUVWX", 9), candidate("ABCDEF", 4)};
    const std::vector<SixesCandidate> taken = take_sixes_candidates_in_turn({triples, pairs, attack}, 4);
    const char* letters[] = {"ABCDEF", "STUVWX", "GHIJKL", "MNOPQR"};  // FEDCBA at 3 repeats ABCDEF
    const int positions[] = {3, 9, 3, 4};
    ASSERT_EQ(taken.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(letters_of(taken[k]), letters[k]) << k;
        EXPECT_EQ(taken[k].position, positions[k]) << k;
    }
    EXPECT_EQ(take_sixes_candidates_in_turn({{}, pairs}, 5).size(), 2u);
}

}  // namespace
