// Writing the solver's own files: the output folder and whole text files.
#pragma once

#include <string>

#include "engine/reporter.h"

namespace purple {

// Makes the folder (and its parents) when missing; an empty name is the working folder.
// False after a console line when it cannot.
bool make_output_folder(const std::string& folder, const Reporter& reporter);

// The whole file's bytes; false when it cannot be read.
bool read_whole_file(const std::string& path, std::string& text);

// "to go on: purple-solve --resume FOLDER\n", the folder quoted for a shell where it needs it
// (an empty name is the working folder, ".").
std::string resume_line(const std::string& folder);

// `word` as one word for a shell: as it is when it holds only letters, digits and _./-+,:=@%;
// else in single quotes.
std::string shell_word(const std::string& word);

// Writes `text` as the whole file. False when it cannot be written completely.
bool write_text_file(const std::string& path, const std::string& text);

// Writes `text` as the file whole or not at all: a new file, flushed to the disk, renamed
// over the old one. False (and the old file as it was) when it cannot.
bool replace_file_whole(const std::string& path, const std::string& text);

}  // namespace purple
