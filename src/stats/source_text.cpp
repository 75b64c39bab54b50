#include "stats/source_text.h"

#include <new>

#include "stats/input_file.h"

namespace purple {

int read_source_letters(std::FILE* source, std::uint8_t* letters, int max_letters, bool* cut) {
    int n = 0;
    long bytes = 0;
    int byte;
    while (n < max_letters && bytes < MAX_SOURCE_FILE_BYTES && (byte = std::fgetc(source)) != EOF) {
        ++bytes;
        if (!is_ascii_letter(byte)) continue;
        letters[n++] = static_cast<std::uint8_t>(byte & ~0x20);
    }
    if (cut) *cut = n < max_letters && bytes == MAX_SOURCE_FILE_BYTES && std::fgetc(source) != EOF;
    return n;
}

SourceRead read_source_text(const char* path, int max_letters, SourceText& source) {
    source.letters.clear();
    source.cut = false;
    try {
        source.letters.resize(static_cast<std::size_t>(max_letters));
    } catch (const std::bad_alloc&) {
        return SourceRead::no_memory;
    }
    std::FILE* file = open_input_file(path);
    if (!file) return SourceRead::cannot_open;
    const int n = read_source_letters(file, source.letters.data(), max_letters, &source.cut);
    std::fclose(file);
    source.letters.resize(static_cast<std::size_t>(n));
    source.letters.shrink_to_fit();
    return SourceRead::ok;
}

}  // namespace purple
