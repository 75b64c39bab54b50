/*
 * Counts the letters of a statistics source and turns down one with fewer than MIN_SOURCE_LETTERS,
 * after a console message giving the count.
 */
#include "solve/source_check.h"

#include <memory>

#include "stats/input_file.h"
#include "stats/ngram.h"

namespace purple {

int count_source_letters(const char* source_path) {
    std::FILE* source = open_input_file(source_path);
    if (!source) return -1;
    auto letters = std::make_unique<std::uint8_t[]>(MAX_SOURCE_LETTERS);
    const int n = read_source_letters(source, letters.get());
    std::fclose(source);
    return n;
}

bool source_fit_for_solving(const char* source_path, std::FILE* console) {
    const int n = count_source_letters(source_path);
    // A source that cannot be opened counts as -1 and passes, so false means too few letters: 4999
    // fails, 5000 passes.
    if (n < 0 || n >= MIN_SOURCE_LETTERS) return true;
    std::fprintf(console,
                 "The statistics source %s holds %d letters: too few to weigh letter groups (purple-solve needs at "
                 "least %d)\n",
                 source_path, n, MIN_SOURCE_LETTERS);
    return false;
}

}  // namespace purple
