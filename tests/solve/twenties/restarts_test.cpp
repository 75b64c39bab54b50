// The restart search: random-start climbs over the combinations of start positions.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "solve/twenties/restarts.h"
#include "solve/outcome/verdict.h"
#include "support/cipher_file.h"
#include "support/english_tables.h"
#include "support/program_run.h"
#include "support/unit_dealers.h"

using namespace purple;

namespace {

class RestartSearchTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        trigrams_ = &english_tables().trigrams;
        ciphertext_ = read_cipher_file(fixture_path("solve/restart_cipher.txt")).release();
    }
    static void TearDownTestSuite() {
        delete ciphertext_;
    }

    // The search for the fixture's sixes letters, switch 1 from 25 (where its key starts).
    static RestartSearch search(int threads) {
        RestartSearch made;
        made.ciphertext = ciphertext_;
        made.trigrams = trigrams_;
        std::memcpy(made.candidate.sixes, "VCXMTP", SIXES_LETTERS);
        made.candidate.position = 18;
        made.switch1_from = 25;
        made.workers.threads = threads;
        made.good_enough = readable_score(english_tables().score_per_group,
                                          ciphertext_->n);
        made.progress_seconds = 1000;
        return made;
    }

    static const NgramTable* trigrams_;
    static Ciphertext* ciphertext_;
};

const NgramTable* RestartSearchTest::trigrams_ = nullptr;
Ciphertext* RestartSearchTest::ciphertext_ = nullptr;

std::string twenties_of(const FullKey& key) {
    return std::string(reinterpret_cast<const char*>(key.alphabet + SIXES_LETTERS), TWENTIES_LETTERS);
}

TEST_F(RestartSearchTest, FindsTheKeyTheSameWayOnAnyNumberOfThreads) {
    const RestartSearch two_threads = search(2);
    const FullKey found = run_restart_search(two_threads, quiet_reporter());
    EXPECT_GE(found.score, two_threads.good_enough);
    EXPECT_EQ(twenties_of(found), "KWRJZSAFDBGOEUIQLHNY");
    EXPECT_EQ(found.settings.sixes_start, 17);
    EXPECT_EQ(found.settings.twenties_start[0], 24);
    EXPECT_EQ(found.settings.twenties_start[1], 18);
    EXPECT_EQ(found.settings.twenties_start[2], 3);
    EXPECT_EQ(motion_digits(found.settings.motion), "123");

    // One thread deals a sweep at a time, three the six motions' sweeps at once: the search
    // still takes them in turn, each sweep's checkpoint the same, and ends at the same one.
    std::vector<std::string> sweeps[2];
    FullKey again[2];
    for (int k = 0; k < 2; ++k) {
        RestartSearch counted = search(k == 0 ? 1 : 3);
        counted.sweep_done = [&sweeps, k](int done, const FullKey& best) {
            sweeps[k].push_back(std::to_string(done) + " " + key_arguments(best) + " " + std::to_string(best.score));
        };
        again[k] = run_restart_search(counted, quiet_reporter());
        EXPECT_EQ(twenties_of(again[k]), twenties_of(found));
        EXPECT_EQ(again[k].score, found.score);
    }
    EXPECT_FALSE(sweeps[0].empty());
    EXPECT_EQ(sweeps[1], sweeps[0]);

    // As units of work, each read from its bytes alone (the climbs' floors among them).
    RestartSearch as_units = search(1);
    const UnitDealer elsewhere = elsewhere_dealer();
    as_units.workers.dealer = &elsewhere;
    const FullKey dealt = run_restart_search(as_units, quiet_reporter());
    EXPECT_EQ(twenties_of(dealt), twenties_of(found));
    EXPECT_EQ(dealt.score, found.score);
}

// The screen sees the best key of every sweep in turn; the one it takes ends the search and is
// what it returns, whatever scored best.
TEST_F(RestartSearchTest, EndsWithTheKeyTheScreenTakes) {
    RestartSearch screened = search(2);
    screened.good_enough = INT32_MAX;
    std::vector<FullKey> seen;
    screened.screen = [&seen](const FullKey& key) {
        seen.push_back(key);
        return seen.size() == 2;
    };
    const FullKey key = run_restart_search(screened, quiet_reporter());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(motion_digits(seen[0].settings.motion), "123");
    EXPECT_EQ(motion_digits(key.settings.motion), "132");
    EXPECT_EQ(twenties_of(key), twenties_of(seen[1]));
    EXPECT_EQ(key.score, seen[1].score);
}

TEST_F(RestartSearchTest, StopsWhenAskedWithTheSixesLettersAsGiven) {
    RestartSearch stopped = search(2);
    const std::atomic<bool> stop{true};
    stopped.workers.stop = &stop;
    const FullKey key = run_restart_search(stopped, quiet_reporter());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.alphabet), SIXES_LETTERS), "VCXMTP");
    EXPECT_EQ(key.settings.sixes_start, 17);
}

}  // namespace

TEST_F(RestartSearchTest, ItsProgressLinesCarryTheWholeSolvesTimeLeft) {
    RestartSearch made = search(1);
    made.progress_seconds = 0;  // a line after every sweep
    made.rounds = 1;
    made.good_enough = INT32_MAX;  // all six sweeps of the round
    std::vector<double> shares;
    made.whole_left = [&shares](double share) {
        shares.push_back(share);
        return std::string(" | whole solve: at most about 9s, if no key reads sooner");
    };
    std::string lines;
    Reporter reporter;
    reporter.progress = [&lines](std::string_view text) { lines += text; };
    run_restart_search(made, reporter);
    ASSERT_FALSE(shares.empty());
    EXPECT_NE(lines.find("| time left for all rounds: about "), std::string::npos) << lines;
    EXPECT_NE(lines.find(" | whole solve: at most about 9s, if no key reads sooner\n[restarts] best "), std::string::npos);
    // The share of the sweeps done, rising to all of them.
    for (std::size_t k = 1; k < shares.size(); ++k) EXPECT_GT(shares[k], shares[k - 1]);
    EXPECT_GT(shares.front(), 0);
    EXPECT_EQ(shares.back(), 1);
}
