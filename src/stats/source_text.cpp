#include "stats/source_text.h"

#include <new>

#include "stats/input_file.h"

namespace purple {

int read_source_letters(std::FILE* source, std::uint8_t* letters, int max_letters) {
    int n = 0;
    int byte;
    while (n < max_letters && (byte = std::fgetc(source)) != EOF) {
        if (!is_ascii_letter(byte)) continue;
        letters[n++] = static_cast<std::uint8_t>(byte & ~0x20);
    }
    return n;
}

SourceRead read_source_text(const char* path, int max_letters, SourceText& source) {
    source.letters.clear();
    try {
        source.letters.resize(static_cast<std::size_t>(max_letters));
    } catch (const std::bad_alloc&) {
        return SourceRead::no_memory;
    }
    std::FILE* file = open_input_file(path);
    if (!file) return SourceRead::cannot_open;
    const int n = read_source_letters(file, source.letters.data(), max_letters);
    std::fclose(file);
    source.letters.resize(static_cast<std::size_t>(n));
    source.letters.shrink_to_fit();
    return SourceRead::ok;
}

}  // namespace purple
