/*
 * Prepares what the benchmarks measure on: weight tables built from the English sample,
 * ciphertexts enciphered from it under one fixed key, and a temporary folder to run in. Fixed
 * settings and text make the inputs repeat from run to run. Failures to read the sample or create
 * the folder end the program, so callers need no error path.
 */
#include "bench/bench_inputs.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace purple {

MachineSettings bench_key_settings() {
    MachineSettings settings;
    // Settings count from 0, so position 10 is stored as 9.
    settings.sixes_start = BENCH_KEY_SIXES_POSITION - 1;
    settings.twenties_start[0] = 24;
    settings.twenties_start[1] = 3;
    settings.twenties_start[2] = 17;
    settings.motion = Motion{0, 2, 1};
    return settings;
}

std::string english_sample_path() {
    return std::string(PURPLE_EXAMPLES) + "/sample_english.txt";
}

std::string letters_of_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string letters;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        // isalpha is undefined for negative values, which a plain char above 127 can have.
        const unsigned char c = static_cast<unsigned char>(*it);
        if (std::isalpha(c)) letters += static_cast<char>(std::toupper(c));
    }
    return letters;
}

NgramTable build_english_table(const std::string& source_path, NgramForm form) {
    SourceText source;
    if (read_source_text(source_path.c_str(), MAX_SOURCE_LETTERS, source) != SourceRead::ok) {
        std::fprintf(stderr, "cannot read statistics source %s\n", source_path.c_str());
        std::exit(1);
    }
    NgramTable table;
    build_ngram_table(source, form, table);
    return table;
}

std::vector<std::uint8_t> english_ciphertext(const std::string& english_letters, int n) {
    // Without this check encipher_text would read beyond the end of the sample.
    if (static_cast<int>(english_letters.size()) < n) {
        std::fprintf(stderr, "the English sample has fewer than %d letters\n", n);
        std::exit(1);
    }
    const auto* key = reinterpret_cast<const std::uint8_t*>(BENCH_KEY_ALPHABET);
    std::vector<std::uint8_t> cipher(n);
    encipher_text(bench_key_settings(), split_alphabet(key), reinterpret_cast<const std::uint8_t*>(english_letters.data()),
                  n, cipher.data());
    return cipher;
}

BenchFolder::BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "purple-bench-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the pattern must be writable and is the real path only
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    path = pattern;
}

BenchFolder::~BenchFolder() {
    // Taking an error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// The old directory is saved in the initializer, before the body changes it.
InsideFolder::InsideFolder(const std::string& folder) : previous(std::filesystem::current_path().string()) {
    std::filesystem::current_path(folder);
}

InsideFolder::~InsideFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
}

}  // namespace purple
