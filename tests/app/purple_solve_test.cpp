// purple-solve run as a user runs it: whole solves, its reports against purple-climb's, the
// solution file against purple-machine, Ctrl-C, and bad command lines.
#include <gtest/gtest.h>

#include <signal.h>

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <sstream>

#include "support/program_run.h"

using namespace purple;

namespace {

const char* const MOTIONS[] = {"123", "132", "213", "231", "312", "321"};

std::string letters_of(const std::string& text) {
    std::string letters;
    for (char c : text)
        if (std::isalpha(static_cast<unsigned char>(c))) letters += static_cast<char>(std::toupper(c));
    return letters;
}

// The value of the solution file's line that starts with `label`, e.g. "key: ".
std::string line_value(const std::string& text, const std::string& label) {
    const std::size_t at = text.find("\n" + label);
    if (at == std::string::npos) return "";
    const std::size_t start = at + 1 + label.size();
    return text.substr(start, text.find('\n', start) - start);
}

// The plaintext lines of a solution file (a skeleton, when there is one, follows them).
std::string plaintext_block(const std::string& solution) {
    const std::size_t at = solution.find("plaintext:\n");
    if (at == std::string::npos) return "";
    return solution.substr(at + 11, solution.find("\nskeleton (", at) - at - 11);
}

// The text inside the page's element with `id="ID"` up to the element's end tag `end`, its tags
// dropped and its character references read back.
std::string page_text(const std::string& page, const std::string& id, const std::string& end = "</pre>") {
    const std::size_t at = page.find("id=\"" + id + "\"");
    if (at == std::string::npos) return "";
    const std::size_t start = page.find('>', at) + 1;
    std::string text;
    bool in_tag = false;
    for (const char c : page.substr(start, page.find(end, start) - start)) {
        if (c == '<') in_tag = true;
        if (!in_tag) text += c;
        if (c == '>') in_tag = false;
    }
    for (const auto& [reference, letter] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"},
                                            {"&amp;", "&"}})
        for (std::size_t found; (found = text.find(reference)) != std::string::npos;)
            text.replace(found, std::string(reference).size(), letter);
    return text;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

void copy_inputs(const ScratchFolder& folder, const std::filesystem::path& cipher) {
    std::filesystem::copy_file(cipher, folder / cipher.filename().string());
    std::filesystem::copy_file(example_path("sample_english.txt"), folder / "sample_english.txt");
}

// The traffic file and cipher files `names` of the fixture day `day`, and the statistics sample.
void copy_day(const ScratchFolder& folder, const std::string& day, std::initializer_list<const char*> names) {
    for (const char* name : names) std::filesystem::copy_file(fixture_path("solve/" + day + "/" + name), folder / name);
    std::filesystem::copy_file(example_path("sample_english.txt"), folder / "sample_english.txt");
}

// `--resume part` is refused while the input file `name` has another letter in front, and the
// file is put back.
void expect_resume_refused_while_changed(const ScratchFolder& folder, const char* name) {
    const std::string text = read_file(folder / name);
    write_file(folder / name, "Q" + text);
    const ProgramResult refused = run_solve({"--resume", "part"}, folder.path, true);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("purple-solve: --resume: the checkpoint in part belongs to other inputs"),
              std::string::npos)
        << refused.output;
    write_file(folder / name, text);
}

// Every file in the folder `whole` has a twin of the same bytes in `part`.
void expect_same_files(const ScratchFolder& folder, const char* whole, const char* part) {
    for (const auto& file : std::filesystem::directory_iterator(folder / whole)) {
        const std::string name = file.path().filename().string();
        EXPECT_EQ(read_file(folder / part / name), read_file(file.path())) << name;
    }
}

// A message longer than the search's 3,000 letters: the key found from the first 3,000
// deciphers all 3,500 into the solution file and its JSON twin, which say how many were used.
TEST(PurpleSolveTest, DeciphersAWholeLongMessage) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("solve/long_cipher.txt"));
    const ProgramResult run = run_solve({"-i", "long_cipher.txt", "-d", "sample_english.txt", "--switch1-from", "25",
                                           "--candidates", "1", "--json"},
                                          folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("The message has 3500 letters: the search uses the first 3000"), std::string::npos);
    const std::string message = letters_of(read_file(fixture_path("solve/long_message.txt")));
    ASSERT_EQ(message.size(), 3500u);
    const std::string solution = read_file(folder / "long_cipher_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "),
              "--sixes QHWOND --twenties ZJXBLAKMGTCYRFVEPUIS --positions 7,25,3,16 --motion 321");
    EXPECT_EQ(line_value(solution, "letters: "),
              "the message has 3500; the search used the first 3000, the key deciphers them all");
    EXPECT_EQ(letters_of(plaintext_block(solution)), message);
    const std::string json = read_file(folder / "long_cipher_solution.json");
    for (const std::string& field : std::vector<std::string>{"\"status\": \"solved\"", "\"message_letters\": 3500", "\"searched_letters\": 3000",
                                    "\"positions\": [7, 25, 3, 16]", "\"plaintext\": \"" + message + "\",\n", "\"skeleton\": \"\"\n"})
        EXPECT_NE(json.find(field), std::string::npos) << field;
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

// Romanized Japanese, as most of this machine's traffic was: 22 letters in use, L, Q, V and X
// never in the sample. Under a sample of it, a 370-letter message of another text is solved.
TEST(PurpleSolveTest, SolvesRomanizedJapaneseUnderAJapaneseSample) {
    ScratchFolder folder;
    for (const char* name : {"sample.txt", "message_cipher.txt"})
        std::filesystem::copy_file(fixture_path(std::string("solve/japanese/") + name), folder / name);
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
    const auto solve = [&](const char* level, const char* out) {
        std::vector<std::string> arguments = {"-i", "message_cipher.txt", "-d", "sample.txt", "--switch1-from", "25",
                                              "-o", out};
        if (*level) arguments.push_back(level);
        const ProgramResult run = run_solve(arguments, folder.path);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    };
    const std::string normal = solve("", "normal"), verbose = solve("-v", "verbose"), quiet = solve("-q", "quiet");
    EXPECT_EQ(normal.find("Six posn: "), std::string::npos) << normal;
    EXPECT_NE(verbose.find("\nSix posn: "), std::string::npos) << verbose;
    EXPECT_EQ(quiet.find("Six posn: "), std::string::npos) << quiet;
    for (const std::string& output : {normal, verbose, quiet}) {
        EXPECT_NE(output.find("\n== sixes stage ==\n"), std::string::npos) << output;
        EXPECT_NE(output.find("\nstatus: solved"), std::string::npos) << output;
    }
    for (const char* level : {"verbose", "quiet"})
        for (const char* name : {"message_cipher_solution.txt", "message_cipher_6.txt"})
            EXPECT_EQ(read_file(folder / level / name), read_file(folder / "normal" / name)) << level << " " << name;
}

// -i - reads the message from standard input and keeps it in the output folder as stdin.txt,
// for a checkpoint to name; a stdin.txt there that holds another message is not overwritten.
TEST(PurpleSolveTest, ReadsTheMessageFromStandardInput) {
    ScratchFolder folder;
    std::filesystem::copy_file(fixture_path("solve/japanese/sample.txt"), folder / "sample.txt");
    const std::vector<std::string> arguments = {"-i", "-", "-d", "sample.txt", "--switch1-from", "25", "-o", "out"};
    const ProgramResult run =
        run_program(purple_solve_program(), arguments, folder.path, false, fixture_path("solve/japanese/message_cipher.txt"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder / "out/stdin.txt"), read_file(fixture_path("solve/japanese/message_cipher.txt")));
    const std::string solution = read_file(folder / "out/stdin_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "),
              "--sixes NKTRWE --twenties ZAHUSIMOGYBDCFJLPQVX --positions 9,25,14,3 --motion 231");
    EXPECT_EQ(solution.rfind("cipher file: out/stdin.txt\n", 0), 0u) << solution;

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
    std::filesystem::permissions(folder / "inputs", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    RunningProgram running;
    start_program(running, purple_solve_program(),
                  {"-i", "inputs/message_cipher.txt", "-d", "inputs/sample.txt", "--switch1-from", "25"}, folder.path,
                  {.obey_permissions = true});
    const ProgramResult run = finish_program(running);
    std::filesystem::permissions(folder / "inputs", std::filesystem::perms::owner_all);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.rfind("purple-solve: cipher file inputs/message_cipher.txt, stats. file inputs/sample.txt, "
                               "output folder message_cipher-solve\n", 0),
              0u)
        << run.output;
    EXPECT_NE(read_file(folder / "message_cipher-solve/message_cipher_solution.txt").find("status: solved"),
              std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "inputs"), std::filesystem::directory_iterator()), 2);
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

// The second example: its sixes attack misses one letter (X), the likelihood search does not;
// its switch 1 starts at 25.
TEST(PurpleSolveTest, SolvesTheShortExample) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("solve/short_cipher.txt"));
    const ProgramResult run = run_solve({"-i", "short_cipher.txt", "-d", "sample_english.txt", "-o", "out", "--switch1-from", "25"},
        folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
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
    for (const std::string& word : words_of(key)) arguments.push_back(word);
    arguments.push_back("short_cipher.txt");
    const ProgramResult machine = run_machine(arguments, folder.path);
    ASSERT_EQ(machine.status, 0);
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
    for (const char* drawn : {"clear of chance from ", "wrong keys: ", "this key: ", "<polyline"})
        EXPECT_NE(page.find(drawn), std::string::npos) << drawn;
    for (const char* fetched : {"http", "src=", "<script", "<link"}) EXPECT_EQ(page.find(fetched), std::string::npos);

    const std::size_t command = page.find("purple-machine decipher ");
    ASSERT_NE(command, std::string::npos);
    std::vector<std::string> arguments = words_of(page.substr(command, page.find('<', command) - command));
    arguments.erase(arguments.begin());
    const ProgramResult machine = run_machine(arguments, folder.path);
    ASSERT_EQ(machine.status, 0) << machine.output;
    EXPECT_EQ(machine.output, plaintext_block(solution));
}

// Every report of a solve is the one purple-climb writes for the same inputs.
TEST(PurpleSolveTest, ReportsMatchPurpleClimb) {
    ScratchFolder folder;
    copy_inputs(folder, fixture_path("golden/msg_b.txt"));
    const ProgramResult solve = run_solve({"-i", "msg_b.txt", "-d", "sample_english.txt", "--switch1-from", "25", "--candidates", "1", "--threads", "2", "--exhaustive"},
        folder.path);
    ASSERT_EQ(solve.status, 0) << solve.output;
    const std::string label = "candidates:  1. ";
    const std::size_t at = solve.output.find(label);
    ASSERT_NE(at, std::string::npos);
    char letters[7] = {};
    int position = 0;
    ASSERT_EQ(std::sscanf(solve.output.c_str() + at + label.size(), "%6s at sixes position %d", letters, &position), 2);
    const std::string candidate_sixes = letters;
    const std::string candidate_position = std::to_string(position);

    const ProgramResult sixes =
        run_climb({"-i", "msg_b.txt", "-d", "sample_english.txt", "-o", "ref_6.txt"}, folder.path);
    ASSERT_EQ(sixes.status, 0);
    EXPECT_EQ(read_file(folder / "msg_b_6.txt"), read_file(folder / "ref_6.txt"));
    for (const char* motion : MOTIONS) {
        const std::string reference = std::string("ref_20_") + motion + ".txt";
        const ProgramResult twenties = run_climb({"-i", "msg_b.txt", "-d", "sample_english.txt", "-m", motion, "-v",
                                                    candidate_sixes, "-s", candidate_position, "-t", "25", "-o", reference},
                                                   folder.path);
        ASSERT_EQ(twenties.status, 0);
        EXPECT_EQ(read_file(folder / (std::string("msg_b_20_m") + motion + ".txt")), read_file(folder / reference))
            << motion;
    }
}

struct ReportRecord {
    long score = -1;
    std::string key;  // as purple-machine takes it
};

// The last (best) record of a twenties report, if any.
ReportRecord last_record(const std::string& report) {
    ReportRecord last;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        long score = 0;
        char motion[4] = {}, sixes[7] = {}, twenties[21] = {};
        if (std::sscanf(line.c_str(), "Score: %ld Motion: %3s Alphabet: %6s  %20s", &score, motion, sixes, twenties) != 4)
            continue;
        std::string restart;
        int positions[4] = {};
        if (!std::getline(lines, restart) ||
            std::sscanf(restart.c_str(), "Restart: %*d Switch positions: %d %d %d %d", &positions[0], &positions[1],
                        &positions[2], &positions[3]) != 4)
            continue;
        last.score = score;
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
    kill(running.pid, SIGINT);
    const ProgramResult run = finish_program(running, std::chrono::seconds(60));
    ASSERT_EQ(run.status, 130) << run.output;

    ReportRecord best;
    for (const char* motion : MOTIONS) {
        const std::filesystem::path path = folder / (std::string("message_cipher_20_m") + motion + ".txt");
        if (!std::filesystem::exists(path)) continue;
        const std::string report = read_file(path);
        // Each report is whole: its head, then whole records only.
        const std::string head = "cipher file: message_cipher.txt\nstats. file: sample_english.txt\n\n";
        EXPECT_EQ(report.rfind(head, 0), 0u) << motion;
        EXPECT_TRUE(report.size() == head.size() || report.substr(report.size() - 2) == "\n\n") << motion;
        const ReportRecord record = last_record(report);
        if (record.score > best.score) best = record;
    }
    ASSERT_GE(best.score, 0);
    const std::string solution = read_file(folder / "message_cipher_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "), best.key);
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
    EXPECT_NE(stopped.output.find("\nstopped; best so far in: part/short_cipher_solution.txt\nto go on: purple-solve --resume part\n"),
              std::string::npos)
        << stopped.output;
    EXPECT_NE(read_file(checkpoint).find("\nat 0 twenties\n"), std::string::npos);

    expect_resume_refused_while_changed(folder, "short_cipher.txt");

    const ProgramResult resumed = run_solve({"--resume", "part", "--threads", "1"}, folder.path);
    ASSERT_EQ(resumed.status, 0) << resumed.output;
    EXPECT_NE(resumed.output.find("Resuming from part/purple-solve.checkpoint"), std::string::npos) << resumed.output;
    // The page too, its record of the stages kept in the checkpoint.
    ASSERT_TRUE(std::filesystem::exists(folder / "part/short_cipher_solution.html"));
    expect_same_files(folder, "whole", "part");
    EXPECT_FALSE(std::filesystem::exists(checkpoint)) << "a solve that ended leaves nothing to resume";
}

struct BadCommandLine {
    std::vector<std::string> arguments;
    const char* message;
};

TEST(PurpleSolveTest, RefusesBadCommandLines) {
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
        const ProgramResult run = run_solve(bad.arguments, folder.path, true);
        EXPECT_EQ(run.status, 1) << bad.message;
        EXPECT_EQ(run.output, std::string("purple-solve: ") + bad.message + "\nTry purple-solve --help\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));

    // Inputs that cannot be read: on standard error, before anything is written.
    const std::vector<std::pair<std::vector<std::string>, std::string>> unreadable = {
        {{"-i", "nosuch.txt", "-d", "nosuch.txt"}, "purple-solve: Cannot open cipher file nosuch.txt\n"},
        {{"-i", "short_cipher.txt", "-d", "nosuch.txt", "-o", "out"}, "purple-solve: Cannot open bigram source file\n"},
    };
    std::filesystem::copy_file(fixture_path("solve/short_cipher.txt"), folder / "short_cipher.txt");
    for (const auto& [arguments, message] : unreadable) {
        const ProgramResult missing = run_solve(arguments, folder.path);
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.output.find("purple-solve: C"), std::string::npos) << "not on standard output";
        const ProgramResult merged = run_solve(arguments, folder.path, true);
        EXPECT_NE(merged.output.find(message), std::string::npos) << merged.output;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
    EXPECT_FALSE(std::filesystem::exists(folder / "bicount.TXT"));
    std::filesystem::remove(folder / "short_cipher.txt");

    const ProgramResult help = run_solve({"--help"}, folder.path);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: purple-solve -i CIPHER -d SOURCE", 0), 0u);
    const ProgramResult version = run_solve({"--version"}, folder.path);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("purple-solve ") + PURPLE_VERSION + "\n");
}

// About 20 seconds on two cores, more on one: run with PURPLE_SLOW_TESTS=1.
TEST(PurpleSolveSlowTest, SolvesTheBundledExampleFromSwitchOnePositionOne) {
    if (!std::getenv("PURPLE_SLOW_TESTS")) GTEST_SKIP() << "set PURPLE_SLOW_TESTS=1 to run";
    ScratchFolder folder;
    copy_inputs(folder, example_path("message_cipher.txt"));
    const ProgramResult run =
        run_solve({"-i", "message_cipher.txt", "-d", "sample_english.txt"}, folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string solution = read_file(folder / "message_cipher_solution.txt");
    EXPECT_EQ(line_value(solution, "key: "),
              "--sixes UGALEJ --twenties VRSXQKYNTMZCWHDFOBIP --positions 13,1,1,1 --motion 132");
    EXPECT_EQ(letters_of(plaintext_block(solution)), letters_of(read_file(example_path("message.txt"))));
}

}  // namespace
