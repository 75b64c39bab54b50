// The sixes letters judged by letter triples, and how its candidates join the others.
#include <gtest/gtest.h>

#include <cmath>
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

// The weights from their definition, one sum at a time: a sixes letter's state is that letter,
// "one of the twenty" is any letter less each of the six, the terms taken letter by letter of
// the first place, then the second, then the third.
TripleWeights weights_by_definition(const TripleModel& model, const char* sixes) {
    std::vector<std::pair<int, double>> terms[TRIPLE_STATES];
    terms[SIXES_LETTERS].push_back({ANY_LETTER, 1.0});
    for (int k = 0; k < SIXES_LETTERS; ++k) {
        terms[k].push_back({sixes[k] - 'A', 1.0});
        terms[SIXES_LETTERS].push_back({sixes[k] - 'A', -1.0});
    }
    double sum[TRIPLE_STATES][TRIPLE_STATES][TRIPLE_STATES];
    for (int i = 0; i < TRIPLE_STATES; ++i)
        for (int j = 0; j < TRIPLE_STATES; ++j)
            for (int l = 0; l < TRIPLE_STATES; ++l) {
                double total = 0;
                for (const auto& [a, sign_a] : terms[i])
                    for (const auto& [b, sign_b] : terms[j])
                        for (const auto& [c, sign_c] : terms[l])
                            total += sign_a * sign_b * sign_c *
                                     model.extended[EXTENDED_SIDE * (EXTENDED_SIDE * a + b) + c];
                sum[i][j][l] = total;
            }
    TripleWeights weights;
    for (int i = 0; i < TRIPLE_STATES; ++i)
        for (int j = 0; j < TRIPLE_STATES; ++j) {
            double total = 0;
            for (int l = 0; l < TRIPLE_STATES; ++l) total += sum[i][j][l];
            for (int l = 0; l < TRIPLE_STATES; ++l)
                weights.log_weight[i][j][l] =
                    std::log(sum[i][j][l] / total) - (l == SIXES_LETTERS ? std::log(20.0) : 0.0);
        }
    return weights;
}

TEST(SixesTriplesTest, WeightsMatchTheirDefinitionBitForBit) {
    TripleModel triples;
    ASSERT_TRUE(build_triple_model(english_tables().source, triples));
    for (const char* sixes : {"DZMLTB", "ETAOIN", "QWERTY", "ZYXWVU"}) {
        const TripleWeights made = triple_weights(triples, codes(sixes));
        const TripleWeights defined = weights_by_definition(triples, sixes);
        EXPECT_EQ(std::memcmp(&made, &defined, sizeof made), 0) << sixes;
    }
}

// The positions worked side by side give each position's single likelihood bit for bit, on
// texts shorter than a triple, around the 25 positions' period and long.
TEST(SixesTriplesTest, AllPositionsAtOnceMatchEachPositionAlone) {
    TripleModel triples;
    ASSERT_TRUE(build_triple_model(english_tables().source, triples));
    const auto ciphertext = read_cipher_file(fixture_path("solve/rare_sixes_cipher.txt"));
    for (const char* sixes : {"DZMLTB", "ETAOIN", "QWERTY"}) {
        const TripleWeights weights = triple_weights(triples, codes(sixes));
        for (const int n : {0, 1, 2, 3, 24, 25, 26, 51, ciphertext->n}) {
            double together[SWITCH_POSITIONS];
            weighed_triple_likelihoods(weights, ciphertext->letters, n, codes(sixes), together);
            for (int p = 0; p < SWITCH_POSITIONS; ++p)
                EXPECT_EQ(together[p], weighed_triple_likelihood(weights, ciphertext->letters, n, codes(sixes), p))
                    << sixes << ", " << n << " letters, position " << p;
        }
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
