// The checkpoint files of a solve and of a day: what they hold reads back the same, anything
// else is refused, and the fingerprint tells one solve's inputs from another's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "solve/resume/checkpoint.h"
#include "solve/resume/day_checkpoint.h"
#include "support/program_run.h"

using namespace purple;

namespace {

// Returns a stored checkpoint by the name of its seed, so the tests below start from fixed text
// and not from a solve they would have to run.
const std::string seed_text(const char* name) {
    return read_file(fixture_path(std::string("fuzz/checkpoint_seeds/") + name));
}

TEST(CheckpointTest, ReadsBackWhatItWrote) {
    // The seeds stop at different steps of a solve. Comparing the rewritten text with the original
    // covers each value in the file, including those that no line here names, so a change to the
    // format needs these seeds changed too.
    for (const char* name : {"twenties", "restarts", "chains"}) {
        const std::string text = seed_text(name);
        Checkpoint checkpoint;
        std::string error;
        ASSERT_TRUE(read_checkpoint_text(text, checkpoint, error)) << name << ": " << error;
        EXPECT_EQ(checkpoint_text(checkpoint), text) << name;
        EXPECT_EQ(checkpoint.candidates.size(), 3u);
        EXPECT_EQ(checkpoint.solve.output_folder, "part2");
    }
    Checkpoint twenties;
    std::string error;
    ASSERT_TRUE(read_checkpoint_text(seed_text("twenties"), twenties, error));
    EXPECT_EQ(twenties.step, CandidateStep::twenties);
    EXPECT_TRUE(twenties.motions[0].started);
    EXPECT_GT(twenties.motions[0].outcome.combinations, 0);
    Checkpoint chains;
    ASSERT_TRUE(read_checkpoint_text(seed_text("chains"), chains, error));
    EXPECT_EQ(chains.step, CandidateStep::chains);
    EXPECT_EQ(chains.restart_sweeps, 12);
    // --html is a 1 after the other options, there only when given, and with it the best
    // score after each stage before the end: a checkpoint without it reads as before.
    EXPECT_FALSE(chains.solve.html);
    // The rewritten text is compared here as well, so both the option and the stage scores must
    // survive reading and writing.
    const std::string with_html = seed_text("html");
    Checkpoint html;
    ASSERT_TRUE(read_checkpoint_text(with_html, html, error)) << error;
    EXPECT_TRUE(html.solve.html);
    ASSERT_EQ(html.progress.size(), 2u);
    EXPECT_EQ(html.progress[1].stage, "candidate 1: twenties stage and refinement");
    EXPECT_EQ(html.progress[1].best, 977);
    EXPECT_EQ(checkpoint_text(html), with_html);
}

TEST(CheckpointTest, RefusesAnythingButAWholeConsistentCheckpoint) {
    const std::string good = seed_text("restarts");
    // One edit to a good checkpoint: the text to find, what replaces it, and the reason the result
    // must be refused, which is printed when a case fails.
    struct Damage {
        std::string from, to;
        const char* why;
    };
    // Each edit spoils one thing and leaves the rest valid, so a refusal can be laid to that rule.
    // Candidates are counted from 0: with three of them, "at 3" is one past the last. The changed
    // alphabet has Y twice and no Z, and motion 133 names one switch twice.
    const Damage damages[] = {
        {"purple-solve checkpoint 1", "purple-solve checkpoint 2", "another format"},
        {"end\n", "", "cut short"},
        {"end\n", "end\nmore\n", "something after the end"},
        {"at 1 restarts", "at 3 restarts", "no such candidate"},
        {"at 1 restarts", "at 1 sixes", "no such step"},
        {"candidates 3", "candidates 4", "a candidate missing"},
        {"candidate VCXMTP 18", "candidate VCXMTV 18", "a letter twice"},
        {"candidate VCXMTP 18", "candidate VCXMTP 26", "a position out of range"},
        {"VCXMTPABDEFGHIJKLNOQRSUWYZ 18,1,1,1 132 977", "VCXMTPABDEFGHIJKLNOQRSUWYY 18,1,1,1 132 977", "not an alphabet"},
        {"18,1,1,1 132 977", "18,1,1,1 133 977", "not a motion"},
        {"options 25 3 0 0", "options 26 3 0 0", "switch 1 out of range"},
        {"options 25 3 0 0\n", "options 25 3 0 0 2\n", "--html as another number"},
        {"options 25 3 0 0\n", "options 25 3 0 0 1 1\n", "a word after --html"},
        {"end\n", "stage 401 the sixes letters alone\nend\n", "a stage's score without --html"},
        {"fingerprint 51969d184bfc4402", "fingerprint 51969d184bfc440", "a short fingerprint"},
    };
    for (const Damage& damage : damages) {
        std::string text = good;
        const std::size_t at = text.find(damage.from);
        // Without this check, a pattern that no longer occurs in the seed would leave nothing to
        // damage, and replace would throw on the missing position.
        ASSERT_NE(at, std::string::npos) << damage.why;
        text.replace(at, damage.from.size(), damage.to);
        Checkpoint checkpoint;
        std::string error;
        EXPECT_FALSE(read_checkpoint_text(text, checkpoint, error)) << damage.why;
        EXPECT_FALSE(error.empty()) << damage.why;
    }
}

// A short message's probes follow its candidates in the list: as many as SIXES_PROBES more
// read back, and a solve stopped at one goes on there; more than that are refused.
TEST(CheckpointTest, TakesTheProbesAfterTheCandidates) {
    const std::string good = seed_text("restarts");
    // Builds a checkpoint with extra candidates by changing three places that must agree: the
    // count, the lines themselves, put in before the first "best ", and the candidate the solve
    // stopped at. The lengths 12 and 13 are those of the replaced texts "candidates 3" and "at 1
    // restarts". Each probe differs in its sixth letter, ABCDEF, ABCDEG and so on, so no two are
    // the same.
    auto with_probes = [&good](int probes, int at) {
        std::string text = good;
        std::string lines;
        for (int k = 0; k < probes; ++k)
            lines += "candidate ABCDE" + std::string(1, static_cast<char>('F' + k)) + " 4 0 1\n";
        text.replace(text.find("candidates 3"), 12, "candidates " + std::to_string(3 + probes));
        text.insert(text.find("best "), lines);
        text.replace(text.find("at 1 restarts"), 13, "at " + std::to_string(at) + " restarts");
        return text;
    };
    // The list holds 3 + SIXES_PROBES entries counted from 0, so 2 + SIXES_PROBES is the last
    // probe, the highest place a solve may have stopped at.
    const std::string text = with_probes(SIXES_PROBES, 2 + SIXES_PROBES);
    Checkpoint checkpoint;
    std::string error;
    ASSERT_TRUE(read_checkpoint_text(text, checkpoint, error)) << error;
    EXPECT_EQ(checkpoint_text(checkpoint), text);
    EXPECT_EQ(checkpoint.candidates.size(), 3u + SIXES_PROBES);
    EXPECT_EQ(checkpoint.candidate, 2 + SIXES_PROBES);
    // The stopping place is put back to 1, which is valid, so that only the one probe too many can
    // cause the refusal.
    EXPECT_FALSE(read_checkpoint_text(with_probes(SIXES_PROBES + 1, 1), checkpoint, error));
}

// A checkpoint file opens only whole and unchanged, and only in the folder it was written in
// (moved there or not): every byte flipped, every cut and the same file in another folder are
// refused; what it wrote loads back.
TEST(CheckpointTest, OpensOnlyWholeUnchangedAndInItsOwnFolder) {
    ScratchFolder folder, elsewhere;
    const std::string text = seed_text("restarts");
    Checkpoint checkpoint;
    std::string error;
    ASSERT_TRUE(read_checkpoint_text(text, checkpoint, error));
    ASSERT_TRUE(write_checkpoint(folder.path.string(), checkpoint));
    // The file as it lies on disk, with its seal around the checkpoint text. The checks below work
    // on this copy, so the file itself stays as written until the end of the test.
    const std::string sealed = read_file(folder / CHECKPOINT_FILE);
    Checkpoint loaded;
    ASSERT_TRUE(load_checkpoint(folder.path.string(), loaded, error)) << error;
    EXPECT_EQ(checkpoint_text(loaded), text);

    std::string opened;
    // Each round changes the lowest bit of one byte, then separately keeps only the first k bytes.
    // The cuts therefore run from an empty file to one that lacks just its last byte.
    for (std::size_t k = 0; k < sealed.size(); ++k) {
        std::string flipped = sealed;
        flipped[k] ^= 0x01;
        EXPECT_FALSE(open_sealed_checkpoint(folder.path.string(), flipped, opened, error)) << "byte " << k;
        EXPECT_FALSE(open_sealed_checkpoint(folder.path.string(), sealed.substr(0, k), opened, error)) << "cut at " << k;
    }
    // These bytes are whole and unchanged, so the folder is the sole reason left to refuse them.
    // The error text is checked to make sure that this reason, and not damage, is the one given.
    EXPECT_FALSE(open_sealed_checkpoint(elsewhere.path.string(), sealed, opened, error));
    EXPECT_NE(error.find("written in another folder"), std::string::npos) << error;
    // The bare text is a valid checkpoint that was read above without trouble, but here it comes
    // without its seal.
    EXPECT_FALSE(open_sealed_checkpoint(folder.path.string(), text, opened, error)) << "an older checkpoint";
    EXPECT_NE(error.find("no checksum"), std::string::npos) << error;
    // Opening the untouched bytes after all those refusals shows that they were due to the
    // changes, and that the seal comes off to leave exactly the text that was written.
    ASSERT_TRUE(open_sealed_checkpoint(folder.path.string(), sealed, opened, error)) << error;
    EXPECT_EQ(opened, text);

    // What would not read back is not written: the old file stays.
    Checkpoint broken = checkpoint;
    // An empty key in place of the best restart makes a checkpoint that its own reader would
    // refuse. The comparison with `sealed` then shows that the failed write left the earlier file
    // as it was, byte for byte.
    broken.restart_best = FullKey{};
    EXPECT_FALSE(write_checkpoint(folder.path.string(), broken));
    EXPECT_EQ(read_file(folder / CHECKPOINT_FILE), sealed);
}

TEST(CheckpointTest, FingerprintFollowsTheInputsAndOptions) {
    ScratchFolder folder;
    write_file(folder / "a.txt", "ABCDEFGHIJ\n");
    write_file(folder / "b.txt", "ABCDEFGHIK\n");
    write_file(folder / "source.txt", "some english text\n");
    // Gives the fingerprint for one choice of inputs and options, with the rest held the same, so
    // two results can differ only through the arguments that differ.
    const auto print = [&](const char* cipher, int switch1_from, int candidates, bool exhaustive) {
        SolveSettings solve;
        solve.cipher_path = (folder / cipher).string();
        solve.source_path = (folder / "source.txt").string();
        solve.switch1_from = switch1_from;
        solve.candidates = candidates;
        solve.exhaustive = exhaustive;
        solve.threads = 7;  // not part of what decides the files
        std::uint64_t fingerprint = 0;
        EXPECT_TRUE(solve_fingerprint(solve, fingerprint)) << cipher;
        return fingerprint;
    };
    // Each later call changes one argument against this base, and the first repeats it exactly to
    // show that the fingerprint is stable. The two cipher files have equal length and differ only
    // in their last letter, so it has to follow the contents and not just the size.
    const std::uint64_t base = print("a.txt", 1, 3, false);
    EXPECT_EQ(print("a.txt", 1, 3, false), base);
    EXPECT_NE(print("b.txt", 1, 3, false), base);
    EXPECT_NE(print("a.txt", 25, 3, false), base);
    EXPECT_NE(print("a.txt", 1, 2, false), base);
    EXPECT_NE(print("a.txt", 1, 3, true), base);
    // Only the cipher file is missing here; the source is readable, so the failure comes from the
    // one unreadable input.
    SolveSettings unread;
    unread.cipher_path = (folder / "nosuch.txt").string();
    unread.source_path = (folder / "source.txt").string();
    std::uint64_t fingerprint = 0;
    EXPECT_FALSE(solve_fingerprint(unread, fingerprint));
}

TEST(DayCheckpointTest, ReadsBackWhatItWrote) {
    for (const char* name : {"first", "rounds", "attempts"}) {
        const std::string text = read_file(fixture_path(std::string("fuzz/day_checkpoint_seeds/") + name));
        DayCheckpoint checkpoint;
        std::string error;
        ASSERT_TRUE(read_day_checkpoint_text(text, checkpoint, error)) << name << ": " << error;
        EXPECT_EQ(day_checkpoint_text(checkpoint), text) << name;
        EXPECT_EQ(checkpoint.solve.traffic_path, "day.txt");
        // Of the three seeds only "rounds" was saved with the first plugboard done, so this one
        // line checks both values of the flag.
        EXPECT_EQ(checkpoint.first_plugboard_done, std::string(name) == "rounds");
    }
    // One message of -i with --crib: its cipher file and crib in place of a traffic file.
    const std::string crib_text = read_file(fixture_path("fuzz/day_checkpoint_seeds/crib"));
    DayCheckpoint crib;
    std::string crib_error;
    ASSERT_TRUE(read_day_checkpoint_text(crib_text, crib, crib_error)) << crib_error;
    EXPECT_EQ(day_checkpoint_text(crib), crib_text);
    EXPECT_EQ(crib.solve.traffic_path, "");
    EXPECT_EQ(crib.solve.cipher_path, "m2.txt");
    EXPECT_EQ(crib.solve.crib, "ESSIONDEEPENSOR@1");
    // The first cut takes out the whole crib line, the second leaves the word "crib" with nothing
    // after it. Neither may pass as a solve without a crib.
    for (const char* cut : {"crib ESSIONDEEPENSOR@1\n", "ESSIONDEEPENSOR@1"}) {
        std::string damaged = crib_text;
        damaged.erase(damaged.find(cut), std::strlen(cut));
        EXPECT_FALSE(read_day_checkpoint_text(damaged, crib, crib_error)) << cut;
    }
    DayCheckpoint rounds;
    std::string error;
    ASSERT_TRUE(read_day_checkpoint_text(read_file(fixture_path("fuzz/day_checkpoint_seeds/rounds")), rounds, error));
    ASSERT_EQ(rounds.messages.size(), 3u);
    EXPECT_EQ(rounds.next_message, 2);
    // A day may stop with some messages solved and others not, so each one records whether it has
    // settings. Message 1 has them and message 2 does not, and the place in the list is kept for
    // both.
    EXPECT_TRUE(rounds.messages[1].has_settings);
    EXPECT_EQ(rounds.messages[1].settings.twenties_start[0], 16);
    EXPECT_FALSE(rounds.messages[2].has_settings);
    EXPECT_TRUE(rounds.alone);
    EXPECT_FALSE(rounds.best.kept);
    // A later attempt at its start: nothing of its own yet, the best attempt's day kept.
    DayCheckpoint attempts;
    ASSERT_TRUE(read_day_checkpoint_text(read_file(fixture_path("fuzz/day_checkpoint_seeds/attempts")), attempts, error));
    EXPECT_EQ(attempts.attempt, 2);
    ASSERT_TRUE(attempts.best.kept);
    // The length is given outright because the plugboard is 26 bytes of letters, not a C string to
    // be read up to a terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(attempts.best.plugboard), 26), "PSKMDGZTJQWLBYNCAUIXHFOVER");
    ASSERT_EQ(attempts.best.messages.size(), 3u);
    // Positions are kept from 0 here too, so a sixes position written as 4 reads as 3.
    EXPECT_EQ(attempts.best.messages[1].settings.sixes_start, 3);
    EXPECT_FALSE(attempts.best.messages[2].has_settings);
}

TEST(DayCheckpointTest, RefusesAnythingButAWholeConsistentCheckpoint) {
    const std::string good = read_file(fixture_path("fuzz/day_checkpoint_seeds/attempts"));
    struct Damage {
        std::string from, to;
        const char* why;
    };
    // The edits start from a later attempt, the seed that also holds a best day, so both message
    // lists can be damaged. "message -" and "best -" are matched together with the line that
    // follows, which picks the last entry of each list and leaves it one short. In "attempt 1 2"
    // the second number is the attempt and the first says whether a message was solved alone,
    // which a later attempt requires. Rounds count from 1, so round 0 is refused.
    const Damage damages[] = {
        {"purple-solve day checkpoint 2", "purple-solve checkpoint 1", "a single solve's"},
        {"purple-solve day checkpoint 2", "purple-solve day checkpoint 1", "an older day's"},
        {"end\n", "", "cut short"},
        {"message -\nattempt", "attempt", "a message missing"},
        {"best -\nend", "end", "a best message missing"},
        {"step 3 1 0", "step 3 1 4", "no such message"},
        {"step 3 1 0", "step 3 0 0", "no such round"},
        {"attempt 1 2", "attempt 1 3", "no such attempt"},
        {"attempt 1 2", "attempt 0 2", "a later attempt with no message solved alone"},
        {"PSKMDGZTJQWLBYNCAUIXHFOVER", "PSKMDGZTJQWLBYNCAUIXHFOVEE", "not an alphabet"},
        {"best 4,17,9,22 213", "best 4,17,9,26 213", "a position out of range"},
        {"best 4,17,9,22 213", "best 4,17,9,22", "no motion"},
        {"options 25 3 0 0", "options 25 11 0 0", "too many candidates"},
    };
    for (const Damage& damage : damages) {
        std::string text = good;
        // The first match is the one replaced, so a pattern must be long enough to hit the
        // intended place; the check below stops a case whose pattern is not in the seed.
        const std::size_t at = text.find(damage.from);
        ASSERT_NE(at, std::string::npos) << damage.why;
        text.replace(at, damage.from.size(), damage.to);
        DayCheckpoint checkpoint;
        std::string error;
        EXPECT_FALSE(read_day_checkpoint_text(text, checkpoint, error)) << damage.why;
        EXPECT_FALSE(error.empty()) << damage.why;
    }
}

}  // namespace
