// Writing the solver's own files: the output folder and whole text files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/reporter.h"

namespace purple {

// Makes the folder (and its parents) when missing; an empty name is the working folder.
// False after a console line when it cannot.
bool make_output_folder(const std::string& folder, const Reporter& reporter);

// The whole file's bytes, at most `max_bytes` of them, so that an endless stream ends at once:
// too_large (and `text` empty) when the file holds more.
enum class FileRead { ok, cannot_read, too_large };
FileRead read_file_at_most(const std::string& path, std::size_t max_bytes, std::string& text);

// The most bytes a checkpoint is read to.
constexpr std::size_t MAX_CHECKPOINT_BYTES = std::size_t{16} << 20;

// "to go on: purple-solve --resume FOLDER\n", the folder quoted for a shell where it needs it
// (an empty name is the working folder, ".").
std::string resume_line(const std::string& folder);

// `word` as one word for a shell: as it is when it holds only letters, digits and _./-+,:=@%;
// else in single quotes.
std::string shell_word(const std::string& word);

// Writes `text` as the file whole or not at all: a new file, flushed to the disk, renamed
// over the old one. False (and the old file as it was) when it cannot.
bool replace_file_whole(const std::string& path, const std::string& text);

// One run per output folder: the run holds an exclusive lock (flock) on the folder itself from
// its start to its end, so a run that is killed leaves nothing behind.
struct FolderLock {
    int descriptor = -1;
    std::vector<std::string> made_folders;  // made for the run, deepest first (removed again when left empty)
};

enum class FolderLocking { locked, in_use, failed };

// Makes the folder when missing and takes its lock: in_use when another run holds it, failed
// when the folder cannot be made or locked (a run then goes on without it).
FolderLocking lock_output_folder(const std::string& folder, FolderLock& lock);

// Lets the lock go; a folder the lock made is removed again when the run left it empty.
void unlock_output_folder(FolderLock& lock);

}  // namespace purple
