#include "support/cipher_file.h"

#include <gtest/gtest.h>

#include <cstdio>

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

}  // namespace purple
