/*
 * Builds bigram and trigram tables from small source texts and checks the weights, the statistics
 * file, the console lines and the scores that come out of them. Most build tests go through
 * build_from, which runs the whole path from source file to written statistics in a scratch
 * folder; the file-writing tests start from table_of, which skips reading a source. Weights are
 * held in hundredths, so a weight of 400 appears in the file as 4.00.
 */
#include "stats/ngram.h"

#include "attacks/statistics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/console_capture.h"
#include "support/program_run.h"

using namespace purple;

namespace {

struct BuildResult {
    bool ok;
    std::string console;
    std::string statistics;
    NgramTable table;
};

// Source and statistics files have relative names, so the working folder must be entered before
// either is touched. It is declared after the scratch folder and is therefore destroyed before it.
// The console text and the file are copied into the result while both still exist.
BuildResult build_from(const std::string& source_text, NgramForm form) {
    ScratchFolder folder;
    WorkingFolder inside(folder.path);
    write_file("source.txt", source_text);
    ConsoleCapture console;
    BuildResult result;
    result.ok = build_statistics_from_file("source.txt", form, statistics_file_name(form), result.table,
                                           console_reporter(console.stream));
    result.console = console.text();
    result.statistics = read_file(statistics_file_name(form));
    return result;
}

std::int32_t bigram_score(const std::string& text, const NgramTable& table) {
    return score_bigrams(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::int32_t>(text.size()), table);
}

// score_trigrams takes 32-bit codes where score_bigrams takes bytes, so each letter is widened
// first.
std::int32_t trigram_score(const std::string& text, const NgramTable& table) {
    const std::vector<std::int32_t> codes(text.begin(), text.end());
    return score_trigrams(codes.data(), static_cast<std::int32_t>(codes.size()), table);
}

TEST(NgramWeightTest, CountsToWeights) {
    const std::pair<std::int64_t, std::int32_t> cases[] = {
        {0, 0},     {1, 100},    {2, 200},     {3, 258},      {5, 332},      {7, 380},      {10, 432},
        {100, 764}, {128, 800},  {1000, 1096}, {16384, 1500}, {32768, 1600}, {49998, 1660},
    };
    for (const auto& [count, weight] : cases) EXPECT_EQ(weight_for_count(count), weight) << count;
}

// Because weights are cut down, a logarithm that came out a hair below a whole number would lose a
// unit, such as 299 for a count of 4. The loop ends at 32768, the last power of two within 50000.
TEST(NgramWeightTest, PowersOfTwoAreExactHundreds) {
    for (int power = 0; (1 << power) <= 50000; ++power) EXPECT_EQ(weight_for_count(1 << power), 100 * (power + 1));
}

TEST(NgramBuildTest, MixedCaseAndPunctuation) {
    const BuildResult bigrams = build_from("ab, AB!", NgramForm::bigram);
    ASSERT_TRUE(bigrams.ok);
    EXPECT_EQ(bigrams.statistics, "AB  1.00\nBA  1.00\n");  // the final AB is not counted
    EXPECT_EQ(bigrams.console, "Generating bigram data...\n   2 bigrams found\n");
}

// THETHE has five bigrams and four trigrams, and the last of each is left out: TH is counted
// twice, which weighs 2.00, while the second HE and the second THE do not count.
TEST(NgramBuildTest, TheThe) {
    const BuildResult bigrams = build_from("The the", NgramForm::bigram);
    EXPECT_EQ(bigrams.statistics, "ET  1.00\nHE  1.00\nTH  2.00\n");
    const BuildResult trigrams = build_from("The the", NgramForm::trigram);
    EXPECT_EQ(trigrams.statistics, "ETH  1.00\nHET  1.00\nTHE  1.00\n");
    EXPECT_EQ(trigrams.console, "Generating trigram data...\n   3 trigrams found\n");
}

// Ten letters give 8 counted bigrams (weight 400) and 7 counted trigrams (weight 380). Scoring
// also skips the last bigram, so AAAAA has 3 * 400 / 100 = 12 and AA has nothing to score, but it
// includes the last trigram: 3 * 380 / 100 = 11. The division comes after the sum; cutting each
// weight to 3 first would give 9.
TEST(NgramBuildTest, TenAsAndTheirScores) {
    const BuildResult bigrams = build_from("AAAAAAAAAA", NgramForm::bigram);
    const BuildResult trigrams = build_from("AAAAAAAAAA", NgramForm::trigram);
    EXPECT_EQ(bigrams.statistics, "AA  4.00\n");
    EXPECT_EQ(trigrams.statistics, "AAA  3.80\n");
    EXPECT_EQ(bigram_score("AAAAA", bigrams.table), 12);
    EXPECT_EQ(trigram_score("AAAAA", trigrams.table), 11);
    EXPECT_EQ(bigram_score("AA", bigrams.table), 0);
    EXPECT_EQ(bigram_score("AAA", bigrams.table), 4);
    EXPECT_EQ(trigram_score("AAA", trigrams.table), 3);
}

TEST(NgramBuildTest, NonLettersNeitherCountNorBreakGroups) {
    const BuildResult bigrams = build_from("x1y z", NgramForm::bigram);
    EXPECT_EQ(bigrams.statistics, "XY  1.00\n");
    // Bytes from 0x80 up are negative where char is signed, and they must be skipped like any
    // other non-letter, leaving ABAB. The literal is split because the letter b would otherwise be
    // read as part of the hex escape.
    const BuildResult accented = build_from("a\xE9\xFF" "b\x80 ab", NgramForm::bigram);
    EXPECT_EQ(accented.statistics, "AB  1.00\nBA  1.00\n");
}

// A source without letters is still a successful build that writes an empty file, unlike a source
// that cannot be opened.
TEST(NgramBuildTest, EmptyOrLetterlessSourceGivesEmptyTable) {
    for (const char* source : {"", "123 !?\n"}) {
        for (NgramForm form : {NgramForm::bigram, NgramForm::trigram}) {
            const BuildResult result = build_from(source, form);
            ASSERT_TRUE(result.ok);
            EXPECT_EQ(result.statistics, "");
            EXPECT_NE(result.console.find("   0 "), std::string::npos) << result.console;
            const std::int32_t score = form == NgramForm::bigram ? bigram_score("THEQUICKBROWNFOX", result.table)
                                                                 : trigram_score("THEQUICKBROWNFOX", result.table);
            EXPECT_EQ(score, 0);
        }
    }
}

TEST(NgramBuildTest, OnlyTheFirstFiftyThousandLettersCount) {
    // 50000 letters A, then letters that would add new groups if they were read.
    const BuildResult result = build_from(std::string(MAX_SOURCE_LETTERS, 'a') + "QZQZQZ", NgramForm::bigram);
    // The 50000 letters read hold 49999 pairs, less the last one; 49998 weighs 1660.
    EXPECT_EQ(result.statistics, "AA  16.60\n");  // 49998 pairs counted
}

TEST(NgramBuildTest, MissingSourceFails) {
    ScratchFolder folder;
    WorkingFolder inside(folder.path);
    for (NgramForm form : {NgramForm::bigram, NgramForm::trigram}) {
        ConsoleCapture console;
        NgramTable table;
        const bool ok = build_statistics_from_file("missing.txt", form, statistics_file_name(form), table,
                                                   console_reporter(console.stream));
        EXPECT_FALSE(ok);
        // The failure line stands alone, with no "Generating" line before it, and is the same for
        // both forms.
        EXPECT_EQ(console.text(), "Cannot open bigram source file\n");
    }
}

// The letters go in as they are, with no case change or filtering, so callers pass capitals only.
NgramTable table_of(const std::string& letters) {
    SourceText source;
    source.letters.assign(letters.begin(), letters.end());
    NgramTable table;
    build_ngram_table(source, NgramForm::bigram, table);
    return table;
}

TEST(StatisticsFileTest, ReplacesAnOlderFileWholeAndLeavesNothingElse) {
    ScratchFolder folder;
    const std::string path = (folder / "bicount.TXT").string();
    write_file(path, std::string(5000, 'x'));
    // The return value is the number of groups written, here 2, or -1 when the file cannot be
    // written, as in the folder that does not exist below. The old content is far longer than the
    // new, so any of it left behind would show.
    EXPECT_EQ(write_statistics_file(table_of("ABAB"), path.c_str()), 2);
    EXPECT_EQ(read_file(path), "AB  1.00\nBA  1.00\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path)) ++files;
    EXPECT_EQ(files, 1);
    EXPECT_EQ(write_statistics_file(table_of("ABAB"), (folder / "none" / "bicount.TXT").c_str()), -1);
}

// Two runs writing the same statistics file: a reader sees one file or the other, never a mix.
TEST(StatisticsFileTest, TwoWritersNeverLeaveATornFile) {
    ScratchFolder folder;
    const std::string path = (folder / "bicount.TXT").string();
    std::string long_letters;
    // Steps through the alphabet by 7, with one extra shift after every 26 letters, which gives 52
    // different pairs against the 2 of ABAB. The two files thus differ in length as well as
    // content, and a mix would match neither.
    for (int k = 0; k < 3000; ++k) long_letters += static_cast<char>('A' + (k * 7 + k / 26) % 26);
    const NgramTable tables[2] = {table_of("ABAB"), table_of(long_letters)};
    std::string expected[2];
    for (int k = 0; k < 2; ++k) {
        ASSERT_GT(write_statistics_file(tables[k], path.c_str()), 0);
        // Each table is written once alone to learn its exact bytes; this also means the file
        // exists before the reader starts.
        expected[k] = read_file(path);
    }
    std::atomic<bool> done{false};
    auto writer = [&](int k) {
        for (int round = 0; round < 200; ++round) EXPECT_GT(write_statistics_file(tables[k], path.c_str()), 0);
    };
    std::thread first(writer, 0), second(writer, 1);
    std::thread reader([&] {
        while (!done) {
            const std::string seen = read_file(path);
            EXPECT_TRUE(seen == expected[0] || seen == expected[1]) << seen.size() << " bytes";
        }
    });
    first.join();
    second.join();
    // Set only after both writers have ended, so the reader checks throughout their work; joining
    // the reader before this would wait forever.
    done = true;
    reader.join();
}

}  // namespace
