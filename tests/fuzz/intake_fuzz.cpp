// Reading a ciphertext from arbitrary bytes, and the letter-count order of the report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz_check.h"
#include "attacks/intake.h"

using namespace purple;

namespace {

// Reads the same bytes twice, with and without letter counting, and holds both results against a
// count and a tally made here independently. The bytes are served as an in-memory stream, which
// one reading uses up, so it is opened anew for the second. The counts from the first reading then
// go through the sort, which must return every letter once, with its own count.
std::FILE* open_bytes(const std::uint8_t* data, std::size_t size) {
    static char empty[1];
    // An empty input still gets a real address. Mode r only reads, so casting away const does no
    // harm.
    void* buffer = size > 0 ? const_cast<std::uint8_t*>(data) : static_cast<void*>(empty);
    std::FILE* stream = fmemopen(buffer, size, "r");
    FUZZ_REQUIRE(stream != nullptr);
    return stream;
}

// Letters the reader must take: ASCII letters and hyphens, up to the cap.
int expected_letter_count(const std::uint8_t* data, std::size_t size) {
    int n = 0;
    for (std::size_t k = 0; k < size && n < MAX_CIPHER_LETTERS; ++k) {
        const std::uint8_t byte = data[k];
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '-') ++n;
    }
    return n;
}

void check_sorted_counts(const LetterCounts& counts) {
    char letters[ALPHABET_LETTERS];
    std::int32_t sorted[ALPHABET_LETTERS];
    sort_letter_counts(counts, letters, sorted);
    bool seen[ALPHABET_LETTERS] = {};
    for (int i = 0; i < ALPHABET_LETTERS; ++i) {
        FUZZ_REQUIRE(letters[i] >= 'A' && letters[i] <= 'Z');
        FUZZ_REQUIRE(!seen[letters[i] - 'A']);
        seen[letters[i] - 'A'] = true;
        FUZZ_REQUIRE(sorted[i] == counts.counts[letters[i] - 'A']);
        // Ascending by count, ties in alphabetical order: if A and C occur twice and B never, the
        // order is B, A, C.
        if (i > 0) FUZZ_REQUIRE(sorted[i - 1] < sorted[i] || (sorted[i - 1] == sorted[i] && letters[i - 1] < letters[i]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the previous input's contents are still there; n must start over on each call.
    static Ciphertext counted;
    static Ciphertext uncounted;
    LetterCounts counts;

    std::FILE* stream = open_bytes(data, size);
    read_ciphertext(stream, counted, &counts);
    std::fclose(stream);
    stream = open_bytes(data, size);
    read_ciphertext(stream, uncounted, nullptr);
    std::fclose(stream);

    FUZZ_REQUIRE(counted.n == expected_letter_count(data, size));
    FUZZ_REQUIRE(uncounted.n == counted.n);
    FUZZ_REQUIRE(std::memcmp(counted.letters, uncounted.letters, counted.n) == 0);
    std::int32_t tally[ALPHABET_LETTERS] = {};
    for (int k = 0; k < counted.n; ++k) {
        // Hyphens count towards n too, so the reader must have stored a letter A-Z for each.
        FUZZ_REQUIRE(counted.letters[k] >= 'A' && counted.letters[k] <= 'Z');
        ++tally[counted.letters[k] - 'A'];
    }
    FUZZ_REQUIRE(std::memcmp(tally, counts.counts, sizeof tally) == 0);
    check_sorted_counts(counts);
    return 0;
}
