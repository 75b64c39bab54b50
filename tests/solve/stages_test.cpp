// The solver's stages on their own: candidates from the sixes climbs, refinement of damaged
// keys, and the text of the solution file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "solve/twenties/refine.h"
#include "solve/sixes/sixes_stage.h"
#include "solve/outcome/solution.h"
#include "solve/outcome/solution_json.h"
#include "support/cipher_file.h"
#include "support/english_tables.h"
#include "support/program_run.h"
#include "support/unit_dealers.h"

using namespace purple;

namespace {

// Takes three stages of the solver separately, with keys built by a helper that accepts positions
// counted from 1 and stores them from 0, while the motion is stored as given. Damaged copies of
// one known key are refined, singly and as a batch, and must come back as that key with its score.
// Hand-filled climbs then show how candidates are ranked and repeats dropped. Last, solutions
// filled in by hand are rendered as text and as JSON and compared with the exact output, where
// positions and motion appear counted from 1.
FullKey make_key(const char* sixes, const char* twenties, int sixes_start, int t1, int t2, int t3, Motion motion) {
    FullKey key;
    std::memcpy(key.alphabet, sixes, SIXES_LETTERS);
    std::memcpy(key.alphabet + SIXES_LETTERS, twenties, TWENTIES_LETTERS);
    key.settings.sixes_start = sixes_start - 1;
    key.settings.twenties_start[0] = t1 - 1;
    key.settings.twenties_start[1] = t2 - 1;
    key.settings.twenties_start[2] = t3 - 1;
    key.settings.motion = motion;
    return key;
}

// The key of tests/solve/short_cipher.txt.
const FullKey SHORT_KEY = make_key("VCXMTP", "KWRJZSAFDBGOEUIQLHNY", 18, 25, 19, 2, Motion{1, 0, 2});

struct Damage {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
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

// Serves both the parameterized test and the plain TEST_F below. GoogleTest treats these as two
// suites, so the set-up and tear-down run once for each, and a TEST_F body must not call GetParam.
class RefineKeyTest : public testing::TestWithParam<Damage> {
protected:
    static void SetUpTestSuite() {
        // Borrowed from the shared tables, so the tear-down leaves it alone.
        trigrams_ = &english_tables().trigrams;
        // release() hands ownership to the static pointer, and TearDownTestSuite must delete it.
        // The tests of a suite share this one message and only read it.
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
    // A copy, because refine_key changes the key in place and the parameter is const.
    FullKey key = GetParam().key;
    refine_key(key, *ciphertext_, *trigrams_);
    EXPECT_EQ(key_arguments(key), key_arguments(SHORT_KEY));
    // Refinement must also leave the score in the key, equal to what scoring the true key afresh
    // gives.
    EXPECT_EQ(key.score, score_key(SHORT_KEY, *ciphertext_, *trigrams_));
}

// The lambda names each case after its damage, as in
// NearMisses/RefineKeyTest.MendsTheKey/slow_switch_one_off, so a failure says which kind of damage
// was not mended.
INSTANTIATE_TEST_SUITE_P(NearMisses, RefineKeyTest, testing::ValuesIn(DAMAGES),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Dealt as units, each key refined from its text in a runner built from the batch's bytes,
// the keys come back as the threads of one process refine them: the key itself, both.
TEST_F(RefineKeyTest, SameKeysAsUnitsOfWork) {
    std::vector<FullKey> here = {DAMAGES[0].key, DAMAGES[1].key};  // the quickest two to mend
    // Copied before the first refinement, so both runs start from the same damaged keys.
    std::vector<FullKey> dealt = here;
    // With no dealer the work stays in this process, on two threads.
    refine_keys(here, *ciphertext_, *trigrams_, Workers{nullptr, 2, nullptr});
    // Kept in a named variable because Workers holds only its address, and it must live until
    // refine_keys returns.
    const UnitDealer elsewhere = elsewhere_dealer();
    refine_keys(dealt, *ciphertext_, *trigrams_, Workers{&elsewhere, 2, nullptr});
    ASSERT_EQ(dealt.size(), here.size());
    for (std::size_t k = 0; k < here.size(); ++k) {
        EXPECT_EQ(key_arguments(dealt[k]), key_arguments(SHORT_KEY)) << DAMAGES[k].name;
        EXPECT_EQ(key_arguments(dealt[k]), key_arguments(here[k])) << DAMAGES[k].name;
        EXPECT_EQ(dealt[k].score, here[k].score) << DAMAGES[k].name;
    }
}

// Letters and score lie in parallel arrays indexed by retry, so both are written together; retry
// must be below SIXES_RETRIES.
void set_climb(PositionClimbs& climbs, int retry, const char* sixes, std::int32_t score) {
    std::memcpy(climbs.sixes[retry], sixes, SIXES_LETTERS);
    climbs.score[retry] = score;
}

TEST(SixesCandidatesTest, BestFirstOneForEachLetterSetAndPosition) {
    std::vector<PositionClimbs> climbs(3);
    // Fills each retry with the same weak result, so no slot is left unset and the three positions
    // tie at 10 for the last place.
    for (PositionClimbs& position : climbs)
        for (int retry = 0; retry < SIXES_RETRIES; ++retry) set_climb(position, retry, "ABCDEF", 10);
    set_climb(climbs[0], 5, "KEMUBC", 900);
    set_climb(climbs[0], 6, "EKMUBC", 950);  // the same letters at the same position: only the best counts
    set_climb(climbs[2], 1, "KEMUBC", 800);  // the same letters elsewhere: a candidate of its own
    set_climb(climbs[1], 7, "QEMUBC", 850);
    // An exact duplicate, letters and score alike, which must still give one candidate.
    set_climb(climbs[1], 8, "QEMUBC", 850);

    // 11 is the position number of climbs[0], so climbs[2] becomes 13. Of the ABCDEF results tied
    // at 10, the earliest position, 11, takes the fourth place.
    const std::vector<SixesCandidate> picked = pick_sixes_candidates(climbs, 11, 4);
    ASSERT_EQ(picked.size(), 4u);
    const char* letters[] = {"EKMUBC", "QEMUBC", "KEMUBC", "ABCDEF"};
    const int positions[] = {11, 12, 13, 11};
    const std::int32_t scores[] = {950, 850, 800, 10};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(picked[k].sixes), SIXES_LETTERS), letters[k]) << k;
        EXPECT_EQ(picked[k].position, positions[k]) << k;
        EXPECT_EQ(picked[k].score, scores[k]) << k;
    }
}

TEST(SolutionTextTest, KeyAsPurpleMachineTakesItAndPlaintextInGroups) {
    Solution solution;
    solution.cipher_path = "dir/msg.txt";
    solution.source_path = "english.txt";
    solution.key = make_key("KEMUBC", "RDLVGAQPXNSZTOYHIWFJ", 25, 2, 8, 2, Motion{2, 0, 1});
    // The score and the expected score are set by hand and only printed; nothing here computes
    // them.
    solution.key.score = 2109;
    solution.expected_score = 2400;
    solution.status = SolveStatus::stopped;
    auto ciphertext = std::make_unique<Ciphertext>();
    const std::string plain = "THEQUICKBROWNFOXJUMPSOVERTHELAZYDOGANDTHENSOMEMORELETTERSX";  // 58 letters
    LetterSets<std::uint8_t> letters = split_alphabet(solution.key.alphabet);
    encipher_text(solution.key.settings, letters, reinterpret_cast<const std::uint8_t*>(plain.data()),
                  static_cast<int>(plain.size()), ciphertext->letters);
    // The length is set by hand because encipher_text gets only the letters array to fill, and the
    // lines below read the length from the ciphertext.
    ciphertext->n = static_cast<std::int32_t>(plain.size());

    solution.plaintext = decipher_key(solution.key, *ciphertext);
    // Equal to the message's length, so the first expected text has no "letters:" line.
    solution.searched_letters = ciphertext->n;
    // Ten groups of five fill a line: 50 of the 58 letters stand on the first and the other 8 on
    // the second, ending in a short group. Motion{2, 0, 1} prints as 312, one added to each
    // number.
    EXPECT_EQ(solution_text(solution),
              "cipher file: dir/msg.txt\n"
              "stats. file: english.txt\n"
              "\n"
              "key: --sixes KEMUBC --twenties RDLVGAQPXNSZTOYHIWFJ --positions 25,2,8,2 --motion 312\n"
              "score: 2109 (real text of this length: about 2400)\n"
              "status: stopped: the best key found before the stop\n"
              "\n"
              "plaintext:\n"
              "THEQU ICKBR OWNFO XJUMP SOVER THELA ZYDOG ANDTH ENSOM EMORE\n"
              "LETTE RSX\n");
    // A message longer than the search's share says so above the whole plaintext.
    solution.searched_letters = 50;
    const std::string text = solution_text(solution);
    // Searches for the status, letters and plaintext lines as one run, which fixes their order and
    // the blank line between them.
    EXPECT_NE(text.find("status: stopped: the best key found before the stop\n"
                        "letters: the message has 58; the search used the first 50, the key deciphers them all\n\n"
                        "plaintext:\n"),
              std::string::npos);
}

TEST(SolutionJsonTest, FieldsAndEscapes) {
    Solution solution;
    solution.cipher_path = "dir/\"odd\\name\".txt";
    solution.source_path = std::string("tab\there");
    solution.key = make_key("KEMUBC", "RDLVGAQPXNSZTOYHIWFJ", 25, 2, 8, 2, Motion{2, 0, 1});
    solution.key.score = 2109;
    solution.expected_score = 2400;
    solution.status = SolveStatus::not_solved;
    solution.plaintext = "ABCDE";
    solution.searched_letters = 5;
    EXPECT_EQ(solution_json(solution),
              "{\n"
              "  \"cipher_file\": \"dir/\\\"odd\\\\name\\\".txt\",\n"
              "  \"stats_file\": \"tab\\u0009here\",\n"
              "  \"sixes\": \"KEMUBC\",\n"
              "  \"twenties\": \"RDLVGAQPXNSZTOYHIWFJ\",\n"
              "  \"positions\": [25, 2, 8, 2],\n"
              "  \"motion\": \"312\",\n"
              "  \"key\": \"--sixes KEMUBC --twenties RDLVGAQPXNSZTOYHIWFJ --positions 25,2,8,2 --motion 312\",\n"
              "  \"score\": 2109,\n"
              "  \"real_text_score\": 2400,\n"
              "  \"status\": \"not_solved\",\n"
              "  \"status_text\": \"not solved: the plaintext does not read as text\",\n"
              "  \"message_letters\": 5,\n"
              "  \"searched_letters\": 5,\n"
              "  \"plaintext\": \"ABCDE\"\n"
              "}\n");
}

}  // namespace
