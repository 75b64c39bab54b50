/*
 * Judges a statistics sample before a search relies on it, and loads the larger sample for the
 * letter models. source_fit_for_solving runs its tests in order, cut file, letter count, then
 * letter_pair_information, and prints one line for the first that fails. read_model_source falls
 * back on the sample already read.
 */
#include "solve/plan/source_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "machine/machine.h"
#include "stats/input_file.h"

namespace purple {

double letter_pair_information(const SourceText& source) {
    const std::vector<std::uint8_t>& letters = source.letters;
    if (letters.size() < 3) return 0;
    const double pairs = static_cast<double>(letters.size() - 1);
    std::vector<double> both(ALPHABET_LETTERS * ALPHABET_LETTERS, 0), first(ALPHABET_LETTERS, 0),
        second(ALPHABET_LETTERS, 0);
    // Each pair counts its left letter in `first` and its right one in `second`, so both tallies
    // sum to `pairs`, as the ratio below needs.
    for (std::size_t k = 0; k + 1 < letters.size(); ++k) {
        const int a = letters[k] - 'A', b = letters[k + 1] - 'A';
        both[static_cast<std::size_t>(a * ALPHABET_LETTERS + b)] += 1;
        first[static_cast<std::size_t>(a)] += 1;
        second[static_cast<std::size_t>(b)] += 1;
    }
    // Adds p(ab) * ln(p(ab) / (p(a) * p(b))) over the pairs seen; empty cells are skipped because
    // log(0) is not finite. The correction grows as samples shrink: with all 676 pairs and 26
    // letters on both sides it is 625 / (2 * pairs), about 0.06 for 5000 letters.
    double information = 0;
    int cells = 0, firsts = 0, seconds = 0;
    for (int a = 0; a < ALPHABET_LETTERS; ++a) {
        firsts += first[static_cast<std::size_t>(a)] > 0;
        seconds += second[static_cast<std::size_t>(a)] > 0;
        for (int b = 0; b < ALPHABET_LETTERS; ++b) {
            const double count = both[static_cast<std::size_t>(a * ALPHABET_LETTERS + b)];
            if (count == 0) continue;
            ++cells;
            information += count / pairs *
                           std::log(count * pairs / (first[static_cast<std::size_t>(a)] * second[static_cast<std::size_t>(b)]));
        }
    }
    // What independent letters show in a finite sample (the Miller-Madow excess).
    return information - (cells - firsts - seconds + 1) / (2 * pairs);
}

bool source_fit_for_solving(const char* source_path, const SourceText& source, const Reporter& reporter) {
    const int n = static_cast<int>(source.letters.size());
    if (source.cut) {
        say_error(reporter,
            "The statistics source %s holds more than %ld MB before its first %d letters, the most read of a "
            "sample: not a text\n",
            source_path, MAX_SOURCE_FILE_BYTES >> 20, MAX_SOURCE_LETTERS);
        return false;
    }
    if (n < MIN_SOURCE_LETTERS) {
        say_error(reporter,
            "The statistics source %s holds %d letters: too few to weigh letter groups (purple-solve needs at least "
            "%d)\n",
            source_path, n, MIN_SOURCE_LETTERS);
        return false;
    }
    const double information = letter_pair_information(source);
    if (information >= MIN_SOURCE_PAIR_INFORMATION) return true;
    say_error(reporter,
        "The statistics source %s does not read as text: its letters follow one another as random letters do "
        "(pair information %.3f, text has %.2f or more); purple-solve needs a sample of the messages' language\n",
        source_path, std::max(0.0, information), MIN_SOURCE_PAIR_INFORMATION);
    return false;
}

// The tests run left to right, so a short sample skips the second read. A second read that fails
// or yields fewer letters than `source` is overwritten by the copy.
void read_model_source(const char* source_path, const SourceText& source, SourceText& model_source) {
    if (static_cast<int>(source.letters.size()) < MAX_SOURCE_LETTERS ||
        read_source_text(source_path, MAX_MODEL_LETTERS, model_source) != SourceRead::ok ||
        model_source.letters.size() < source.letters.size())
        model_source = source;
}

}  // namespace purple
