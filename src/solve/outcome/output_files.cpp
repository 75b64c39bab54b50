/*
 * Handles the solver's files with C library and POSIX calls, and reports failure through return
 * values; only the folder maker also prints. Text is written beside its target and renamed over
 * it, input is read up to a byte cap, and an output folder is held by a lock on its own
 * descriptor. FolderLock carries that descriptor and the folders made, so the object filled by
 * locking has to be the one given to unlocking.
 */
#include "solve/outcome/output_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "stats/input_file.h"

namespace purple {

bool make_output_folder(const std::string& folder, const Reporter& reporter) {
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return true;
    std::filesystem::create_directories(folder, error);
    if (!error) return true;
    say_error(reporter, "Cannot create output folder %s\n", folder.c_str());
    return false;
}

bool replace_file_whole(const std::string& path, const std::string& text) {
    // The process id keeps two processes that write the same path from sharing a temporary file.
    // It lies in the target's folder because a rename cannot cross file systems.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file) return false;
    // fsync comes before the rename so that the new name cannot reach the disk ahead of its
    // contents.
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                   fsync(fileno(file)) == 0;
    // fclose stands first so that the file is closed even after a failed write; it can itself
    // report a late write error.
    written = std::fclose(file) == 0 && written;
    std::error_code failure;
    if (written) std::filesystem::rename(temporary, path, failure);
    if (!written || failure) {
        std::filesystem::remove(temporary, failure);
        return false;
    }
    return true;
}

FileRead read_file_at_most(const std::string& path, std::size_t max_bytes, std::string& text) {
    text.clear();
    std::FILE* file = open_input_file(path.c_str());
    if (!file) return FileRead::cannot_read;
    // Reading stops once the text is longer than the cap, so it may overshoot by up to one buffer
    // of 65536 bytes before it is cleared. A file of exactly max_bytes is ok.
    char buffer[1 << 16];
    std::size_t got = 0;
    while (text.size() <= max_bytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return text.clear(), FileRead::cannot_read;
    if (text.size() > max_bytes) return text.clear(), FileRead::too_large;
    return FileRead::ok;
}

FolderLocking lock_output_folder(const std::string& folder, FolderLock& lock) {
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        // The folders missing, deepest first, to be removed again when left empty.
        for (std::filesystem::path missing = std::filesystem::absolute(folder, error);
             !error && !missing.empty() && !std::filesystem::exists(missing, error); missing = missing.parent_path())
            lock.made_folders.push_back(missing.string());
        std::filesystem::create_directories(folder, error);
    }
    if (error) return FolderLocking::failed;
    // O_CLOEXEC keeps a program started from this process from inheriting the descriptor, which
    // would hold the lock after this run ends.
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return FolderLocking::failed;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may change it. With LOCK_NB a lock held elsewhere
        // fails at once instead of waiting.
        const bool busy = errno == EWOULDBLOCK;
        close(descriptor);
        return busy ? FolderLocking::in_use : FolderLocking::failed;
    }
    lock.descriptor = descriptor;
    return FolderLocking::locked;
}

void unlock_output_folder(FolderLock& lock) {
    if (lock.descriptor < 0) return;
    // Closing the only descriptor releases the lock. In the loop below the first folder that
    // cannot be removed ends the walk, since its parents still hold it.
    close(lock.descriptor);
    lock.descriptor = -1;
    for (const std::string& made : lock.made_folders)
        if (rmdir(made.c_str()) != 0) break;  // only when the run left nothing in it
}

// An empty word becomes '' so that it still counts as an argument. A quote inside closes the
// quoting, adds an escaped quote and opens it again: it's gives 'it'\''s'.
std::string shell_word(const std::string& word) {
    bool plain = !word.empty();
    for (const char c : word)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_./-+,:=@%", c) != nullptr);
    if (plain) return word;
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'')
            quoted.append("'\\''");
        else
            quoted.push_back(c);
    }
    return quoted + "'";
}

std::string resume_line(const std::string& folder) {
    return "to go on: purple-solve --resume " + shell_word(folder.empty() ? "." : folder) + "\n";
}

}  // namespace purple
