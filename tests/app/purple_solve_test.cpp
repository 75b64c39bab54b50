// purple-solve on one message, run as a user runs it: whole solves, its consoles, reports
// against purple-climb's, the solution file against purple-machine and its page, Ctrl-C, a
// stopped solve resumed, and bad command lines (days and cribs: purple_solve_traffic_test.cpp).
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "support/program_run.h"
#include "support/solve_outputs.h"

using namespace purple;

namespace {

// The six orders of 1, 2 and 3. The tests build twenties report names from them, such as
// msg_b_20_m123.txt, so going through this list visits the report of each motion.
const char* const MOTIONS[] = {"123", "132", "213", "231", "312", "321"};

// Splits on any run of spaces or line ends and keeps the order, so text without words gives an
// empty list. There is no quoting: a key line can be turned into arguments this way only because
// none of its values holds a space.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A message longer than the search's 3,000 letters: the key found from the first 3,000
// deciphers all 3,500 into the solution file and its JSON twin, which say how many were used.
TEST(PurpleSolveTest, DeciphersAWholeLongMessage) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("solve/long_cipher.txt"));
    // There is no -o here, so the solution and its JSON twin are looked for beside the copied
    // cipher file, in the scratch folder itself.
    const ProgramResult run = run_solve({"-i", "long_cipher.txt", "-d", "sample_english.txt", "--switch1-from", "25",
                                           "--candidates", "1", "--json"},
                                          folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("The message has 3500 letters: the search uses the first 3000"), std::string::npos);
    const std::string message = letters_of(read_file(fixture_path("solve/long_message.txt")));
    // Guards the fixture: with 3,000 letters or fewer the search would not be cut short, and the
    // checks below would no longer test that the key is carried on to the last 500 letters.
    ASSERT_EQ(message.size(), 3500u);
    const std::string solution = read_file(folder / "long_cipher_solution.txt");
    // The sixes and the twenties share out the alphabet: the 6 letters of QHWOND and the 20 after
    // them make 26, each letter once. The first of the four positions is that of the sixes, and
    // the second is switch 1, here the 25 given to --switch1-from.
    EXPECT_EQ(line_value(solution, "key: "),
              "--sixes QHWOND --twenties ZJXBLAKMGTCYRFVEPUIS --positions 7,25,3,16 --motion 321");
    EXPECT_EQ(line_value(solution, "letters: "),
              "the message has 3500; the search used the first 3000, the key deciphers them all");
    // Only letters are compared, because the solution file prints its plaintext in groups while
    // the message file has a layout of its own.
    EXPECT_EQ(letters_of(plaintext_block(solution)), message);
    const std::string json = read_file(folder / "long_cipher_solution.json");
    // The plaintext is matched with both its quotes and the comma after them, so a text cut at
    // 3,000 letters or carrying extra ones fails. The skeleton field is matched with a line end
    // and no comma, which also fixes it as the last field of its object.
    for (const std::string& field : std::vector<std::string>{"\"status\": \"solved\"", "\"message_letters\": 3500", "\"searched_letters\": 3000",
                                    "\"positions\": [7, 25, 3, 16]", "\"plaintext\": \"" + message + "\",\n", "\"skeleton\": \"\"\n"})
        EXPECT_NE(json.find(field), std::string::npos) << field;
}

// Romanized Japanese, as most of this machine's traffic was: 22 letters in use, L, Q, V and X
// never in the sample. Under a sample of it, a 370-letter message of another text is solved.
TEST(PurpleSolveTest, SolvesRomanizedJapaneseUnderAJapaneseSample) {
    ScratchFolder folder;
    for (const char* name : {"sample.txt", "message_cipher.txt"})
        std::filesystem::copy_file(fixture_path(std::string("solve/japanese/") + name), folder / name);
    // The test does not create the folder out: the solve has to make it before it can write there.
    const ProgramResult run =
        run_solve({"-i", "message_cipher.txt", "-d", "sample.txt", "--switch1-from", "25", "-o", "out"}, folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string solution = read_file(folder / "out/message_cipher_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "),
              "--sixes NKTRWE --twenties ZAHUSIMOGYBDCFJLPQVX --positions 9,25,14,3 --motion 231");
    EXPECT_NE(solution.find("status: solved"), std::string::npos) << solution;
    EXPECT_EQ(letters_of(plaintext_block(solution)), letters_of(read_file(fixture_path("solve/japanese/message.txt"))));
}

// The console at three levels: by default without the sixes attack's record lines, with them
// under -v; the files the same at every level (-q's progress lines: the skeleton test).
TEST(PurpleSolveTest, QuietDefaultAndVerboseConsoles) {
    ScratchFolder folder;
    for (const char* name : {"sample.txt", "message_cipher.txt"})
        std::filesystem::copy_file(fixture_path(std::string("solve/japanese/") + name), folder / name);
    // Each level writes into its own folder, so the three sets of files can be compared
    // afterwards. The status is checked with EXPECT because the ASSERT macros return without a
    // value, which a lambda that returns the console text cannot do.
    const auto solve = [&](const char* level, const char* out) {
        std::vector<std::string> arguments = {"-i", "message_cipher.txt", "-d", "sample.txt", "--switch1-from", "25",
                                              "-o", out};
        // An empty level stands for the default console. It must add nothing to the list, since an
        // empty string would still reach the program as an argument.
        if (*level) arguments.push_back(level);
        const ProgramResult run = run_solve(arguments, folder.path);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    };
    const std::string normal = solve("", "normal"), verbose = solve("-v", "verbose"), quiet = solve("-q", "quiet");
    // Absence is checked for the default and quiet runs, presence for the verbose one: without the
    // verbose check, a change in the wording of the record lines would let the other two pass for
    // nothing.
    EXPECT_EQ(normal.find("Six posn: "), std::string::npos) << normal;
    EXPECT_NE(verbose.find("\nSix posn: "), std::string::npos) << verbose;
    EXPECT_EQ(quiet.find("Six posn: "), std::string::npos) << quiet;
    // The stage heading and the verdict belong to every level. The line end in front of each makes
    // sure that it starts a line and is not part of a longer one.
    for (const std::string& output : {normal, verbose, quiet}) {
        EXPECT_NE(output.find("\n== sixes stage ==\n"), std::string::npos) << output;
        EXPECT_NE(output.find("\nstatus: solved"), std::string::npos) << output;
    }
    // The default run is the reference for the other two, in both the solution file and the sixes
    // report, so a console option that altered the search or its reports would show here.
    for (const char* level : {"verbose", "quiet"})
        for (const char* name : {"message_cipher_solution.txt", "message_cipher_6.txt"})
            EXPECT_EQ(read_file(folder / level / name), read_file(folder / "normal" / name)) << level << " " << name;
}

// -i - reads the message from standard input and keeps it in the output folder as stdin.txt,
// for a checkpoint to name; a stdin.txt there that holds another message is not overwritten.
TEST(PurpleSolveTest, ReadsTheMessageFromStandardInput) {
    ScratchFolder folder;
    std::filesystem::copy_file(fixture_path("solve/japanese/sample.txt"), folder / "sample.txt");
    // Both runs below use this same list, so they aim at the same out/stdin.txt and differ only in
    // the text fed to standard input.
    const std::vector<std::string> arguments = {"-i", "-", "-d", "sample.txt", "--switch1-from", "25", "-o", "out"};
    const ProgramResult run =
        run_program(purple_solve_program(), arguments, folder.path, false, fixture_path("solve/japanese/message_cipher.txt"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder / "out/stdin.txt"), read_file(fixture_path("solve/japanese/message_cipher.txt")));
    const std::string solution = read_file(folder / "out/stdin_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "),
              "--sixes NKTRWE --twenties ZAHUSIMOGYBDCFJLPQVX --positions 9,25,14,3 --motion 231");
    // rfind with position 0 can match only at the very start, so this checks how the file begins.
    // The cipher file it names is the kept copy, with its path as seen from the working folder.
    EXPECT_EQ(solution.rfind("cipher file: out/stdin.txt\n", 0), 0u) << solution;

    // The true argument joins standard error to the output, where the refusal is expected. The
    // output is then compared whole, so the program must refuse before it prints anything about a
    // solve.
    const ProgramResult other =
        run_program(purple_solve_program(), arguments, folder.path, true, fixture_path("solve/short_cipher.txt"));
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.output, "purple-solve: -i -: out/stdin.txt exists and holds another message; give -o another folder\n");
    EXPECT_EQ(read_file(folder / "out/stdin.txt"), read_file(fixture_path("solve/japanese/message_cipher.txt")));
}

// Without -o a solve writes beside its input; where it may not (examples installed read-only),
// into NAME-solve in the working folder, the inputs untouched.
TEST(PurpleSolveTest, DefaultOutputFolderWhenTheInputsAreReadOnly) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "inputs");
    for (const char* name : {"sample.txt", "message_cipher.txt"})
        std::filesystem::copy_file(fixture_path(std::string("solve/japanese/") + name), folder / "inputs" / name);
    // This replaces the folder's whole mode. Read and execute let the program list the folder and
    // open the files in it; without write permission no new file can be created there, which is
    // what pushes the output elsewhere.
    std::filesystem::permissions(folder / "inputs", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    RunningProgram running;
    // Started through start_program for the sake of obey_permissions: mode bits alone do not hold
    // back a process that runs as root, and the test needs the write into inputs to fail.
    start_program(running, purple_solve_program(),
                  {"-i", "inputs/message_cipher.txt", "-d", "inputs/sample.txt", "--switch1-from", "25"}, folder.path,
                  {.obey_permissions = true});
    const ProgramResult run = finish_program(running);
    // Write permission comes back before the first ASSERT, which would leave the test at once, and
    // only after the program has ended. Otherwise a failed run would leave a folder whose files an
    // ordinary user cannot delete.
    std::filesystem::permissions(folder / "inputs", std::filesystem::perms::owner_all);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.rfind("purple-solve: cipher file inputs/message_cipher.txt, stats. file inputs/sample.txt, "
                               "output folder message_cipher-solve\n", 0),
              0u)
        << run.output;
    EXPECT_NE(read_file(folder / "message_cipher-solve/message_cipher_solution.txt").find("status: solved"),
              std::string::npos);
    // A default-made directory_iterator is the end, so the distance counts the entries: the sample
    // and the message make 2, and an output or temporary file left there would make it 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "inputs"), std::filesystem::directory_iterator()), 2);
}

// The second example: its sixes attack misses one letter (X), the likelihood search does not;
// its switch 1 starts at 25.
TEST(PurpleSolveTest, SolvesTheShortExample) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("solve/short_cipher.txt"));
    const ProgramResult run = run_solve({"-i", "short_cipher.txt", "-d", "sample_english.txt", "-o", "out", "--switch1-from", "25"},
        folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    // At 504 letters the message lies between two limits, so both choices show in one run: being
    // under 600 adds the search from random guesses, and being at least 400 puts the restart
    // search first. VCQMTP, third in the list, is the sixes attack's near miss, with Q where the
    // key has X; the restart search takes the first candidate, VCXMTP.
    for (const char* stage : {"== sixes stage ==",
                              "candidates:  1. VCXMTP at sixes position 18 (likelihood)  "
                              "2. VDCMTP at sixes position 18 (likelihood)  "
                              "3. VCQMTP at sixes position 18 (bigram score 2837)",
                              "504 letters, under 600: the six letters were also searched from random guesses",
                              "504 letters, 400 or more: the restart search comes first",
                              "== restart search, candidate: VCXMTP at sixes position 18 =="})
        EXPECT_NE(run.output.find(stage), std::string::npos) << stage;

    const std::string solution = read_file(folder / "out/short_cipher_solution.txt");
    const std::string key = "--sixes VCXMTP --twenties KWRJZSAFDBGOEUIQLHNY --positions 18,25,19,2 --motion 213";
    EXPECT_EQ(line_value(solution, "key: "), key);
    EXPECT_EQ(line_value(solution, "status: "), "solved: the plaintext reads as text");
    EXPECT_EQ(letters_of(plaintext_block(solution)), letters_of(read_file(fixture_path("solve/short_message.txt"))));

    // The key line pasted into purple-machine deciphers to the same groups.
    std::vector<std::string> arguments{"decipher"};
    // The key splits into eight words, four options each followed by its value. With decipher in
    // front and the file name behind, the command has ten arguments.
    for (const std::string& word : words_of(key)) arguments.push_back(word);
    arguments.push_back("short_cipher.txt");
    const ProgramResult machine = run_machine(arguments, folder.path);
    ASSERT_EQ(machine.status, 0);
    // Compared as it stands, not letter by letter, so both programs must also agree on the
    // grouping and the line breaks.
    EXPECT_EQ(machine.output, plaintext_block(solution));
}

// With --html the page beside the solution file: its key line, its plaintext in the same
// groups, the purple-machine command that deciphers to them, the verdict against the wrong
// keys measured, and nothing fetched from anywhere.
TEST(PurpleSolveTest, WritesAPageOfTheSolution) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("solve/short_cipher.txt"));
    const ProgramResult run = run_solve({"-i", "short_cipher.txt", "-d", "sample_english.txt", "-o", "out",
                                         "--switch1-from", "25", "--candidates", "1", "--html", "-q"},
                                        folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string solution = read_file(folder / "out/short_cipher_solution.txt");
    const std::string page = read_file(folder / "out/short_cipher_solution.html");
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page_text(page, "key-line"), line_value(solution, "key: "));
    EXPECT_EQ(page_text(page, "plaintext-text"), plaintext_block(solution));
    EXPECT_EQ(page_text(page, "status-text", "</p>"), line_value(solution, "status: "));
    // The first three are labels of the verdict's chart and the last is the SVG element that draws
    // a line, so a page with the text but no drawing fails.
    for (const char* drawn : {"clear of chance from ", "wrong keys: ", "this key: ", "<polyline"})
        EXPECT_NE(page.find(drawn), std::string::npos) << drawn;
    // These are searched for in the whole page, visible text included, so even a web address that
    // is merely printed would fail the test.
    for (const char* fetched : {"http", "src=", "<script", "<link"}) EXPECT_EQ(page.find(fetched), std::string::npos);

    // The command runs from its name to the next tag. If it were not found, substr would throw on
    // the position npos, hence the ASSERT before the cut.
    const std::size_t command = page.find("purple-machine decipher ");
    ASSERT_NE(command, std::string::npos);
    std::vector<std::string> arguments = words_of(page.substr(command, page.find('<', command) - command));
    // Drops the program's name, since run_machine is given only the arguments. It runs in the
    // scratch folder, so the cipher path printed on the page has to be valid from there.
    arguments.erase(arguments.begin());
    const ProgramResult machine = run_machine(arguments, folder.path);
    ASSERT_EQ(machine.status, 0) << machine.output;
    EXPECT_EQ(machine.output, plaintext_block(solution));
}

// Every report of a solve is the one purple-climb writes for the same inputs.
TEST(PurpleSolveTest, ReportsMatchPurpleClimb) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("golden/msg_b.txt"));
    // The exhaustive option is there because the loop below reads a report for each of the six
    // motions, and a solve that ended early might not have written them all.
    const ProgramResult solve = run_solve({"-i", "msg_b.txt", "-d", "sample_english.txt", "--switch1-from", "25", "--candidates", "1", "--threads", "2", "--exhaustive"},
        folder.path);
    ASSERT_EQ(solve.status, 0) << solve.output;
    const std::string label = "candidates:  1. ";
    const std::size_t at = solve.output.find(label);
    ASSERT_NE(at, std::string::npos);
    // Six letters and the closing zero that sscanf adds. A console line such as "1. VCXMTP at
    // sixes position 18" gives VCXMTP and 18; both must convert, because the climbs below are
    // started from them.
    char letters[7] = {};
    int position = 0;
    ASSERT_EQ(std::sscanf(solve.output.c_str() + at + label.size(), "%6s at sixes position %d", letters, &position), 2);
    const std::string candidate_sixes = letters;
    const std::string candidate_position = std::to_string(position);

    // Without a motion purple-climb makes the sixes report. It is run in the same folder with the
    // same relative names, because reports begin with the names of their inputs and another path
    // would make the files differ.
    const ProgramResult sixes =
        run_climb({"-i", "msg_b.txt", "-d", "sample_english.txt", "-o", "ref_6.txt"}, folder.path);
    ASSERT_EQ(sixes.status, 0);
    EXPECT_EQ(read_file(folder / "msg_b_6.txt"), read_file(folder / "ref_6.txt"));
    for (const char* motion : MOTIONS) {
        const std::string reference = std::string("ref_20_") + motion + ".txt";
        // In purple-climb -v takes the six letters, unlike the verbose option of purple-solve.
        // With -s for their position and -t 25 to match --switch1-from, the climb starts from what
        // the solve's twenties stage had.
        const ProgramResult twenties = run_climb({"-i", "msg_b.txt", "-d", "sample_english.txt", "-m", motion, "-v",
                                                    candidate_sixes, "-s", candidate_position, "-t", "25", "-o", reference},
                                                   folder.path);
        ASSERT_EQ(twenties.status, 0);
        EXPECT_EQ(read_file(folder / (std::string("msg_b_20_m") + motion + ".txt")), read_file(folder / reference))
            << motion;
    }
}

// The score of -1 means that no record was found. It lies below any score a report is expected to
// hold, so the first real record replaces it, and a final score of 0 or more shows that there was
// one.
struct ReportRecord {
    long score = -1;
    std::string key;  // as purple-machine takes it
};

// The last (best) record of a twenties report, if any.
ReportRecord last_record(const std::string& report) {
    ReportRecord last;
    // A record takes two lines, one with the score and letters and one with the positions. Lines
    // that do not fit, such as the head and the blank lines, are passed over.
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        long score = 0;
        // Each buffer is one longer than the width in the format below, 3, 6 and 20, which leaves
        // room for the closing zero.
        char motion[4] = {}, sixes[7] = {}, twenties[21] = {};
        if (std::sscanf(line.c_str(), "Score: %ld Motion: %3s Alphabet: %6s  %20s", &score, motion, sixes, twenties) != 4)
            continue;
        std::string restart;
        int positions[4] = {};
        // Reads the record's second line. The restart number is matched by %*d, which stores
        // nothing and is not counted, so a full line gives 4 for its four positions. A record
        // without that line leaves the previous one in place.
        if (!std::getline(lines, restart) ||
            std::sscanf(restart.c_str(), "Restart: %*d Switch positions: %d %d %d %d", &positions[0], &positions[1],
                        &positions[2], &positions[3]) != 4)
            continue;
        last.score = score;
        // Built with the same options, order and commas as the solution's key line, so the two can
        // be compared as plain strings.
        last.key = std::string("--sixes ") + sixes + " --twenties " + twenties + " --positions " +
                   std::to_string(positions[0]) + "," + std::to_string(positions[1]) + "," +
                   std::to_string(positions[2]) + "," + std::to_string(positions[3]) + " --motion " + motion;
    }
    return last;
}

TEST(PurpleSolveTest, CtrlCLeavesCompleteReportsAndTheBestKeySoFar) {
    ScratchFolder folder;
    copy_inputs(folder, example_path("message_cipher.txt"));
    RunningProgram running;
    // This example takes many seconds even without --exhaustive, which leaves time for the signal
    // to arrive while the search is still running.
    start_program(running, purple_solve_program(),
                  {"-i", "message_cipher.txt", "-d", "sample_english.txt", "--threads", "2", "--exhaustive"}, folder.path);
    // Stop once a twenties report holds a record.
    const bool recording = wait_until(running, [&] {
        for (const char* motion : MOTIONS)
            if (read_file(folder / (std::string("message_cipher_20_m") + motion + ".txt")).find("Score:") !=
                std::string::npos)
                return true;
        return false;
    });
    ASSERT_TRUE(recording);
    // The signal a terminal sends for Ctrl-C, sent straight to the program because the test has no
    // terminal.
    kill(running.pid, SIGINT);
    const ProgramResult run = finish_program(running, std::chrono::seconds(60));
    // 130 is the usual shell status for an interrupt, 128 + 2. The program uses it for a stop in
    // general: the SIGTERM test below expects it too, not 143.
    ASSERT_EQ(run.status, 130) << run.output;

    ReportRecord best;
    for (const char* motion : MOTIONS) {
        const std::filesystem::path path = folder / (std::string("message_cipher_20_m") + motion + ".txt");
        // A motion that the search had not reached at the stop may have no report yet, and that is
        // no failure.
        if (!std::filesystem::exists(path)) continue;
        const std::string report = read_file(path);
        // Each report is whole: its head, then whole records only.
        const std::string head = "cipher file: message_cipher.txt\nstats. file: sample_english.txt\n\n";
        EXPECT_EQ(report.rfind(head, 0), 0u) << motion;
        EXPECT_TRUE(report.size() == head.size() || report.substr(report.size() - 2) == "\n\n") << motion;
        const ReportRecord record = last_record(report);
        // Keeps the best over all the motions. The comparison is strict, so on equal scores the
        // motion that comes earlier in MOTIONS stays.
        if (record.score > best.score) best = record;
    }
    ASSERT_GE(best.score, 0);
    const std::string solution = read_file(folder / "message_cipher_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "), best.key);
    // The score line goes on after the number, so only the part before the first space is
    // compared.
    EXPECT_EQ(line_value(solution, "score: ").substr(0, line_value(solution, "score: ").find(' ')),
              std::to_string(best.score));
    EXPECT_EQ(line_value(solution, "status: "), "stopped: the best key found before the stop");
}

// A solve stopped by SIGTERM part-way through its twenties stage and taken up again with
// --resume writes the files of a solve never stopped; while its cipher file is another, the
// checkpoint is refused.
TEST(PurpleSolveTest, ResumesAStoppedSolveToTheSameFiles) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("solve/short_cipher.txt"));
    // One list serves both solves, so the whole and the stopped run can differ only in their
    // output folder. It includes --html so that the page is among the files compared.
    const auto solve_into = [](const char* output) {
        return std::vector<std::string>{"-i", "short_cipher.txt", "-d", "sample_english.txt", "--switch1-from", "25",
                                        "--candidates", "1", "--exhaustive", "--html", "--threads", "2", "-o", output};
    };
    const ProgramResult whole = run_solve(solve_into("whole"), folder.path);
    ASSERT_EQ(whole.status, 0) << whole.output;

    RunningProgram running;
    start_program(running, purple_solve_program(), solve_into("part"), folder.path);
    const std::filesystem::path checkpoint = folder / "part/purple-solve.checkpoint";
    // Stop once a twenties report holds a record: its round is over, and the checkpoint
    // written at the stop holds the motions as they were at the end of it.
    ASSERT_TRUE(wait_until(running, [&] {
        for (const char* motion : MOTIONS)
            if (read_file(folder / (std::string("part/short_cipher_20_m") + motion + ".txt")).find("Score:") !=
                std::string::npos)
                return true;
        return false;
    }));
    kill(running.pid, SIGTERM);
    const ProgramResult stopped = finish_program(running);
    ASSERT_EQ(stopped.status, 130);
    // The hint names the output folder, not the checkpoint file, and the resume below passes that
    // same folder.
    EXPECT_NE(stopped.output.find("\nstopped; best so far in: part/short_cipher_solution.txt\nto go on: purple-solve --resume part\n"),
              std::string::npos)
        << stopped.output;
    // Shows that the stop fell within the twenties stage, so the resume has to take up a half-done
    // stage and not merely begin the next one.
    EXPECT_NE(read_file(checkpoint).find("\nat 0 twenties\n"), std::string::npos);

    // This has to come before the real resume, which removes the checkpoint when it ends and would
    // leave nothing to refuse.
    expect_resume_refused_while_changed(folder, "short_cipher.txt");

    // The first part ran on two threads and this one runs on one, so equal files also show that
    // the result does not depend on the thread count. The remaining options come from the
    // checkpoint, as only a few may accompany --resume.
    const ProgramResult resumed = run_solve({"--resume", "part", "--threads", "1"}, folder.path);
    ASSERT_EQ(resumed.status, 0) << resumed.output;
    EXPECT_NE(resumed.output.find("Resuming from part/purple-solve.checkpoint"), std::string::npos) << resumed.output;
    // The page too, its record of the stages kept in the checkpoint.
    ASSERT_TRUE(std::filesystem::exists(folder / "part/short_cipher_solution.html"));
    expect_same_files(folder, "whole", "part");
    EXPECT_FALSE(std::filesystem::exists(checkpoint)) << "a solve that ended leaves nothing to resume";
}

// Holds only the part of the message that differs between cases; the loop adds the program's name
// before it and the pointer to --help after it.
struct BadCommandLine {
    std::vector<std::string> arguments;
    const char* message;
};

TEST(PurpleSolveTest, RefusesBadCommandLines) {
    // The numbers sit just outside their ranges, such as 26 for a limit of 25 and 8 for a limit of
    // 7. 2x and 1h30 begin well and end badly, so a parser that stopped at the first valid part
    // would wrongly accept them. None of the named files exists, so each refusal must come before
    // an input is opened.
    const BadCommandLine cases[] = {
        {{}, "no cipher file: give -i CIPHER"},
        {{"-i", "c.txt"}, "no statistics source: give -d SOURCE"},
        {{"-i", "c.txt", "-d", "s.txt", "-x", "1"}, "unknown option -x"},
        {{"-i", "c.txt", "-d"}, "-d needs a value"},
        {{"-i", "c.txt", "-i", "d.txt", "-d", "s.txt"}, "-i is given twice"},
        {{"-i", "c.txt", "-d", "s.txt", "--threads", "0"}, "--threads takes a whole number from 1 to 64, not 0"},
        {{"-i", "c.txt", "-d", "s.txt", "--switch1-from", "26"}, "--switch1-from takes a whole number from 1 to 25, not 26"},
        {{"-i", "c.txt", "-d", "s.txt", "--candidates", "2x"}, "--candidates takes a whole number from 1 to 10, not 2x"},
        {{"-i", "c.txt", "-d", "s.txt", "--probes", "8"}, "--probes takes a whole number from 0 to 7, not 8"},
        {{"-i", "c.txt", "--traffic", "day.txt", "-d", "s.txt"}, "give -i CIPHER or --traffic DAY, not both"},
        {{"--traffic", "day.txt", "-d", "s.txt", "--crib", "THE@1"},
         "--crib is for -i CIPHER; with --traffic, cribs go in the traffic file"},
        {{"-i", "c.txt", "-d", "s.txt", "--time-limit", "1h30"},
         "--time-limit takes a duration such as 90s, 15m or 1h30m (at most 1000 hours), not 1h30"},
        {{"--resume", "run", "-i", "c.txt"},
         "--resume takes the inputs and options from the checkpoint; only --threads, --time-limit, -q and -v go with it, not -i"},
    };
    ScratchFolder folder;
    for (const BadCommandLine& bad : cases) {
        // With standard error joined in, the comparison covers all that the program printed.
        // EXPECT lets the remaining cases run after one fails.
        const ProgramResult run = run_solve(bad.arguments, folder.path, true);
        EXPECT_EQ(run.status, 1) << bad.message;
        EXPECT_EQ(run.output, std::string("purple-solve: ") + bad.message + "\nTry purple-solve --help\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));

    // Inputs that cannot be read or hold no letters: on standard error, before anything is written.
    const std::vector<std::pair<std::vector<std::string>, std::string>> unreadable = {
        {{"-i", "nosuch.txt", "-d", "nosuch.txt"}, "purple-solve: Cannot open cipher file nosuch.txt\n"},
        {{"-i", "short_cipher.txt", "-d", "nosuch.txt", "-o", "out"}, "purple-solve: Cannot open bigram source file\n"},
        {{"-i", "digits.txt", "-d", "nosuch.txt", "-o", "out"}, "purple-solve: The cipher file digits.txt holds no letters\n"},
    };
    // A real cipher file is needed for the second case to get as far as the missing statistics
    // source. The digits file has text but no letters; its case also names a missing source and
    // still expects the cipher complaint, which fixes the order of the two checks.
    std::filesystem::copy_file(fixture_path("solve/short_cipher.txt"), folder / "short_cipher.txt");
    write_file(folder / "digits.txt", "0123 4567\n");
    for (const auto& [arguments, message] : unreadable) {
        // Each case runs twice: the message must be missing from standard output alone and present
        // once standard error is joined in, which together place it on standard error.
        const ProgramResult missing = run_solve(arguments, folder.path);
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.output.find(message), std::string::npos) << "not on standard output";
        const ProgramResult merged = run_solve(arguments, folder.path, true);
        EXPECT_NE(merged.output.find(message), std::string::npos) << merged.output;
    }
    // Two of the cases name out as their output folder, so its absence shows that the inputs are
    // checked before the folder is made.
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
    EXPECT_FALSE(std::filesystem::exists(folder / "bicount.TXT"));
    std::filesystem::remove(folder / "short_cipher.txt");
    std::filesystem::remove(folder / "digits.txt");

    const ProgramResult help = run_solve({"--help"}, folder.path);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: purple-solve -i CIPHER -d SOURCE", 0), 0u);
    const ProgramResult version = run_solve({"--version"}, folder.path);
    EXPECT_EQ(version.status, 0);
    // The whole output is compared with the version macro the tests are built with, so a new
    // version number needs no change here.
    EXPECT_EQ(version.output, std::string("purple-solve ") + PURPLE_VERSION + "\n");
}

// About 20 seconds on two cores, more on one: run with PURPLE_SLOW_TESTS=1.
TEST(PurpleSolveSlowTest, SolvesTheBundledExampleFromSwitchOnePositionOne) {
    // Only the presence of the variable counts: set to 0 or to nothing, it still runs the test.
    // The skip leaves the test at once and is reported as a skip, not a pass.
    if (!std::getenv("PURPLE_SLOW_TESTS")) GTEST_SKIP() << "set PURPLE_SLOW_TESTS=1 to run";
    ScratchFolder folder;
    copy_inputs(folder, example_path("message_cipher.txt"));
    // Given neither --switch1-from nor --candidates, so the search must find the start of switch 1
    // by itself. In the key below it is the second position, 1.
    const ProgramResult run =
        run_solve({"-i", "message_cipher.txt", "-d", "sample_english.txt"}, folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string solution = read_file(folder / "message_cipher_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "),
              "--sixes UGALEJ --twenties VRSXQKYNTMZCWHDFOBIP --positions 13,1,1,1 --motion 132");
    EXPECT_EQ(letters_of(plaintext_block(solution)), letters_of(read_file(example_path("message.txt"))));
}

}  // namespace
