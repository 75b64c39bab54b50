#include "stats/input_file.h"

#include <sys/stat.h>

namespace purple {

std::FILE* open_input_file(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

}  // namespace purple
