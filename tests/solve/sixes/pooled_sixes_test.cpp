// The sixes letters of a day's messages found from all of them together.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "solve/sixes/pooled_sixes.h"
#include "solve/sixes/sixes_triples.h"
#include "support/english_tables.h"
#include "support/unit_dealers.h"
#include "support/program_run.h"
#include "support/text_reporter.h"

using namespace purple;

namespace {

std::vector<std::uint8_t> day_message(int k, const std::string& day = "day") {
    std::vector<std::uint8_t> letters;
    EXPECT_TRUE(read_message_letters(fixture_path("solve/" + day + "/m" + std::to_string(k) + ".txt").c_str(), letters));
    return letters;
}

std::string letters_of(const std::uint8_t* sixes) {
    return std::string(reinterpret_cast<const char*>(sixes), SIXES_LETTERS);
}

const std::uint8_t* codes(const char* letters) {
    return reinterpret_cast<const std::uint8_t*>(letters);
}

}  // namespace

// Three 150-letter messages under the rare sixes letters PSKMDG, at sixes positions 13, 4 and
// 20. Each alone reads better under some other letters; together they give the key's.
TEST(PooledSixesTest, FindsLettersThatNoMessageShowsAlone) {
    const std::vector<std::uint8_t> m1 = day_message(1), m2 = day_message(2), m3 = day_message(3);
    const std::vector<const std::vector<std::uint8_t>*> day = {&m1, &m2, &m3};
    TripleModel triples;
    ASSERT_TRUE(build_triple_model(english_tables().source, triples));
    const std::vector<int> positions = {13, 4, 20};
    for (int k = 0; k < 3; ++k) {
        const std::vector<const std::vector<std::uint8_t>*> alone = {day[static_cast<std::size_t>(k)]};
        const std::vector<PooledSixes> found = climb_pooled_sixes(triples, alone, {}, 4, 1, Workers{nullptr, 2, nullptr});
        ASSERT_EQ(found.size(), 1u);
        EXPECT_GT(found[0].likelihood, pooled_sixes_likelihood(triples, alone, codes("PSKMDG"))) << k;
    }

    PooledSearch search;
    search.workers.threads = 2;
    search.searches = 3;  // the key's letters stand 4.4 above the next: in doubt, the search would go on
    const std::vector<PooledSixes> found = pooled_sixes_candidates(english_tables().source, day, search);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(letters_of(found[0].sixes), "PSKMDG");
    EXPECT_EQ(found[0].positions, positions);
    std::vector<int> key_positions;
    EXPECT_DOUBLE_EQ(found[0].likelihood, pooled_sixes_likelihood(triples, day, codes("PSKMDG"), &key_positions));
    EXPECT_EQ(key_positions, positions);
    EXPECT_GT(found[0].likelihood, found[1].likelihood);
}

// Six 100-letter messages under HWPTFD: its letters score 14.6 above any others found, but
// the first three searches miss them (a climb from a random guess seldom ends there). The
// search goes on while the best letters are in doubt, saying so, and ends once they stand clear.
TEST(PooledSixesTest, SearchesAgainWhileTheBestLettersAreInDoubt) {
    std::vector<std::vector<std::uint8_t>> letters;
    for (int k = 1; k <= 6; ++k) letters.push_back(day_message(k, "day_doubt"));
    std::vector<const std::vector<std::uint8_t>*> day;
    for (const std::vector<std::uint8_t>& message : letters) day.push_back(&message);
    TextReporter progress;
    const Reporter reporter = progress.reporter();
    PooledSearch search;
    search.count = 2;
    search.workers.threads = 2;
    search.reporter = &reporter;
    search.progress_seconds = 0;
    const std::vector<PooledSixes> found = pooled_sixes_candidates(english_tables().source, day, search);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(letters_of(found[0].sixes), "HWPTFD");
    EXPECT_TRUE(pooled_sixes_clear(found));
    const std::string text = progress.text();
    EXPECT_NE(text.find("[sixes] search 2 of up to 32, best "), std::string::npos) << text;
    EXPECT_NE(text.find("[sixes] search 4 of up to 32, best HWPTFD, 14.6 above the next letters\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("search 5 "), std::string::npos) << text;
}

// The climbs and annealing runs share out among threads, or as units of work among the ranks
// of an MPI job, without changing the outcome.
TEST(PooledSixesTest, SameOnOneAndTwoThreadsAndAsUnits) {
    const std::vector<std::uint8_t> m1 = day_message(1);
    const std::vector<const std::vector<std::uint8_t>*> day = {&m1};
    TripleModel triples;
    ASSERT_TRUE(build_triple_model(english_tables().source, triples));
    const std::vector<SixLetters> seeds = {{'P', 'S', 'K', 'A', 'B', 'C'}};
    const std::vector<PooledSixes> one = climb_pooled_sixes(triples, day, seeds, 2, 3, Workers{nullptr, 1, nullptr});
    ASSERT_EQ(one.size(), 3u);
    const UnitDealer dealers[] = {local_unit_dealer(2), elsewhere_dealer()};
    const std::vector<PooledSixes> others[] = {
        climb_pooled_sixes(triples, day, seeds, 2, 3, Workers{nullptr, 2, nullptr}),
        climb_pooled_sixes(triples, day, seeds, 2, 3, Workers{&dealers[0], 1, nullptr}),
        climb_pooled_sixes(triples, day, seeds, 2, 3, Workers{&dealers[1], 1, nullptr}),
    };
    for (const std::vector<PooledSixes>& other : others) {
        ASSERT_EQ(one.size(), other.size());
        for (std::size_t k = 0; k < one.size(); ++k) {
            EXPECT_EQ(letters_of(one[k].sixes), letters_of(other[k].sixes));
            EXPECT_EQ(one[k].positions, other[k].positions);
            EXPECT_EQ(one[k].close_positions, other[k].close_positions);
            EXPECT_EQ(one[k].likelihood, other[k].likelihood);
        }
    }
}

// Stopped before it starts (Ctrl-C, a time limit), the search hands on no unweighed guess.
TEST(PooledSixesTest, StoppedSearchGivesNoCandidates) {
    const std::vector<std::uint8_t> m1 = day_message(1);
    const std::atomic<bool> stop{true};
    PooledSearch search;
    search.workers.threads = 2;
    search.workers.stop = &stop;
    EXPECT_TRUE(pooled_sixes_candidates(english_tables().source, {&m1, &m1}, search).empty());
}

// Stopped while a batch is dealt, the units not yet begun give nothing: the search keeps the
// one climb that ran, weighed, and deals no annealing runs.
TEST(PooledSixesTest, UnitsBegunAfterTheStopGiveNoResult) {
    const std::vector<std::uint8_t> m1 = day_message(1);
    const std::vector<const std::vector<std::uint8_t>*> day = {&m1};
    TripleModel triples;
    ASSERT_TRUE(build_triple_model(english_tables().source, triples));
    std::atomic<bool> stop{false};
    int dealt = 0;
    UnitDealer one_then_stop;
    one_then_stop.deal = [&](const UnitBatch& batch, const RunUnit& run, std::vector<std::string>& results) {
        ++dealt;
        results.clear();
        for (const std::string& input : batch.inputs) {
            results.push_back(run(input));
            stop = true;
        }
    };
    const std::vector<SixLetters> seeds = {{'P', 'S', 'K', 'A', 'B', 'C'}};
    const std::vector<PooledSixes> found = climb_pooled_sixes(triples, day, seeds, 4, 3, Workers{&one_then_stop, 1, &stop});
    EXPECT_EQ(dealt, 1);
    ASSERT_EQ(found.size(), 1u);
    std::vector<int> positions;
    EXPECT_DOUBLE_EQ(found[0].likelihood, pooled_sixes_likelihood(triples, day, found[0].sixes, &positions));
    EXPECT_EQ(found[0].positions, positions);
}
