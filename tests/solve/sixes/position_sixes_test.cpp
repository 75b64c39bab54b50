// The six letters searched at each sixes start position on its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "solve/sixes/position_sixes.h"
#include "solve/sixes/sixes_triples.h"
#include "support/english_tables.h"
#include "support/program_run.h"
#include "support/unit_dealers.h"

using namespace purple;

namespace {

std::unique_ptr<Ciphertext> ciphertext_of(const std::string& fixture) {
    std::vector<std::uint8_t> letters;
    EXPECT_TRUE(read_message_letters(fixture_path(fixture).c_str(), letters));
    auto ciphertext = std::make_unique<Ciphertext>();
    std::memcpy(ciphertext->letters, letters.data(), letters.size());
    ciphertext->n = static_cast<int>(letters.size());
    return ciphertext;
}

std::string text_of(const std::vector<SixesCandidate>& found) {
    std::string text;
    for (const SixesCandidate& candidate : found)
        text += std::string(reinterpret_cast<const char*>(candidate.sixes), SIXES_LETTERS) + "@" +
                std::to_string(candidate.position) + " ";
    return text;
}

}  // namespace

// Best first by the likelihood at each result's own position, and the same on one thread, on
// two, and as units run by another process.
TEST(PositionSixesTest, LikeliestFirstAndTheSameWhereverItRuns) {
    const auto ciphertext = ciphertext_of("solve/day/m1.txt");
    TripleModel triples;
    ASSERT_TRUE(build_triple_model(english_tables().source, triples));
    const std::vector<SixesCandidate> one = search_sixes_by_position(triples, *ciphertext, 6, Workers{nullptr, 1, nullptr});
    ASSERT_EQ(one.size(), 6u);
    for (std::size_t k = 1; k < one.size(); ++k)
        EXPECT_GE(sixes_triple_likelihood(triples, *ciphertext, one[k - 1].sixes, one[k - 1].position - 1),
                  sixes_triple_likelihood(triples, *ciphertext, one[k].sixes, one[k].position - 1))
            << text_of(one);
    const UnitDealer dealer = elsewhere_dealer();
    EXPECT_EQ(text_of(one), text_of(search_sixes_by_position(triples, *ciphertext, 6, Workers{nullptr, 2, nullptr})));
    EXPECT_EQ(text_of(one), text_of(search_sixes_by_position(triples, *ciphertext, 6, Workers{&dealer, 1, nullptr})));
}

// Stopped before it starts (Ctrl-C, a time limit), the search hands on nothing.
TEST(PositionSixesTest, StoppedSearchGivesNoCandidates) {
    const auto ciphertext = ciphertext_of("solve/day/m1.txt");
    TripleModel triples;
    ASSERT_TRUE(build_triple_model(english_tables().source, triples));
    const std::atomic<bool> stop{true};
    EXPECT_TRUE(search_sixes_by_position(triples, *ciphertext, 6, Workers{nullptr, 2, &stop}).empty());
}
