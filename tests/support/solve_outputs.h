// Reading what a purple-solve run wrote, and the inputs it runs on, for end-to-end tests.
#pragma once

#include <filesystem>
#include <string>

#include "support/program_run.h"

namespace purple {

// The letters of `text`, upper-cased, everything else dropped.
std::string letters_of(const std::string& text);

// The value of the solution file's line that starts with `label`, e.g. "key: ".
std::string line_value(const std::string& text, const std::string& label);

// The plaintext lines of a solution file (a skeleton, when there is one, follows them).
std::string plaintext_block(const std::string& solution);

// The text inside the page's element with `id="ID"` up to the element's end tag `end`, its tags
// dropped and its character references read back.
std::string page_text(const std::string& page, const std::string& id, const std::string& end = "</pre>");

// The cipher file and the bundled statistics sample, copied into the folder.
void copy_inputs(const ScratchFolder& folder, const std::filesystem::path& cipher);

// `--resume part` is refused while the input file `name` has another letter in front, and the
// file is put back.
void expect_resume_refused_while_changed(const ScratchFolder& folder, const char* name);

// Every file in the folder `whole` has a twin of the same bytes in `part`.
void expect_same_files(const ScratchFolder& folder, const char* whole, const char* part);

}  // namespace purple
