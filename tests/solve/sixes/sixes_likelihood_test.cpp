// The likelihood search for the sixes letters, and how its candidates join the attack's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/random_source.h"
#include "solve/sixes/sixes_likelihood.h"
#include "solve/sixes/sixes_stage.h"
#include "solve/sixes/sixes_triples.h"
#include "stats/ngram.h"
#include "support/cipher_file.h"
#include "support/english_tables.h"
#include "support/program_run.h"

using namespace purple;

namespace {

// Checks that the pair likelihood puts the key's sixes letters and position first, both where the
// attack's best is wrong and where it is right. Each known case runs the attack's climbs once and
// gives the same climbs to the likelihood search and to the attack's own pick, so the two answers
// can be compared. The other tests score near misses of one key directly and merge two hand-made
// candidate lists, with small helpers turning literals into letter codes and back.
std::string letters_of(const SixesCandidate& candidate) {
    return std::string(reinterpret_cast<const char*>(candidate.sixes), SIXES_LETTERS);
}

const std::uint8_t* codes(const char* letters) {
    return reinterpret_cast<const std::uint8_t*>(letters);
}

SixesCandidate candidate(const char* letters, int position) {
    SixesCandidate made;
    // Copies the six letters without the literal's closing zero, which is why letters_of passes an
    // explicit length.
    std::memcpy(made.sixes, letters, SIXES_LETTERS);
    made.position = position;
    return made;
}

struct KnownSixes {
    const char* cipher;  // under tests/, or under examples/ for the bundled example
    bool bundled;
    const char* attack_best;
    const char* sixes;
    // Counted from 1, as in SixesCandidate; sixes_likelihood counts from 0, so 18 here is 17 in
    // the near-miss test.
    int position;
};

// The attack's best misses a rare letter in the first; in the second it is right.
const KnownSixes KNOWN[] = {
    {"solve/short_cipher.txt", false, "VCQMTP", "VCXMTP", 18},
    {"message_cipher.txt", true, "UGALEJ", "UGALEJ", 13},
};

class LikelySixesTest : public testing::TestWithParam<KnownSixes> {};

TEST_P(LikelySixesTest, FirstCandidateIsTheKeysLettersInContactOrder) {
    const KnownSixes& known = GetParam();
    const auto ciphertext = read_cipher_file(known.bundled ? example_path(known.cipher) : fixture_path(known.cipher));
    const std::vector<PositionClimbs> climbs = sixes_attack_climbs(*ciphertext);

    const std::vector<SixesCandidate> likely =
        likely_sixes_candidates(english_tables().pairs, *ciphertext, climbs, 3, 2);
    ASSERT_EQ(likely.size(), 3u);
    // Compared as a string, so order counts: CVXMTP holds the right letters and would still fail.
    EXPECT_EQ(letters_of(likely[0]), known.sixes);
    EXPECT_EQ(likely[0].position, known.position);
    EXPECT_TRUE(likely[0].by_likelihood);
    const std::vector<SixesCandidate> attack = pick_sixes_candidates(climbs, 1, 1);
    EXPECT_EQ(letters_of(attack[0]), known.attack_best);
}

INSTANTIATE_TEST_SUITE_P(Examples, LikelySixesTest, testing::ValuesIn(KNOWN));

TEST(SixesLikelihoodTest, TheKeyOutweighsItsNearMisses) {
    const auto ciphertext = read_cipher_file(fixture_path("solve/short_cipher.txt"));
    const PairModel& model = english_tables().pairs;
    const double key = sixes_likelihood(model, *ciphertext, codes("VCXMTP"), 17);
    EXPECT_GT(key, sixes_likelihood(model, *ciphertext, codes("VCQMTP"), 17));  // one letter wrong
    EXPECT_GT(key, sixes_likelihood(model, *ciphertext, codes("CVXMTP"), 17));  // two exchanged
    EXPECT_GT(key, sixes_likelihood(model, *ciphertext, codes("VCXMTP"), 16));  // position one early
    EXPECT_GT(key, sixes_likelihood(model, *ciphertext, codes("QJZXKV"), 17));  // rare letters
}

// A repeat uses up its list's turn. Round one takes ABCDEF at 3 and drops FEDCBA, round two takes
// GHIJKL at 3 and ABCDEF at 4, and round three takes MNOPQR from the longer list alone.
TEST(TakeSixesCandidatesInTurnTest, TwoListsLeaveOutTheSameLettersAtTheSamePosition) {
    const std::vector<SixesCandidate> first{candidate("ABCDEF", 3), candidate("GHIJKL", 3), candidate("MNOPQR", 4)};
    const std::vector<SixesCandidate> second{candidate("FEDCBA", 3), candidate("ABCDEF", 4)};
    const std::vector<SixesCandidate> merged = take_sixes_candidates_in_turn({first, second}, 4);
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(letters_of(merged[0]), "ABCDEF");  // FEDCBA at 3 repeats it: same letters, same position
    EXPECT_EQ(letters_of(merged[1]), "GHIJKL");
    EXPECT_EQ(letters_of(merged[2]), "ABCDEF");
    EXPECT_EQ(merged[2].position, 4);
    EXPECT_EQ(letters_of(merged[3]), "MNOPQR");
}

}  // namespace
