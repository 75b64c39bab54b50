// The installed tool: programs, manual pages and bash completion, installed to a scratch prefix.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "support/program_run.h"

using namespace purple;

namespace {

const char* const PROGRAMS[] = {"purple-climb", "purple-machine", "purple-solve"};
const char* const SECTIONS[] = {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES", "SEE ALSO"};

// The options a help text lists: those that start an indented line ("  -i CIPHER  ..."), and
// a second spelling after a comma ("  -h, --help").
std::set<std::string> options_named(const std::string& help) {
    std::set<std::string> names;
    auto option_at = [&](std::size_t at) {
        std::size_t end = at;
        while (end < help.size() && (std::isalnum(static_cast<unsigned char>(help[end])) || help[end] == '-')) ++end;
        const std::string word = help.substr(at, end - at);
        const std::size_t dashes = word.rfind("--", 0) == 0 ? 2 : 1;
        const bool option = word.size() > dashes && std::islower(static_cast<unsigned char>(word[dashes]));
        if (option) names.insert(word);
        return option ? end : std::string::npos;
    };
    for (std::size_t line = 0; line < help.size(); line = help.find('\n', line) + 1) {
        const std::size_t at = help.find_first_not_of(' ', line);
        if (at == line || at == std::string::npos || help[at] != '-') {
            if (help.find('\n', line) == std::string::npos) break;
            continue;
        }
        const std::size_t end = option_at(at);
        if (end != std::string::npos && help.compare(end, 2, ", ") == 0 && end + 2 < help.size() && help[end + 2] == '-')
            option_at(end + 2);
        if (help.find('\n', line) == std::string::npos) break;
    }
    return names;
}

std::string completion_function(std::string program) {
    for (char& c : program)
        if (c == '-') c = '_';
    return "_" + program;
}

class InstallTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new ScratchFolder;
        installed_ = run_bash(shell_quote(PURPLE_CMAKE) + " --install " + shell_quote(PURPLE_BINARY_DIR) +
                                  " --prefix " + shell_quote(prefix_->path.string()),
                              prefix_->path);
    }
    static void TearDownTestSuite() { delete prefix_; }
    static std::string help_of(const std::string& program) {
        const std::string path = (prefix_->path / "bin" / program).string();
        return program == "purple-climb" ? read_file(PURPLE_FIXTURES "/../USAGE.txt")
                                         : run_program(path, {"--help"}, prefix_->path).output;
    }
    static ScratchFolder* prefix_;
    static ProgramResult installed_;
};

ScratchFolder* InstallTest::prefix_ = nullptr;
ProgramResult InstallTest::installed_;

TEST_F(InstallTest, ProgramsRunFromThePrefix) {
    ASSERT_EQ(installed_.status, 0) << installed_.output;
    const ProgramResult solve = run_program((prefix_->path / "bin/purple-solve").string(), {"--help"}, prefix_->path);
    EXPECT_EQ(solve.status, 0);
    EXPECT_NE(solve.output.find("Usage: purple-solve"), std::string::npos);
    const ProgramResult climb = run_program((prefix_->path / "bin/purple-climb").string(), {}, prefix_->path);
    EXPECT_NE(climb.output.find("For usage, see the txt file"), std::string::npos);
    for (const char* document : {"README.md", "USAGE.txt", "examples/short_cipher.txt", "docs/purple-solve.md"})
        EXPECT_TRUE(std::filesystem::exists(prefix_->path / "share/doc/purple-climb" / document)) << document;
}

// man's warnings on a page at 80 columns, and the page's text at 200.
std::string page_warnings(const std::string& page, const std::filesystem::path& folder) {
    return run_bash("MANWIDTH=80 man --warnings -E UTF-8 -l " + shell_quote(page) + " 2>&1 >/dev/null", folder).output;
}
std::string page_text(const std::string& page, const std::filesystem::path& folder) {
    return run_bash("MANWIDTH=200 man -E UTF-8 -l " + shell_quote(page) + " 2>/dev/null | col -b", folder).output;
}

// Each page renders without a warning and names every option its program's help names.
TEST_F(InstallTest, ManualPagesRenderAndNameEveryOption) {
    ASSERT_EQ(installed_.status, 0) << installed_.output;
    if (run_bash("command -v man", prefix_->path).status != 0) GTEST_SKIP() << "man is not installed";
    for (const std::string program : PROGRAMS) {
        const std::string page = (prefix_->path / "share/man/man1" / (program + ".1")).string();
        EXPECT_EQ(page_warnings(page, prefix_->path), "") << program;
        const std::string text = page_text(page, prefix_->path);
        for (const char* section : SECTIONS)
            EXPECT_NE(text.find(std::string("\n") + section + "\n"), std::string::npos) << program << ": " << section;
        for (const std::string& option : options_named(help_of(program)))
            EXPECT_NE(text.find(option), std::string::npos) << program << " page lacks " << option;
    }
}

// A build with Open MPI installs purple-solve-mpi with its page, which renders without a
// warning and sends the reader to purple-solve's page for the options the two share.
TEST_F(InstallTest, MpiProgramComesWithItsPage) {
    ASSERT_EQ(installed_.status, 0) << installed_.output;
    const bool built = std::filesystem::exists(std::filesystem::path(PURPLE_BINARY_DIR) / "purple-solve-mpi");
    if (!built) GTEST_SKIP() << "built without PURPLE_MPI";
    EXPECT_TRUE(std::filesystem::exists(prefix_->path / "bin/purple-solve-mpi"));
    if (run_bash("command -v man", prefix_->path).status != 0) GTEST_SKIP() << "man is not installed";
    const std::string page = (prefix_->path / "share/man/man1/purple-solve-mpi.1").string();
    ASSERT_TRUE(std::filesystem::exists(page));
    EXPECT_EQ(page_warnings(page, prefix_->path), "");
    const std::string text = page_text(page, prefix_->path);
    for (const char* section : SECTIONS)
        EXPECT_NE(text.find(std::string("\n") + section + "\n"), std::string::npos) << section;
    EXPECT_NE(text.find("purple-solve(1)"), std::string::npos);
}

// The completion offers every option the help names, and completes a prefix to the option.
TEST_F(InstallTest, CompletionOffersEveryOption) {
    ASSERT_EQ(installed_.status, 0) << installed_.output;
    for (const std::string program : PROGRAMS) {
        const std::string script = (prefix_->path / "share/bash-completion/completions" / program).string();
        const std::string function = completion_function(program);
        const std::string word = program == "purple-machine" ? "decipher -" : "-";
        const ProgramResult offered = run_bash(
            "source " + shell_quote(script) + "; COMP_WORDS=(" + program + " " + word + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); " +
                function + "; printf '%s\\n' \"${COMPREPLY[@]}\"",
            prefix_->path);
        ASSERT_EQ(offered.status, 0) << offered.output;
        for (const std::string& option : options_named(help_of(program))) {
            if (option == "-h") continue;  // --help stands for both
            EXPECT_NE(offered.output.find(option + "\n"), std::string::npos) << program << " does not offer " << option;
        }
    }
}

}  // namespace
