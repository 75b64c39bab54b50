/*
 * Checks the gate a statistics source passes before a solve: how its letters are read for the
 * searches and for the letter models, and whether their order carries enough information to be a
 * language. The first test runs both readings on one file, since the model reading takes the
 * search reading as its fallback. The next compares real English with two unordered samples, and
 * the last runs the solver on random letters to see that the refusal reaches the user.
 */
#include "solve/plan/source_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/fixed_sequence.h"
#include "machine/machine.h"
#include "support/console_capture.h"
#include "support/program_run.h"

using namespace purple;

namespace {

// The letters the searches and the letter models read from a source of `text`.
struct SourceReads {
    std::string searched;
    std::string modelled;
};

// The file is written and read by its bare name, so the scratch folder must be the working folder
// throughout. `inside` is declared after `folder` and so is destroyed before it.
SourceReads read_both(const std::string& text, bool remove_before_model = false) {
    ScratchFolder folder;
    WorkingFolder inside(folder.path);
    write_file("source.txt", text);
    SourceText source, model;
    EXPECT_EQ(read_source_text("source.txt", MAX_SOURCE_LETTERS, source), SourceRead::ok);
    // The removal has to come between the two readings: the first still succeeds, and the second
    // finds no file to reopen.
    if (remove_before_model) std::filesystem::remove("source.txt");
    read_model_source("source.txt", source, model);
    return {std::string(source.letters.begin(), source.letters.end()),
            std::string(model.letters.begin(), model.letters.end())};
}

TEST(ModelSourceTest, ReadsPastTheSearchesCapAndFallsBackToTheirLetters) {
    // The cap counts letters, not characters. The run of a's leaves room for one letter, so the
    // comma, space and full stop are passed over, B fills the last place and CDE lies beyond it.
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

// Letters whose order is a language's pass, and letters in no order are refused however
// common their letters: random ones, and the sample's own letters shuffled.
TEST(SourceFitTest, TextPassesAndLettersInNoOrderDoNot) {
    SourceText english;
    ASSERT_EQ(read_source_text(example_path("sample_english.txt").c_str(), MAX_SOURCE_LETTERS, english), SourceRead::ok);
    SourceText random, shuffled = english;
    // A fixed starting state makes the samples the same in each run. The shuffle below goes on
    // from the state this loop leaves, so changing the 20000 also changes the shuffle.
    std::uint64_t state = 7;
    for (int k = 0; k < 20000; ++k)
        random.letters.push_back(static_cast<std::uint8_t>('A' + next_fixed_value(state) % ALPHABET_LETTERS));
    // Swapping from the end down keeps the count of each letter and changes only the order, so a
    // check of letter frequencies alone could not tell this sample from the English one. It needs
    // a non-empty sample, as size() - 1 is unsigned.
    for (std::size_t k = shuffled.letters.size() - 1; k > 0; --k)
        std::swap(shuffled.letters[k], shuffled.letters[next_fixed_value(state) % (k + 1)]);
    struct Case {
        const char* name;
        const SourceText* source;
        bool fit;
    };
    for (const Case& sample : {Case{"english", &english, true}, Case{"random", &random, false},
                               Case{"shuffled", &shuffled, false}}) {
        const double information = letter_pair_information(*sample.source);
        // The measure is held against its limit directly as well as through the gate below, so a
        // failure shows whether the number or the decision moved.
        EXPECT_EQ(information >= MIN_SOURCE_PAIR_INFORMATION, sample.fit) << sample.name << " " << information;
        EXPECT_EQ(source_fit_for_solving("s", *sample.source, quiet_reporter()), sample.fit) << sample.name;
    }
}

// purple-solve refuses a sample of random letters before any search, and says why.
TEST(SourceFitTest, PurpleSolveRefusesRandomLettersBeforeSearching) {
    ScratchFolder folder;
    std::string letters;
    std::uint64_t state = 11;
    for (int k = 0; k < 30000; ++k) letters += static_cast<char>('a' + next_fixed_value(state) % ALPHABET_LETTERS);
    write_file(folder / "random.txt", letters);
    std::filesystem::copy_file(example_path("short_cipher.txt"), folder / "short_cipher.txt");
    const ProgramResult run = run_solve({"-i", "short_cipher.txt", "-d", "random.txt", "-o", "out"}, folder.path, true);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("purple-solve: The statistics source random.txt does not read as text"), std::string::npos)
        << run.output;
    // The message alone would not prove that the run ended there; the absent result file shows
    // that no solution was written either.
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / "short_cipher_6.txt"));
}

}  // namespace
