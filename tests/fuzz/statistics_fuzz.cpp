// Building the weight tables and their statistics file from arbitrary source bytes, and
// scoring text with them. The first byte chooses the form (bit 0: trigrams) and whether the
// rest is repeated past the source cap (bits 1 and 2 both set: long sources are slow to run,
// so they come up less often); the other bytes are the source.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "attacks/statistics.h"
#include "stats/ngram.h"

using namespace purple;

namespace {

constexpr const char* SOURCE_NAME = "source.txt";
constexpr std::size_t STRETCHED_SIZE = 64 * 1024;
constexpr int MAX_SCORED_LETTERS = 3000;

std::string working_folder;
std::FILE* console = nullptr;

void remove_working_folder() {
    for (const char* name : {SOURCE_NAME, "bicount.TXT", "tricount.TXT"}) unlink((working_folder + "/" + name).c_str());
    rmdir(working_folder.c_str());
}

void write_source(const std::string& bytes) {
    std::FILE* out = std::fopen(SOURCE_NAME, "wb");
    FUZZ_REQUIRE(out != nullptr);
    FUZZ_REQUIRE(std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size());
    FUZZ_REQUIRE(std::fclose(out) == 0);
}

int group_index(const std::uint8_t* letters, int group_length) {
    int index = 0;
    for (int k = 0; k < group_length; ++k) index = 26 * index + (letters[k] - 'A');
    return index;
}

// Every line names a group of the form in increasing index order and gives its weight / 100.
void check_statistics_file(const NgramTable& table, int group_length) {
    std::FILE* in = std::fopen(statistics_file_name(table.form), "r");
    FUZZ_REQUIRE(in != nullptr);
    int lines = 0;
    int previous = -1;
    char group[8];
    double value = 0;
    while (std::fscanf(in, "%7s %lf", group, &value) == 2) {
        FUZZ_REQUIRE(static_cast<int>(std::string(group).size()) == group_length);
        for (int k = 0; k < group_length; ++k) FUZZ_REQUIRE(group[k] >= 'A' && group[k] <= 'Z');
        const int index = group_index(reinterpret_cast<const std::uint8_t*>(group), group_length);
        FUZZ_REQUIRE(index > previous);
        FUZZ_REQUIRE(table.weights[index] != 0);
        FUZZ_REQUIRE(static_cast<std::int64_t>(value * 100 + 0.5) == table.weights[index]);
        previous = index;
        ++lines;
    }
    FUZZ_REQUIRE(std::feof(in));
    std::fclose(in);
    FUZZ_REQUIRE(lines == std::count_if(table.weights.begin(), table.weights.end(), [](std::int32_t w) { return w != 0; }));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/purple-fuzz-XXXXXX");
    FUZZ_REQUIRE(mkdtemp(pattern.data()) != nullptr);
    working_folder = pattern;
    FUZZ_REQUIRE(chdir(working_folder.c_str()) == 0);
    std::atexit(remove_working_folder);
    console = std::fopen("/dev/null", "w");
    FUZZ_REQUIRE(console != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool trigrams = (data[0] & 1) != 0;
    std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 6) == 6 && !source.empty())
        while (source.size() < STRETCHED_SIZE) source.append(source, 0, std::min(source.size(), STRETCHED_SIZE - source.size()));
    write_source(source);

    NgramTable table;
    const NgramForm form = trigrams ? NgramForm::trigram : NgramForm::bigram;
    FUZZ_REQUIRE(build_statistics_from_file(SOURCE_NAME, form, statistics_file_name(form), table,
                                            console_reporter(console)));
    const int group_length = trigrams ? 3 : 2;
    FUZZ_REQUIRE(table.weights.size() == static_cast<std::size_t>(trigrams ? TRIGRAM_ENTRIES : BIGRAM_ENTRIES));
    for (const std::int32_t weight : table.weights) FUZZ_REQUIRE(weight == 0 || weight >= 100);
    check_statistics_file(table, group_length);

    std::vector<std::uint8_t> letters(MAX_SOURCE_LETTERS);
    std::FILE* stream = fmemopen(source.data(), source.size(), "r");
    FUZZ_REQUIRE(stream != nullptr);
    const int n = read_source_letters(stream, letters.data());
    std::fclose(stream);
    int available = 0;
    for (const char byte : source) available += (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    FUZZ_REQUIRE(n == std::min(available, MAX_SOURCE_LETTERS));
    for (int k = 0; k < n; ++k) FUZZ_REQUIRE(letters[k] >= 'A' && letters[k] <= 'Z');

    // Every counted group has a weight of at least 1.00, so scoring the source's own opening
    // gives at least one point per group that was also counted.
    const int m = std::min(n, MAX_SCORED_LETTERS);
    if (trigrams) {
        for (int k = 0; k + 3 < n; ++k) FUZZ_REQUIRE(table.weights[group_index(&letters[k], 3)] >= 100);
        std::vector<std::int32_t> text(letters.begin(), letters.begin() + m);
        const std::int32_t score = score_trigrams(text.data(), m, table);
        FUZZ_REQUIRE(score >= std::max(0, std::min(m - 2, n - 3)));
    } else {
        for (int k = 0; k + 2 < n; ++k) FUZZ_REQUIRE(table.weights[group_index(&letters[k], 2)] >= 100);
        const std::int32_t score = score_bigrams(letters.data(), m, table);
        FUZZ_REQUIRE(score >= std::max(0, m - 2));
    }
    return 0;
}
