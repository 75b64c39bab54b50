// The sixes stage as the solve runs it: the attack, the pairs' and triples' searches and, on a
// short message, the wide search.
#include "solve/sixes/sixes_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<std::uint8_t> fixture_letters(const char* name) {
    std::ifstream file(fixture_path(name));
    std::vector<std::uint8_t> message;
    for (std::istreambuf_iterator<char> it(file), end; it != end; ++it)
        if (*it >= 'A' && *it <= 'Z') message.push_back(static_cast<std::uint8_t>(*it));
    return message;
}

std::string candidate_text(const SixesCandidate& candidate) {
    return std::string(reinterpret_cast<const char*>(candidate.sixes), SIXES_LETTERS) + "@" +
           std::to_string(candidate.position);
}

// The stage's candidates as "LETTERS@POSITION", and with `probes` that many further ones.
std::vector<std::string> stage_candidates(const std::vector<std::uint8_t>& message, int wide_below, int probes = 0,
                                          std::vector<std::string>* probed = nullptr) {
    ScratchFolder folder;
    SixesStage stage;
    stage.cipher_path = "cipher.txt";
    stage.source_path = english_tables().path.c_str();
    stage.source = &english_tables().source;
    stage.message = &message;
    stage.report_path = (folder.path / "cipher_6.txt").string();
    stage.statistics_path = (folder.path / "bicount.TXT").string();
    stage.workers.threads = 2;
    stage.wide_below = wide_below;
    stage.probes = probes;
    auto ciphertext = std::make_unique<Ciphertext>();
    std::vector<SixesCandidate> candidates, further;
    EXPECT_TRUE(run_sixes_stage(stage, *ciphertext, candidates, quiet_reporter(), &further));
    std::vector<std::string> texts;
    for (const SixesCandidate& candidate : candidates) texts.push_back(candidate_text(candidate));
    if (probed)
        for (const SixesCandidate& candidate : further) probed->push_back(candidate_text(candidate));
    return texts;
}

std::string first_candidate(const std::vector<std::uint8_t>& message, int wide_below) {
    const std::vector<std::string> candidates = stage_candidates(message, wide_below);
    return candidates.empty() ? "" : candidates[0];
}

// 300 letters whose key's six letters the triples' climbs from the pairs' results miss; the
// wide search, seeded with them, puts the key's letters and position first.
TEST(SixesStageTest, WideSearchFindsLettersThatTheTriplesClimbsMiss) {
    const std::vector<std::uint8_t> message = fixture_letters("solve/wide_sixes_cipher.txt");
    ASSERT_EQ(message.size(), 300u);
    EXPECT_NE(first_candidate(message, 0), "YMJHNG@25");
    EXPECT_EQ(first_candidate(message, WIDE_SIXES_LETTERS), "YMJHNG@25");
}

// Two 300-letter messages whose key's letters one wide search leaves out of the three
// candidates: in the first its best letters are in doubt and the second search finds the key's;
// in the second they come second in the wide search, after a wrong set, and used to be taken only
// after the triples', the pairs' and the attack's firsts.
TEST(SixesStageTest, WideSearchSearchesAgainAndItsSecondComesSecond) {
    const std::vector<std::string> again =
        stage_candidates(fixture_letters("solve/wide_again_cipher.txt"), WIDE_SIXES_LETTERS);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again[0], "MFGIAZ@5");
    const std::vector<std::string> second =
        stage_candidates(fixture_letters("solve/wide_second_cipher.txt"), WIDE_SIXES_LETTERS);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[1], "MKYHBR@10");
}

// 300 letters whose three candidates all miss the key; the seven probes after them begin with
// the key's position and four of its letters. Asking for probes leaves the candidates, and the
// wide search whose best seed its next searches, as they were without (those three).
TEST(SixesStageTest, ProbesComeAfterTheCandidatesAndLeaveThemAsTheyWere) {
    const std::vector<std::uint8_t> message = fixture_letters("solve/probe_cipher.txt");
    std::vector<std::string> probed;
    const std::vector<std::string> candidates = stage_candidates(message, WIDE_SIXES_LETTERS, 7, &probed);
    EXPECT_EQ(candidates, (std::vector<std::string>{"KZMWYC@19", "WYKZGM@13", "HYKZGC@13"}));
    ASSERT_EQ(probed.size(), 7u);
    EXPECT_EQ(probed[0], "CZWKJG@21");
    for (const std::string& probe : probed)
        EXPECT_EQ(std::find(candidates.begin(), candidates.end(), probe), candidates.end()) << probe;
}

}  // namespace
