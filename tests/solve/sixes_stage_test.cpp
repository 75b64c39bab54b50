// The sixes stage as the solve runs it: the attack, the pairs' and triples' searches and, on a
// short message, the wide search.
#include "solve/sixes_stage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/console_capture.h"
#include "support/english_tables.h"
#include "support/program_run.h"

using namespace purple;

namespace {

std::string first_candidate(const std::vector<std::uint8_t>& message, int wide_below) {
    ScratchFolder folder;
    SixesStage stage;
    stage.cipher_path = "wide_sixes_cipher.txt";
    stage.source_path = english_tables().path.c_str();
    stage.source = &english_tables().source;
    stage.message = &message;
    stage.report_path = (folder.path / "cipher_6.txt").string();
    stage.statistics_path = (folder.path / "bicount.TXT").string();
    stage.threads = 2;
    stage.wide_below = wide_below;
    auto ciphertext = std::make_unique<Ciphertext>();
    std::vector<SixesCandidate> candidates;
    EXPECT_TRUE(run_sixes_stage(stage, *ciphertext, candidates, quiet_reporter()));
    if (candidates.empty()) return "";
    return std::string(reinterpret_cast<const char*>(candidates[0].sixes), SIXES_LETTERS) + "@" +
           std::to_string(candidates[0].position);
}

// 300 letters whose key's six letters the triples' climbs from the pairs' results miss; the
// wide search, seeded with them, puts the key's letters and position first.
TEST(SixesStageTest, WideSearchFindsLettersThatTheTriplesClimbsMiss) {
    std::ifstream file(fixture_path("solve/wide_sixes_cipher.txt"));
    std::vector<std::uint8_t> message;
    for (std::istreambuf_iterator<char> it(file), end; it != end; ++it)
        if (*it >= 'A' && *it <= 'Z') message.push_back(static_cast<std::uint8_t>(*it));
    ASSERT_EQ(message.size(), 300u);
    EXPECT_NE(first_candidate(message, 0), "YMJHNG@25");
    EXPECT_EQ(first_candidate(message, WIDE_SIXES_LETTERS), "YMJHNG@25");
}

}  // namespace
