#include "solve/plan/source_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/console_capture.h"
#include "support/program_run.h"

using namespace purple;

namespace {

// The letters the searches and the letter models read from a source of `text`.
struct SourceReads {
    std::string searched;
    std::string modelled;
};

SourceReads read_both(const std::string& text, bool remove_before_model = false) {
    ScratchFolder folder;
    WorkingFolder inside(folder.path);
    write_file("source.txt", text);
    SourceText source, model;
    EXPECT_EQ(read_source_text("source.txt", MAX_SOURCE_LETTERS, source), SourceRead::ok);
    if (remove_before_model) std::filesystem::remove("source.txt");
    read_model_source("source.txt", source, model);
    return {std::string(source.letters.begin(), source.letters.end()),
            std::string(model.letters.begin(), model.letters.end())};
}

TEST(ModelSourceTest, ReadsPastTheSearchesCapAndFallsBackToTheirLetters) {
    const std::string long_text = std::string(MAX_SOURCE_LETTERS - 1, 'a') + ", b.\nCDE";
    const SourceReads long_source = read_both(long_text);
    EXPECT_EQ(long_source.searched, std::string(MAX_SOURCE_LETTERS - 1, 'A') + "B");
    EXPECT_EQ(long_source.modelled, long_source.searched + "CDE");

    const SourceReads short_source = read_both("Six letters, no more");
    EXPECT_EQ(short_source.searched, "SIXLETTERSNOMORE");
    EXPECT_EQ(short_source.modelled, short_source.searched);

    // A source gone after its first reading leaves the models the letters already read.
    const SourceReads gone = read_both(long_text, true);
    EXPECT_EQ(gone.modelled, gone.searched);
}

}  // namespace
