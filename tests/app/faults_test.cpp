// Faults during a run and hostile input, through the built program: each run ends with its
// message and status or goes on, never crashes or hangs, and never changes an input file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_run.h"

using namespace purple;

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> SIXES_RUN = {"-i", "msg_a.txt", "-d", "source.txt"};
const std::vector<std::string> TWENTIES_RUN = {"-i", "msg_b.txt", "-d", "source.txt", "-m", "312",
                                               "-v", "nerdsj",    "-s", "10",         "-t", "25"};
const std::string APPEND_FAILED = "Cannot append to output file\n";

struct FileState {
    std::uintmax_t size = 0;
    std::size_t content_hash = 0;
    fs::file_time_type modified;
    bool operator==(const FileState&) const = default;
};

FileState file_state(const fs::path& path) {
    FileState state;
    state.size = fs::file_size(path);
    state.modified = fs::last_write_time(path);
    std::ifstream in(path, std::ios::binary);
    std::string chunk(1 << 20, '\0');
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
        state.content_hash = state.content_hash * 1000003 ^
                             std::hash<std::string_view>{}(std::string_view(chunk.data(), in.gcount()));
    return state;
}

std::string last_line(const std::string& output) {
    const std::size_t end = output.empty() || output.back() != '\n' ? output.size() : output.size() - 1;
    const std::size_t start = output.rfind('\n', end == 0 ? 0 : end - 1);
    return output.substr(start == std::string::npos ? 0 : start + 1);
}

// A report cut into its head and its records, each record from one "Score:" line to the next.
struct Report {
    std::string head;
    std::vector<std::string> records;
};

Report split_report(const std::string& text) {
    std::vector<std::size_t> starts;
    if (text.rfind("Score:", 0) == 0) starts.push_back(0);
    for (std::size_t at = text.find("\nScore:"); at != std::string::npos; at = text.find("\nScore:", at + 1))
        starts.push_back(at + 1);
    Report report;
    report.head = text.substr(0, starts.empty() ? text.size() : starts.front());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
        report.records.push_back(text.substr(starts[k], end - starts[k]));
    }
    return report;
}

std::string without_lines(std::string text, const std::string& line) {
    for (std::size_t at; (at = text.find(line)) != std::string::npos;) text.erase(at, line.size());
    return text;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::string command_line(const std::string& arguments) {
    return shell_quote(purple_climb_program()) + " " + arguments;
}

// A scratch folder holding the reference inputs. Every file remembered as an input has its
// modification time set into the past, and must come out of the test exactly as it went in.
class FaultTest : public testing::Test {
protected:
    ScratchFolder folder;

    void SetUp() override {
        for (const char* name : {"msg_a.txt", "msg_b.txt", "source.txt"}) {
            fs::copy_file(fixture_path("golden") / name, folder / name);
            remember_input(name);
        }
    }

    void TearDown() override {
        fs::permissions(folder.path, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& [name, state] : inputs) EXPECT_TRUE(file_state(folder / name) == state) << name << " changed";
    }

    void remember_input(const std::string& name) {
        fs::last_write_time(folder / name, fs::last_write_time(folder / name) - std::chrono::hours(24 * 365));
        inputs.emplace_back(name, file_state(folder / name));
    }

    std::vector<std::pair<std::string, FileState>> inputs;
};

enum class ReportFault { removed, made_read_only };

struct ReportFaultCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* report;
    ReportFault fault;
    const char* golden = nullptr;  // reference run with the same arguments, if there is one
};

void PrintTo(const ReportFaultCase& c, std::ostream* out) {
    *out << c.name;
}

class ReportFaultTest : public FaultTest, public testing::WithParamInterface<ReportFaultCase> {};

// The report is changed while the program is stopped, once the report holds a record. The
// run goes on: a removed report comes back with the records that follow; a read-only one
// keeps what it had, and the console names every record that could not be added.
TEST_P(ReportFaultTest, RunGoesOnAndLaterRecordsAreAccountedFor) {
    const ReportFaultCase& c = GetParam();
    ProgramResult reference;
    Report unfaulted;
    if (c.golden) {
        reference = {0, read_file(fixture_path("golden") / c.golden / "stdout.txt")};
        unfaulted = split_report(read_file(fixture_path("golden") / c.golden / c.report));
    } else {
        ScratchFolder reference_folder;
        for (const char* name : {"msg_a.txt", "msg_b.txt", "source.txt"})
            fs::copy_file(folder / name, reference_folder / name);
        reference = run_climb(c.arguments, reference_folder.path);
        ASSERT_EQ(reference.status, 0);
        unfaulted = split_report(read_file(reference_folder / c.report));
    }
    ASSERT_GE(unfaulted.records.size(), 3u);

    const fs::path report = folder / c.report;
    const std::size_t total = unfaulted.records.size();
    // A loaded machine may let the whole run write its records before the pause takes hold:
    // such a try tests nothing, and the run is made again.
    ProgramResult run;
    for (int attempt = 0;; ++attempt) {
        ASSERT_LT(attempt, 20) << "every run wrote all its records before it could be paused";
        RunningProgram running;
        start_program(running, purple_climb_program(), c.arguments, folder.path, {.obey_permissions = true});
        ASSERT_TRUE(wait_until(running, [&] { return read_file(report).find("Score:") != std::string::npos; }));
        pause_program(running);
        const bool all_written = split_report(read_file(report)).records.size() >= total;
        if (!all_written) {
            if (c.fault == ReportFault::removed) fs::remove(report);
            else fs::permissions(report, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        resume_program(running);
        run = finish_program(running);
        if (!all_written) break;
        fs::remove(report);
    }

    EXPECT_EQ(run.status, 0);
    if (c.fault == ReportFault::removed) {
        // A new report holds the records from some point on.
        EXPECT_EQ(run.output, reference.output);
        ASSERT_TRUE(fs::exists(report));
        const Report after = split_report(read_file(report));
        EXPECT_EQ(after.head, "");
        ASSERT_GE(after.records.size(), 1u);
        ASSERT_LT(after.records.size(), total);
        EXPECT_EQ(after.records, std::vector<std::string>(unfaulted.records.end() - after.records.size(),
                                                          unfaulted.records.end()));
    } else {
        // The report keeps what it had; each later record is announced as not written.
        EXPECT_EQ(without_lines(run.output, APPEND_FAILED), reference.output);
        const Report kept = split_report(read_file(report));
        EXPECT_EQ(kept.head, unfaulted.head);
        ASSERT_GE(kept.records.size(), 1u);
        ASSERT_LT(kept.records.size(), total);
        EXPECT_EQ(kept.records, std::vector<std::string>(unfaulted.records.begin(),
                                                         unfaulted.records.begin() + kept.records.size()));
        EXPECT_EQ(occurrences(run.output, APPEND_FAILED), total - kept.records.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    BetweenRecords, ReportFaultTest,
    testing::Values(ReportFaultCase{"SixesReportRemoved", SIXES_RUN, "msg_a_6.txt", ReportFault::removed},
                    ReportFaultCase{"SixesReportReadOnly", SIXES_RUN, "msg_a_6.txt", ReportFault::made_read_only},
                    ReportFaultCase{"TwentiesReportRemoved", TWENTIES_RUN, "msg_b_20.txt", ReportFault::removed,
                                    "twenties_right_key"},
                    ReportFaultCase{"TwentiesReportReadOnly", TWENTIES_RUN, "msg_b_20.txt", ReportFault::made_read_only,
                                    "twenties_right_key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaultTest, UnwritableWorkingFolderStopsBeforeAnyReport) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {SIXES_RUN, "Cannot create statistics file bicount.TXT"},
        {TWENTIES_RUN, "Cannot create statistics file tricount.TXT"},
    };
    fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec);
    for (const auto& c : cases) {
        RunningProgram running;
        start_program(running, purple_climb_program(), c.arguments, folder.path, {.obey_permissions = true});
        const ProgramResult run = finish_program(running);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(last_line(run.output), std::string(c.message) + "\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 3);
}

// A directory where a file should be reads as a file that cannot be opened; where the
// message is shared with a missing file, the whole output is the same as for one.
TEST_F(FaultTest, DirectoryInPlaceOfAFile) {
    const struct {
        std::vector<std::string> arguments;  // "place" names the directory
        const char* message;
        int status;
        bool as_if_missing;
    } cases[] = {
        {{"-i", "place", "-d", "source.txt", "-s", "25"}, "Cannot open cipher file", 1, true},
        {{"-i", "place", "-d", "source.txt", "-m", "123", "-v", "ABCDEF"}, "Cannot open input file", 1, true},
        {{"-i", "msg_b.txt", "-d", "place", "-s", "25"}, "Cannot open bigram source file", 1, true},
        {{"-i", "msg_b.txt", "-d", "place", "-m", "123", "-v", "ABCDEF"}, "Cannot open bigram source file", 1, true},
        {{"-i", "msg_b.txt", "-d", "source.txt", "-o", "place", "-s", "25"}, "Cannot open output file", 1, false},
    };
    for (const auto& c : cases) {
        fs::create_directory(folder / "place");
        const ProgramResult run = run_climb(c.arguments, folder.path);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_EQ(last_line(run.output), std::string(c.message) + "\n");
        EXPECT_TRUE(fs::is_directory(folder / "place"));
        fs::remove(folder / "place");
        if (c.as_if_missing) {
            EXPECT_EQ(run_climb(c.arguments, folder.path).output, run.output);
        }
    }
}

// Inputs through pipes read to their end and give the reference run that the files give.
TEST_F(FaultTest, ProcessSubstitutionReadsToTheEnd) {
    const struct {
        const char* golden;
        const char* arguments;
        const char* report;
    } cases[] = {
        {"sixes_s24", "-i <(cat msg_a.txt) -d source.txt -s 24 -o msg_a_6.txt", "msg_a_6.txt"},
        {"sixes_s24", "-i <(cat msg_a.txt) -d <(cat source.txt) -s 24 -o msg_a_6.txt", "msg_a_6.txt"},
        {"twenties_right_key", "-i <(cat msg_b.txt) -d <(cat source.txt) -m 312 -v nerdsj -s 10 -t 25 -o msg_b_20.txt",
         "msg_b_20.txt"},
    };
    // The head names the paths, which differ; everything else must match.
    const auto without_head = [](const std::string& report) { return report.substr(report.find("\n\n")); };
    for (const auto& c : cases) {
        const fs::path expected = fixture_path("golden") / c.golden;
        const ProgramResult run = run_bash(command_line(c.arguments), folder.path);
        EXPECT_EQ(run.status, 0) << c.arguments;
        EXPECT_EQ(run.output, read_file(expected / "stdout.txt")) << c.arguments;
        EXPECT_EQ(without_head(read_file(folder / c.report)), without_head(read_file(expected / c.report))) << c.arguments;
    }
}

// Binary noise: a file of several hundred megabytes, and streams that never end. The
// letter caps end the reading, so each run is that of 3000 cipher letters.
TEST_F(FaultTest, NoiseIsReadOnlyUpToTheCaps) {
    std::string noise(4 << 20, '\0');
    std::uint32_t state = 2463534242u;
    for (char& byte : noise) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state >> 24);
    }
    write_file(folder / "noise_head.bin", noise);
    write_file(folder / "noise.bin", noise);
    fs::resize_file(folder / "noise.bin", std::uintmax_t{400} << 20);
    remember_input("noise_head.bin");
    remember_input("noise.bin");

    for (const char* arguments : {"-i noise.bin -d noise.bin -s 25",
                                  "-i <(while cat noise_head.bin; do :; done) -d <(yes 'the end') -s 25 -o report.txt"}) {
        const ProgramResult run = run_bash(command_line(arguments), folder.path);
        EXPECT_EQ(run.status, 0) << arguments;
        EXPECT_NE(run.output.find("\n3000 cipher characters read.\n"), std::string::npos) << arguments;
        EXPECT_EQ(last_line(run.output), "job done!\n") << arguments;
    }
}

// Arguments with bytes beyond ASCII or nothing at all: the same checks and messages as any other.
TEST_F(FaultTest, NonAsciiAndEmptyArguments) {
    write_file(folder / "m\xC3\xA9ssage.txt", "QZ");
    write_file(folder / "s\xFF\xFE.txt", "the quick brown fox");
    remember_input("m\xC3\xA9ssage.txt");
    remember_input("s\xFF\xFE.txt");
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* last_line;
    } cases[] = {
        {{"", ""}, 1, "Bigram/Trigram source file not specified"},
        {{"-i", "", "-d", "source.txt", "-s", "25"}, 1, "Cannot open cipher file"},
        {{"-i", "msg_b.txt", "-d", ""}, 1, "Cannot open bigram source file"},
        {{"-i", "msg_b.txt", "-d", "source.txt", "-m", "", "-v", "ABCDEF"}, 1, "error in motion"},
        {{"-i", "msg_b.txt", "-d", "source.txt", "-m", "3\xC2\xB9" "2", "-v", "ABCDEF"}, 1, "error in motion"},
        {{"-i", "msg_b.txt", "-d", "source.txt", "-m", "312", "-v", ""}, 1, "error in sixes"},
        {{"-i", "msg_b.txt", "-d", "source.txt", "-m", "312", "-v", "\xC3\x84" "BCDEF"}, 1, "error in sixes"},
        {{"-i", "msg_b.txt", "-d", "source.txt", "-o", "", "-s", "\xEF\xBC\x92\xEF\xBC\x95"}, 0, "job done!"},
        {{"-i", "m\xC3\xA9ssage.txt", "-d", "s\xFF\xFE.txt", "-s", "25"}, 0, "job done!"},
        {{"-i", "m\xC3\xA9ssage.txt", "-d", "s\xFF\xFE.txt", "-m", "312", "-v", "nerdsj", "-t", "25", "-o",
          "r\xC3\xA9sultat \xFF.txt"},
         0, "job done!"},
    };
    for (const auto& c : cases) {
        const ProgramResult run = run_climb(c.arguments, folder.path);
        EXPECT_EQ(run.status, c.status) << c.last_line;
        EXPECT_EQ(last_line(run.output), std::string(c.last_line) + "\n");
    }
    // Names are used byte for byte, in the derived report name and in the report heads.
    EXPECT_EQ(read_file(folder / "m\xC3\xA9ssage_6.txt").rfind("cipher file: m\xC3\xA9ssage.txt\nstats. file: s\xFF\xFE.txt\n", 0), 0u);
    EXPECT_EQ(read_file(folder / "r\xC3\xA9sultat \xFF.txt").rfind("cipher file: m\xC3\xA9ssage.txt\n", 0), 0u);
    EXPECT_TRUE(fs::exists(folder / "msg_b_6.txt"));  // an empty report name is derived as if not given
}

}  // namespace
