#include "support/cipher_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/program_run.h"

namespace purple {

std::unique_ptr<Ciphertext> read_cipher_file(const std::filesystem::path& path) {
    auto ciphertext = std::make_unique<Ciphertext>();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file) {
        read_ciphertext(file, *ciphertext, nullptr);
        std::fclose(file);
    }
    return ciphertext;
}

std::vector<std::uint8_t> day_m2_letters() {
    std::vector<std::uint8_t> letters;
    EXPECT_TRUE(read_message_letters(fixture_path("solve/day/m2.txt").c_str(), letters));
    return letters;
}

std::string day_p2_text() {
    std::string text;
    for (const char c : read_file(fixture_path("solve/day/p2.txt")))
        if (c >= 'A' && c <= 'Z') text += c;
    return text;
}

}  // namespace purple
