// Reads a cipher file of the test fixtures into a Ciphertext, as the programs read it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "attacks/intake.h"

namespace purple {

// An empty Ciphertext (and a test failure) when the file cannot be opened.
std::unique_ptr<Ciphertext> read_cipher_file(const std::filesystem::path& path);

// The test day's (tests/solve/day) second message: its cipher letters, as purple-solve reads
// them, and its plaintext's letters A-Z.
std::vector<std::uint8_t> day_m2_letters();
std::string day_p2_text();

}  // namespace purple
