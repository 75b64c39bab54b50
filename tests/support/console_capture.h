// A console stream whose text a test can read back, and a scoped change of working folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace purple {

struct ConsoleCapture {
    std::FILE* stream = std::tmpfile();
    ~ConsoleCapture() { std::fclose(stream); }
    ConsoleCapture() = default;
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::string text() {
        std::fflush(stream);
        std::string contents;
        std::rewind(stream);
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) contents.append(buffer, got);
        return contents;
    }
};

// Statistics files are written into the working folder: tests run builds inside a scratch folder.
struct WorkingFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    explicit WorkingFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
    ~WorkingFolder() { std::filesystem::current_path(previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
};

}  // namespace purple
