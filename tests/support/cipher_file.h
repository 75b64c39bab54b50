// Reads a cipher file of the test fixtures into a Ciphertext, as the programs read it.
#pragma once

#include <filesystem>
#include <memory>

#include "attacks/intake.h"

namespace purple {

// An empty Ciphertext (and a test failure) when the file cannot be opened.
std::unique_ptr<Ciphertext> read_cipher_file(const std::filesystem::path& path);

}  // namespace purple
