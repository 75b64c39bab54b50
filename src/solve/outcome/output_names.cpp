/*
 * Derives output names and the default folder from an input's path, and checks planned outputs
 * against the inputs. The check and the folder choice ask the file system, so their answers hold
 * for the moment of the call.
 */
#include "solve/outcome/output_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace purple {

namespace fs = std::filesystem;

std::string output_base_name(const std::string& cipher_path) {
    const std::string file_name = fs::path(cipher_path).filename().string();
    // Without a dot, find gives npos and the whole name is kept. "day.1.txt" gives "day", while
    // ".txt" gives nothing and takes the fallback.
    const std::string name = file_name.substr(0, file_name.find('.'));
    return name.empty() ? "cipher" : name;
}

namespace {

// Whether writing `output` would write `input`: the same file (device and inode, so another
// path or a hard link counts) when both exist, else the same path once made canonical.
bool same_file(const std::string& output, const std::string& input) {
    struct stat output_info, input_info;
    if (stat(output.c_str(), &output_info) == 0 && stat(input.c_str(), &input_info) == 0)
        return output_info.st_dev == input_info.st_dev && output_info.st_ino == input_info.st_ino;
    std::error_code error, other_error;
    // Reached when either file cannot be found by stat. weakly_canonical resolves the part of the
    // path that exists and tidies the rest; if it fails, the paths count as different.
    const fs::path a = fs::weakly_canonical(fs::absolute(output, error), error);
    const fs::path b = fs::weakly_canonical(fs::absolute(input, other_error), other_error);
    return !error && !other_error && a == b;
}

}  // namespace

std::optional<Overwrite> first_overwrite(const std::vector<std::string>& outputs,
                                         const std::vector<std::string>& inputs) {
    for (const std::string& output : outputs)
        for (const std::string& input : inputs)
            if (!input.empty() && same_file(output, input)) return Overwrite{output, input};
    return std::nullopt;
}

std::string default_output_folder(const std::string& input_path) {
    const std::string folder = std::filesystem::path(input_path).parent_path().string();
    // Creating a file takes write and search permission on its folder, and AT_EACCESS tests the
    // effective user, as the creation itself will.
    if (faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return folder;
    return output_base_name(input_path) + "-solve";
}

}  // namespace purple
