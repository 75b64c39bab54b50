// The refinement of keys the attacks leave a little wrong, on threads and as units of work.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "solve/twenties/refine.h"
#include "support/cipher_file.h"
#include "support/english_tables.h"
#include "support/full_keys.h"
#include "support/program_run.h"
#include "support/unit_dealers.h"

using namespace purple;

namespace {

// The key of tests/solve/short_cipher.txt.
const FullKey SHORT_KEY = make_key("VCXMTP", "KWRJZSAFDBGOEUIQLHNY", 18, 25, 19, 2, Motion{1, 0, 2});

struct Damage {
    const char* name;
    FullKey key;
};

// Keys as the attacks leave them when they miss a little.
const Damage DAMAGES[] = {
    // The sixes attack took Q for X; the twenties attack then puts X where Q belongs.
    {"sixes_letter_from_the_twenties", make_key("VCQMTP", "KWRJZSAFDBGOEUIXLHNY", 18, 25, 19, 2, Motion{1, 0, 2})},
    {"sixes_letters_out_of_order", make_key("CVXMTP", "KWRJZSAFDBGOEUIQLHNY", 18, 25, 19, 2, Motion{1, 0, 2})},
    {"twenties_letters_out_of_order", make_key("VCXMTP", "KWRJZSAFDBGOEUIQLHYN", 18, 25, 19, 2, Motion{1, 0, 2})},
    {"slow_switch_one_off", make_key("VCXMTP", "KWRJZSAFDBGOEUIQLHNY", 18, 25, 19, 3, Motion{1, 0, 2})},
    {"fast_switch_one_off", make_key("VCXMTP", "KWRJZSAFDBGOEUIQLHNY", 18, 25, 20, 2, Motion{1, 0, 2})},
    {"sixes_start_two_off", make_key("VCXMTP", "KWRJZSAFDBGOEUIQLHNY", 16, 25, 19, 2, Motion{1, 0, 2})},
};

class RefineKeyTest : public testing::TestWithParam<Damage> {
protected:
    static void SetUpTestSuite() {
        trigrams_ = &english_tables().trigrams;
        ciphertext_ = read_cipher_file(fixture_path("solve/short_cipher.txt")).release();
    }
    static void TearDownTestSuite() {
        delete ciphertext_;
    }
    static const NgramTable* trigrams_;
    static Ciphertext* ciphertext_;
};

const NgramTable* RefineKeyTest::trigrams_ = nullptr;
Ciphertext* RefineKeyTest::ciphertext_ = nullptr;

TEST_P(RefineKeyTest, MendsTheKey) {
    FullKey key = GetParam().key;
    refine_key(key, *ciphertext_, *trigrams_);
    EXPECT_EQ(key_arguments(key), key_arguments(SHORT_KEY));
    EXPECT_EQ(key.score, score_key(SHORT_KEY, *ciphertext_, *trigrams_));
}

INSTANTIATE_TEST_SUITE_P(NearMisses, RefineKeyTest, testing::ValuesIn(DAMAGES),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Dealt as units, each key refined from its text in a runner built from the batch's bytes,
// the keys come back as the threads of one process refine them: the key itself, both.
// Every order of the sixes letters tried against the whole decipherment's score: the order
// left is the given one unless another scores strictly more, then the first best in
// next_permutation's order; at the key's settings and at wrong ones, from damaged keys.
TEST_F(RefineKeyTest, OrderOfTheSixesLettersIsTheFirstBestOfAllOrders) {
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, ciphertext_->letters, ciphertext_->n, *trigrams_);
    for (const Damage& damage : DAMAGES) {
        set_incremental_settings(*climb, damage.key.settings);
        FullKey expected = damage.key;
        std::int32_t best = score_key(expected, *ciphertext_, *trigrams_);
        FullKey order = damage.key;
        std::sort(order.alphabet, order.alphabet + SIXES_LETTERS);
        do {
            const std::int32_t score = score_key(order, *ciphertext_, *trigrams_);
            if (score > best) best = score, expected = order;
        } while (std::next_permutation(order.alphabet, order.alphabet + SIXES_LETTERS));
        FullKey ordered = damage.key;
        EXPECT_EQ(order_sixes_letters(*climb, ordered.alphabet), best) << damage.name;
        EXPECT_EQ(key_arguments(ordered), key_arguments(expected)) << damage.name;
    }
}

TEST_F(RefineKeyTest, SameKeysAsUnitsOfWork) {
    std::vector<FullKey> here = {DAMAGES[0].key, DAMAGES[1].key};  // the quickest two to mend
    std::vector<FullKey> dealt = here;
    refine_keys(here, *ciphertext_, *trigrams_, Workers{nullptr, 2, nullptr});
    const UnitDealer elsewhere = elsewhere_dealer();
    refine_keys(dealt, *ciphertext_, *trigrams_, Workers{&elsewhere, 2, nullptr});
    ASSERT_EQ(dealt.size(), here.size());
    for (std::size_t k = 0; k < here.size(); ++k) {
        EXPECT_EQ(key_arguments(dealt[k]), key_arguments(SHORT_KEY)) << DAMAGES[k].name;
        EXPECT_EQ(key_arguments(dealt[k]), key_arguments(here[k])) << DAMAGES[k].name;
        EXPECT_EQ(dealt[k].score, here[k].score) << DAMAGES[k].name;
    }
}

// With each round's climbs dealt as units (on threads, or each read from its bytes alone as
// another process reads it), the refinement takes the same steps: the same key and score as
// one climb through them, for a key whose switch must move and one whose letters must.
TEST_F(RefineKeyTest, DealtClimbsRefineAsOneClimbDoes) {
    const UnitDealer elsewhere = elsewhere_dealer();
    for (const Damage& damage : {DAMAGES[3], DAMAGES[5], DAMAGES[0]}) {
        FullKey here = damage.key;
        refine_key(here, *ciphertext_, *trigrams_);
        for (const Workers& workers : {Workers{nullptr, 3, nullptr}, Workers{&elsewhere, 1, nullptr}}) {
            FullKey dealt = damage.key;
            refine_key(dealt, *ciphertext_, *trigrams_, workers);
            EXPECT_EQ(key_arguments(dealt), key_arguments(here)) << damage.name;
            EXPECT_EQ(dealt.score, here.score) << damage.name;
        }
    }
}

// A key one step off on three switches at once (a German 200-letter message was called solved
// with such a key, 84 % of its plaintext right) is mended by the settings next to it, the
// wrapping from position 1 to 25 included; the right key stays as it is.
TEST_F(RefineKeyTest, NearbySettingsMendAKeyOffOnSeveralSwitches) {
    auto shorter = std::make_unique<Ciphertext>(*ciphertext_);
    shorter->n = 200;
    FullKey off = make_key("VCXMTP", "KWRJZSAFDBGOEUIQLHNY", 19, 1, 20, 1, Motion{1, 0, 2});
    off.score = score_key(off, *shorter, *trigrams_);
    FullKey dealt = off;
    EXPECT_TRUE(refine_nearby_settings(off, *shorter, *trigrams_));
    EXPECT_EQ(key_arguments(off), key_arguments(SHORT_KEY));
    EXPECT_EQ(off.score, score_key(SHORT_KEY, *shorter, *trigrams_));
    // Its climbs as units read from their bytes alone: the same key.
    const UnitDealer elsewhere = elsewhere_dealer();
    EXPECT_TRUE(refine_nearby_settings(dealt, *shorter, *trigrams_, Workers{&elsewhere, 1, nullptr}));
    EXPECT_EQ(key_arguments(dealt), key_arguments(off));
    EXPECT_EQ(dealt.score, off.score);
    FullKey right = SHORT_KEY;
    right.score = score_key(right, *shorter, *trigrams_);
    EXPECT_FALSE(refine_nearby_settings(right, *shorter, *trigrams_));
    EXPECT_EQ(key_arguments(right), key_arguments(SHORT_KEY));
}

}  // namespace
