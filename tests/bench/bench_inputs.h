// Inputs shared by the benchmarks: statistics from the English sample and ciphertexts
// enciphered from it under one fixed key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "stats/ngram.h"

namespace purple {

// The key the benchmark ciphertexts are enciphered with: sixes letters first.
constexpr char BENCH_KEY_ALPHABET[] = "QWERTYABCDFGHIJKLMNOPSUVXZ";
constexpr int BENCH_KEY_SIXES_POSITION = 10;  // 1-based

MachineSettings bench_key_settings();

// The English sample bundled with the project.
std::string english_sample_path();

// Uppercase letters of a text file.
std::string letters_of_file(const std::string& path);

// Builds the weight table of a source file in memory. Stops the program when the file cannot
// be read.
NgramTable build_english_table(const std::string& source_path, NgramForm form);

// The first n letters of the English sample, enciphered under the bench key (codes 'A'..'Z').
std::vector<std::uint8_t> english_ciphertext(const std::string& english_letters, int n);

// A fresh folder under the system's temporary directory, removed with its contents.
struct BenchFolder {
    std::string path;
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
};

// Makes a folder the working directory for the lifetime of the record.
struct InsideFolder {
    std::string previous;
    explicit InsideFolder(const std::string& folder);
    ~InsideFolder();
    InsideFolder(const InsideFolder&) = delete;
    InsideFolder& operator=(const InsideFolder&) = delete;
};

}  // namespace purple
