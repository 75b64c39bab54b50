#include "solve/outcome/output_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace purple {

namespace fs = std::filesystem;

std::string output_base_name(const std::string& cipher_path) {
    const std::string file_name = fs::path(cipher_path).filename().string();
    const std::string name = file_name.substr(0, file_name.find('.'));
    return name.empty() ? "cipher" : name;
}

std::optional<Overwrite> first_overwrite(const std::vector<std::string>& outputs,
                                         const std::vector<std::string>& inputs) {
    for (const std::string& output : outputs) {
        for (const std::string& input : inputs) {
            std::error_code error;
            if (!input.empty() && fs::equivalent(output, input, error)) return Overwrite{output, input};
        }
    }
    return std::nullopt;
}

std::string default_output_folder(const std::string& input_path) {
    const std::string folder = std::filesystem::path(input_path).parent_path().string();
    if (faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return folder;
    return output_base_name(input_path) + "-solve";
}

}  // namespace purple
