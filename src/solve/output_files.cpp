/*
 * Makes the folder a run writes into and writes whole text files, reporting failure through the
 * return value.
 */
#include "solve/output_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace purple {

bool make_output_folder(const std::string& folder, const Reporter& reporter) {
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return true;
    std::filesystem::create_directories(folder, error);
    if (!error) return true;
    say(reporter, "Cannot create output folder %s\n", folder.c_str());
    return false;
}

bool write_text_file(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes before `written` in the test, so the file is closed even after a short write.
    return std::fclose(file) == 0 && written;
}

}  // namespace purple
