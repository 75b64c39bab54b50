// The twenties stage's rounds: every motion goes through the same combinations whatever the
// threads, and a record that reads ends the stage at the end of its round.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "solve/outcome/solution.h"
#include "solve/twenties/twenties_stage.h"
#include "solve/outcome/verdict.h"
#include "support/cipher_file.h"
#include "support/english_tables.h"
#include "support/program_run.h"

using namespace purple;

namespace {

std::string report_path(const ScratchFolder& folder, int threads, int motion) {
    char name[32];
    std::snprintf(name, sizeof name, "t%d_%d.txt", threads, motion);
    return (folder.path / name).string();
}

struct StageRun {
    int reached = -1;
    MotionOutcome outcomes[MOTION_COUNT];
};

// The fixture's right sixes letters, switch 1 from 25 (where its key starts: motion 213,
// switches 2 and 3 at 19 and 2, the 452nd of 625 combinations).
StageRun run_stage(const Ciphertext& ciphertext, int threads, const ScratchFolder& folder) {
    TwentiesStage stage;
    stage.cipher_path = "short_cipher.txt";
    stage.source_path = "sample_english.txt";
    stage.trigrams = &english_tables().trigrams;
    std::memcpy(stage.candidate.sixes, "VCXMTP", SIXES_LETTERS);
    stage.candidate.position = 18;
    stage.switch1_from = 25;
    stage.workers.threads = threads;
    stage.progress_seconds = 1000;
    stage.good_enough = solved_score(english_tables().score_per_group, ciphertext.n,
                                     sixes_letter_share(stage.candidate.sixes, ciphertext.letters, ciphertext.n));
    for (int m = 0; m < MOTION_COUNT; ++m)
        stage.report_paths[m] = report_path(folder, threads, m);
    StageRun run;
    run.reached = run_twenties_stage(stage, ciphertext, run.outcomes, quiet_reporter());
    return run;
}

std::string twenties_of(const TwentiesRecord& record) {
    std::string letters;
    for (int k = 0; k < TWENTIES_LETTERS; ++k) letters += static_cast<char>(record.letters.twenties[k]);
    return letters;
}

TEST(TwentiesStageTest, AKeyThatReadsEndsTheRoundTheSameOnAnyNumberOfThreads) {
    const std::unique_ptr<Ciphertext> ciphertext = read_cipher_file(fixture_path("solve/short_cipher.txt"));
    ScratchFolder folder;
    const StageRun one = run_stage(*ciphertext, 1, folder);
    ASSERT_EQ(one.reached, 2) << "motion 213";
    EXPECT_EQ(twenties_of(one.outcomes[2].best), "KWRJZSAFDBGOEUIQLHNY");
    // Each motion's next unit is dealt as soon as its last one ends, so on more than one thread
    // the motions run rounds ahead of one another (six motions on fewer workers most), and a
    // unit goes through several rounds: the rounds past the stage's end are dropped, their
    // records unwritten.
    for (const int threads : {2, 4, 5, 8}) {
        const StageRun more = run_stage(*ciphertext, threads, folder);
        EXPECT_EQ(more.reached, one.reached) << threads;
        for (int m = 0; m < MOTION_COUNT; ++m) {
            // Every motion stops at the end of the round holding combination 452.
            EXPECT_EQ(one.outcomes[m].combinations, 475) << m;
            EXPECT_FALSE(one.outcomes[m].complete) << m;
            EXPECT_EQ(more.outcomes[m].combinations, one.outcomes[m].combinations) << threads << " " << m;
            EXPECT_EQ(more.outcomes[m].best.score, one.outcomes[m].best.score) << threads << " " << m;
            EXPECT_EQ(twenties_of(more.outcomes[m].best), twenties_of(one.outcomes[m].best)) << threads << " " << m;
            EXPECT_EQ(read_file(report_path(folder, threads, m)), read_file(report_path(folder, 1, m)))
                << threads << " " << m;
        }
    }
}

}  // namespace
