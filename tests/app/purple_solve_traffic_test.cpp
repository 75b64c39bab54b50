// purple-solve on days of traffic and with cribs, run as a user runs them: days under one
// plugboard with settings given or nothing known, cribs at a place or anywhere, a stopped day
// resumed, and bad traffic files and cribs refused.
#include <gtest/gtest.h>

#include <signal.h>

#include <initializer_list>
#include <utility>

#include "support/program_run.h"
#include "support/solve_outputs.h"

using namespace purple;

namespace {

// The traffic file and cipher files `names` of the fixture day `day`, and the statistics sample.
void copy_day(const ScratchFolder& folder, const std::string& day, std::initializer_list<const char*> names) {
    for (const char* name : names) std::filesystem::copy_file(fixture_path("solve/" + day + "/" + name), folder / name);
    std::filesystem::copy_file(example_path("sample_english.txt"), folder / "sample_english.txt");
}

// A day of three 150-letter messages under one plugboard; the first one's settings are given.
// Stopped by SIGTERM after its first settings search and taken up again with --resume, it
// writes the files of the day never stopped; while a message is another, the checkpoint is
// refused.
TEST(PurpleSolveTrafficTest, SolvesASmallDayAndResumesIt) {
    ScratchFolder folder;
    copy_day(folder, "day", {"day.txt", "m1.txt", "m2.txt", "m3.txt"});
    const ProgramResult run = run_solve({"--traffic", "day.txt", "-d", "sample_english.txt", "-o", "out"}, folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "out/purple-solve-day.checkpoint"));
    const std::string day = read_file(folder / "out/traffic_solution.txt");
    EXPECT_NE(day.find("plugboard: --sixes PSKMDG --twenties ZTJQWLBYNCAUIXHFOVER\n"), std::string::npos) << day;
    EXPECT_NE(day.find("messages: 3, reading as text: 3"), std::string::npos) << day;
    const char* const keys[] = {"--positions 13,1,24,6 --motion 132", "--positions 4,17,9,22 --motion 213",
                                "--positions 20,8,3,15 --motion 321"};
    for (int k = 0; k < 3; ++k) {
        const std::string number = std::to_string(k + 1);
        const std::string solution = read_file(folder / ("out/m" + number + "_solution.txt"));
        EXPECT_EQ(line_value(solution, "key: "), std::string("--sixes PSKMDG --twenties ZTJQWLBYNCAUIXHFOVER ") + keys[k]);
        EXPECT_EQ(letters_of(plaintext_block(solution)),
                  letters_of(read_file(fixture_path("solve/day/p" + number + ".txt"))));
    }

    RunningProgram running;
    start_program(running, purple_solve_program(), {"--traffic", "day.txt", "-d", "sample_english.txt", "-o", "part"},
                  folder.path);
    const std::filesystem::path checkpoint = folder / "part/purple-solve-day.checkpoint";
    ASSERT_TRUE(wait_until(running, [&] { return read_file(checkpoint).find("\nmessage 4,17,9,22 213\n") != std::string::npos; }));
    kill(running.pid, SIGTERM);
    const ProgramResult stopped_day = finish_program(running);
    ASSERT_EQ(stopped_day.status, 130);
    EXPECT_NE(stopped_day.output.find("\nto go on: purple-solve --resume part\n"), std::string::npos) << stopped_day.output;

    expect_resume_refused_while_changed(folder, "m3.txt");

    const ProgramResult resumed = run_solve({"--resume", "part", "--threads", "1"}, folder.path);
    ASSERT_EQ(resumed.status, 0) << resumed.output;
    EXPECT_NE(resumed.output.find("Resuming from part/purple-solve-day.checkpoint: round 1"), std::string::npos)
        << resumed.output;
    EXPECT_EQ(resumed.output.find("m2.txt: positions"), std::string::npos) << "m2's search was done";
    expect_same_files(folder, "out", "part");
    EXPECT_FALSE(std::filesystem::exists(checkpoint)) << "a day that ended leaves nothing to resume";
}

// purple-solve -i with --crib: one 150-letter message, nothing known but 15 letters at letter
// 1, solved; stopped by SIGTERM once the crib's key is in its checkpoint, it is taken up there
// (the crib search is not done again) and ends with the same files.
TEST(PurpleSolveTrafficTest, SolvesFromACribAndResumesIt) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("solve/day/m2.txt"));
    const std::string plain = letters_of(read_file(fixture_path("solve/day/p2.txt")));
    const std::vector<std::string> arguments = {"-i",     "m2.txt", "-d", "sample_english.txt", "--crib",
                                                plain.substr(0, 15) + "@1", "--switch1-from", "17"};
    std::vector<std::string> whole = arguments, part = arguments;
    whole.insert(whole.end(), {"-o", "out"});
    part.insert(part.end(), {"-o", "part"});
    const ProgramResult run = run_solve(whole, folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("== key from the crib ESSIONDEEPENSOR@1 of m2.txt =="), std::string::npos) << run.output;
    const std::string solution = read_file(folder / "out/m2_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "),
              "--sixes PSKMDG --twenties ZTJQWLBYNCAUIXHFOVER --positions 4,17,9,22 --motion 213");
    EXPECT_NE(solution.find("status: solved"), std::string::npos) << solution;
    EXPECT_EQ(letters_of(plaintext_block(solution)), plain);

    RunningProgram running;
    start_program(running, purple_solve_program(), part, folder.path);
    const std::filesystem::path checkpoint = folder / "part/purple-solve-day.checkpoint";
    ASSERT_TRUE(wait_until(running, [&] { return read_file(checkpoint).find("\nmessage 4,17,9,22 213\n") != std::string::npos; }));
    kill(running.pid, SIGTERM);
    ASSERT_EQ(finish_program(running).status, 130);

    expect_resume_refused_while_changed(folder, "m2.txt");

    const ProgramResult resumed = run_solve({"--resume", "part"}, folder.path);
    ASSERT_EQ(resumed.status, 0) << resumed.output;
    EXPECT_EQ(resumed.output.find("crib menu"), std::string::npos) << resumed.output;
    expect_same_files(folder, "out", "part");
    EXPECT_FALSE(std::filesystem::exists(checkpoint));
}

// A day whose longest message lies outside --switch1-from: solved alone it reads as nothing,
// and the day does not read, so the next message is solved alone (every switch-1 position)
// and its plugboard reads for both. Stopped by SIGTERM at the start of that second attempt,
// the day is taken up there (the first attempt is not done again) and ends with the key.
TEST(PurpleSolveTrafficTest, TakesTheNextMessageWhenTheDayDoesNotReadAndResumesThere) {
    ScratchFolder folder;
    copy_day(folder, "day_attempts", {"day.txt", "m1.txt", "m2.txt"});
    RunningProgram running;
    start_program(running, purple_solve_program(),
                  {"--traffic", "day.txt", "-d", "sample_english.txt", "--switch1-from", "25", "--candidates", "1", "-o",
                   "part"},
                  folder.path);
    const std::filesystem::path checkpoint = folder / "part/purple-solve-day.checkpoint";
    ASSERT_TRUE(wait_until(running, [&] { return read_file(checkpoint).find("\nattempt 1 1 ") != std::string::npos; }));
    kill(running.pid, SIGTERM);
    const ProgramResult stopped = finish_program(running);
    ASSERT_EQ(stopped.status, 130);
    EXPECT_NE(stopped.output.find("== the day does not read as text"), std::string::npos) << stopped.output;

    const ProgramResult resumed = run_solve({"--resume", "part"}, folder.path);
    ASSERT_EQ(resumed.status, 0) << resumed.output;
    EXPECT_NE(resumed.output.find("Resuming from part/purple-solve-day.checkpoint: attempt 2"), std::string::npos)
        << resumed.output;
    EXPECT_EQ(resumed.output.find("the longest message"), std::string::npos) << resumed.output;
    const std::string day = read_file(folder / "part/traffic_solution.txt");
    EXPECT_NE(day.find("plugboard: --sixes HRCLWA --twenties QZEJUBOXSTKDMGVNIPYF\n"), std::string::npos) << day;
    EXPECT_NE(day.find("messages: 2, reading as text: 2"), std::string::npos) << day;
    for (const char* number : {"1", "2"})
        EXPECT_EQ(letters_of(plaintext_block(read_file(folder / ("part/m" + std::string(number) + "_solution.txt")))),
                  letters_of(read_file(fixture_path("solve/day_attempts/p" + std::string(number) + ".txt"))));
    EXPECT_FALSE(std::filesystem::exists(checkpoint)) << "a day that ended leaves nothing to resume";
}

// A 100-letter message is too short for its score alone to tell its key from chance; a crib of
// 15 letters that holds makes its plugboard known, and under it the settings stand clear of all
// others: solved. A crib of 10 letters leaves the verdict to the score.
TEST(PurpleSolveTrafficTest, CribOfFifteenLettersConfirmsAShortMessagesKey) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("solve/day_short/m1.txt"));
    const std::string plain = letters_of(read_file(fixture_path("solve/day_short/p1.txt")));
    const struct {
        int crib_letters;
        const char* status;
    } cases[] = {{15, "status: solved: the plaintext reads as text\nevidence: its cribs hold 15 letters at their places; "},
                 {10, "status: too short to tell a key from chance"}};
    for (const auto& c : cases) {
        const std::string out = "out" + std::to_string(c.crib_letters);
        const ProgramResult run = run_solve({"-i", "m1.txt", "-d", "sample_english.txt", "--crib",
                                             plain.substr(0, c.crib_letters) + "@1", "--switch1-from", "25", "-o", out},
                                            folder.path);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string solution = read_file(folder / out / "m1_solution.txt");
        EXPECT_EQ(line_value(solution, "key: "),
                  "--sixes SEZAOJ --twenties KBHDCQGWURILTPMYXNVF --positions 8,25,5,7 --motion 312");
        EXPECT_NE(solution.find(c.status), std::string::npos) << solution;
    }
}

// A 10-letter crib at an unknown place of a 100-letter message: dragged along it, it agrees
// with the sixes stage's first candidate at one place only, and the crib search there gives
// the key without the message's solve alone (too short for a verdict of its own).
TEST(PurpleSolveTrafficTest, DragsACribAtAnUnknownPlaceToTheKey) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("solve/day_short/m1.txt"));
    const std::string plain = letters_of(read_file(fixture_path("solve/day_short/p1.txt")));
    const ProgramResult run = run_solve({"-i", "m1.txt", "-d", "sample_english.txt", "--crib",
                                         plain.substr(40, 10) + "@?", "--switch1-from", "25", "-o", "out"},
                                        folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("crib at an unknown place: 1 places agree with the sixes letters of candidate 1 "
                              "(SEZAOJ at 8)"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\ncrib at letter 41, sixes SEZAOJ at 8 "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("== plugboard from m1.txt alone"), std::string::npos) << run.output;
    const std::string solution = read_file(folder / "out/m1_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "),
              "--sixes SEZAOJ --twenties KBHDCQGWURILTPMYXNVF --positions 8,25,5,7 --motion 312");
    EXPECT_EQ(letters_of(plaintext_block(solution)), plain);
}

// The same where the sixes stage's guess that agrees at the crib's place has a wrong letter:
// the key found there is not clear by its score, and the search of every place finds it again
// standing clear of the other places' keys.
TEST(PurpleSolveTrafficTest, SearchesEveryPlaceOfACribWhenTheGuessedPlacesLeaveDoubt) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("solve/crib_anywhere_cipher.txt"));
    const ProgramResult run = run_solve({"-i", "crib_anywhere_cipher.txt", "-d", "sample_english.txt", "--crib",
                                         "GANDWANTSI@?", "--switch1-from", "25", "-o", "out"},
                                        folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("no key of the likeliest sixes letters stands clear; searching all 91 places"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("with the crib at letter 57, clear of the other places\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("== plugboard from crib_anywhere_cipher.txt alone"), std::string::npos) << run.output;
    const std::string solution = read_file(folder / "out/crib_anywhere_cipher_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "),
              "--sixes NQHFWT --twenties OSEXALVKUJDGYCIMZBRP --positions 12,25,2,17 --motion 312");
}

// A message whose twenties the search cannot find (switch 1 starts where it does not look) but
// whose sixes letters stand clear: not solved, its skeleton in the solution file; a word a
// reader guesses from the skeleton, given as a crib at an unknown place, gives the key.
TEST(PurpleSolveTrafficTest, SkeletonOfClearSixesLettersAndACribGuessedFromIt) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("solve/skeleton_cipher.txt"));
    const ProgramResult run = run_solve({"-i", "skeleton_cipher.txt", "-d", "sample_english.txt", "--switch1-from",
                                         "25", "--candidates", "1", "--probes", "0", "-o", "alone", "-q"},
                                        folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string alone = read_file(folder / "alone/skeleton_cipher_solution.txt");
    EXPECT_EQ(alone.find("status: solved"), std::string::npos) << alone;
    EXPECT_NE(alone.find("; the sixes letters JEULMO at position 18 stand "), std::string::npos) << alone;
    EXPECT_NE(alone.find("\nskeleton (the letters the sixes letters decipher, '.' for the others):\n"
                         ".O..E .OMM. ..E.O "),
              std::string::npos)
        << alone;
    EXPECT_NE(run.output.find("\nskeleton ("), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\n[restarts]"), std::string::npos) << "-q shows no progress lines";

    const ProgramResult crib = run_solve(
        {"-i", "skeleton_cipher.txt", "-d", "sample_english.txt", "--crib", "COMMANDER@?", "-o", "crib"}, folder.path);
    ASSERT_EQ(crib.status, 0) << crib.output;
    const std::string solved = read_file(folder / "crib/skeleton_cipher_solution.txt");
    EXPECT_EQ(line_value(solved, "key: "),
              "--sixes JEULMO --twenties STKPAHZWVGRINYQBCDXF --positions 18,12,6,11 --motion 132");
    EXPECT_NE(solved.find("status: solved"), std::string::npos) << solved;
}

// A day of three 100-letter messages, nothing known: each is too short for a verdict of its own,
// so the first message's keys are checked on the other two, and the first that makes them read
// is the day's plugboard; the day's letters together give the verdict, and under that plugboard
// each message's settings stand clear of what other settings give: each is solved.
TEST(PurpleSolveTrafficTest, SolvesADayOfShortMessagesByCheckingKeysOnTheOthers) {
    ScratchFolder folder;
    copy_day(folder, "day_short", {"day.txt", "m1.txt", "m2.txt", "m3.txt"});
    const ProgramResult run =
        run_solve({"--traffic", "day.txt", "-d", "sample_english.txt", "--switch1-from", "25", "-o", "out", "--json",
                   "--html"},
                  folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    // With --html the day's page: the plugboard, and each message's plaintext with its status.
    const std::string page = read_file(folder / "out/traffic_solution.html");
    EXPECT_EQ(page_text(page, "plugboard"), "--sixes SEZAOJ --twenties KBHDCQGWURILTPMYXNVF");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(letters_of(page_text(page, "plaintext-" + std::to_string(k))),
                  letters_of(read_file(fixture_path("solve/day_short/p" + std::to_string(k) + ".txt"))));
        EXPECT_TRUE(std::filesystem::exists(folder / ("out/m" + std::to_string(k) + "_solution.html")));
    }
    EXPECT_EQ(page.find("http"), std::string::npos);
    // With --json the day as one object too: the plugboard, the counts, each message's solution.
    const std::string json = read_file(folder / "out/traffic_solution.json");
    for (const char* field : {"\"sixes\": \"SEZAOJ\",\n\"twenties\": \"KBHDCQGWURILTPMYXNVF\",\n\"messages\": 3,\n"
                              "\"reading_as_text\": 3,\n\"day\": \"its 300 letters together read as text",
                              "\"solutions\": [\n{\n  \"cipher_file\": \"m1.txt\"", "  \"cipher_file\": \"m3.txt\""})
        EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
    EXPECT_EQ(json.substr(json.size() - 6), "}\n]\n}\n");
    EXPECT_NE(run.output.find("== plugboard from m1.txt, each key checked on m2.txt and m3.txt =="), std::string::npos)
        << run.output;
    const std::string day = read_file(folder / "out/traffic_solution.txt");
    EXPECT_NE(day.find("plugboard: --sixes SEZAOJ --twenties KBHDCQGWURILTPMYXNVF\n"), std::string::npos) << day;
    EXPECT_NE(day.find("\nday: its 300 letters together read as text ("), std::string::npos) << day;
    const char* const settings[] = {"--positions 8,25,5,7 --motion 312", "--positions 22,23,5,11 --motion 213",
                                    "--positions 1,7,25,16 --motion 312"};
    for (int k = 0; k < 3; ++k) {
        const std::string number = std::to_string(k + 1);
        const std::string solution = read_file(folder / ("out/m" + number + "_solution.txt"));
        EXPECT_EQ(line_value(solution, "key: "), std::string("--sixes SEZAOJ --twenties KBHDCQGWURILTPMYXNVF ") + settings[k]);
        EXPECT_NE(solution.find("status: solved: the plaintext reads as text\n"
                                "evidence: its day's plugboard reads across 3 messages; score "),
                  std::string::npos)
            << solution;
        EXPECT_NE(solution.find("; other settings under it reach "), std::string::npos) << solution;
        EXPECT_EQ(letters_of(plaintext_block(solution)),
                  letters_of(read_file(fixture_path("solve/day_short/p" + number + ".txt"))));
    }
}

// One 80-letter message with its settings given: too short for a verdict, so wrong plugboards
// that read as well as text of 80 letters must do not end the climb; its annealing runs go on
// until their tops show one plugboard clear of the others, the key's.
TEST(PurpleSolveTrafficTest, FindsThePlugboardOfAnEightyLetterMessageWithGivenSettings) {
    ScratchFolder folder;
    copy_day(folder, "day_known", {"day.txt", "m1.txt"});
    const ProgramResult run = run_solve({"--traffic", "day.txt", "-d", "sample_english.txt", "-o", "out"}, folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    // A progress line may come between the two where the climb takes longer than its period.
    const std::size_t header = run.output.find("== plugboard from the 1 message with given settings ==\n");
    ASSERT_NE(header, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nplugboard: PTDKULJAGZNWXEVYFCSOMRHQBI (score 360)\n", header), std::string::npos)
        << run.output;
    const std::string solution = read_file(folder / "out/m1_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "),
              "--sixes PTDKUL --twenties JAGZNWXEVYFCSOMRHQBI --positions 17,25,11,17 --motion 123");
    EXPECT_EQ(letters_of(plaintext_block(solution)), letters_of(read_file(fixture_path("solve/day_known/p1.txt"))));
    // 80 letters are too few for a verdict on the key alone.
    EXPECT_NE(solution.find("status: too short to tell a key from chance"), std::string::npos) << solution;
}

// Bad traffic files and cribs stop the run before any search, naming the line or the crib; so
// does a statistics source too small to weigh letter groups, once the day itself is sound.
TEST(PurpleSolveTrafficTest, RefusesBadDaysAndCribsBeforeSearching) {
    ScratchFolder folder;
    std::filesystem::copy_file(fixture_path("solve/day/m1.txt"), folder / "m1.txt");
    write_file(folder / "english.txt", "the statistics are never read");
    write_file(folder / "good.txt", "m1.txt 13,1,24,6 132\n");
    const std::string too_few =
        "The statistics source english.txt holds 25 letters: too few to weigh letter groups (purple-solve needs at "
        "least 5000)\n";
    write_file(folder / "bad_place.txt", "m1.txt\nm2.txt 13,1,26,6\n");
    write_file(folder / "missing.txt", "# day\nm1.txt\nnone.txt\n");
    write_file(folder / "twice.txt", "m1.txt\n./m1.txt\n");
    write_file(folder / "long_crib.txt", "m1.txt THEEND@148\n");
    std::filesystem::copy_file(fixture_path("solve/day/m1.txt"), folder / "m1_solution.txt");
    write_file(folder / "clash.txt", "m1.txt\nm1_solution.txt\n");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--traffic", "bad_place.txt"}, "bad_place.txt:2: positions '13,1,26,6': 26 is outside 1-25\n"},
        {{"--traffic", "missing.txt"}, "missing.txt:3: cannot read none.txt\n"},
        {{"--traffic", "twice.txt"}, "twice.txt:2: ./m1.txt is named twice (first on line 1)\n"},
        {{"--traffic", "long_crib.txt"}, "long_crib.txt:1: crib 'THEEND@148' runs past the end of m1.txt (150 letters)\n"},
        {{"--traffic", "clash.txt"}, "Output file m1_solution.txt would overwrite input file m1_solution.txt\n"},
        {{"-i", "m1.txt", "--crib", "THEEND@146"}, "--crib: crib 'THEEND@146' runs past the end of m1.txt (150 letters)\n"},
        {{"-i", "m1.txt", "--crib", "THE END@1"}, "--crib: crib 'THE END@1': ' ' is not a letter\n"},
        {{"--traffic", "good.txt"}, too_few},
        {{"-i", "m1.txt", "--crib", "THEEND@1"}, too_few},
    };
    for (const auto& [arguments, expected] : cases) {
        std::vector<std::string> command = arguments;
        command.insert(command.end(), {"-d", "english.txt"});
        const ProgramResult run = run_solve(command, folder.path, true);
        EXPECT_EQ(run.status, 1) << expected;
        EXPECT_NE(run.output.find("purple-solve: " + expected), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Generating"), std::string::npos) << run.output;
    }
}
}  // namespace
