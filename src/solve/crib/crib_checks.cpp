/*
 * Tests a decipherment against the cribs by comparing letters directly, and counts the crib
 * letters whose place is known. Both functions leave out a crib that runs past the n letters.
 */
#include "solve/crib/crib_checks.h"

#include <cstring>

namespace purple {

bool holds_cribs(const std::vector<Crib>& cribs, const std::uint8_t* plain, int n) {
    for (const Crib& crib : cribs) {
        const int length = static_cast<int>(crib.text.size());
        if (crib.position != UNKNOWN_CRIB_PLACE) {
            // Places are 1-based: a crib of 5 letters at 10 ends at letter 14, so it fits when n
            // is 14.
            if (crib.position - 1 + length > n) continue;  // past the letters searched: no test
            if (std::memcmp(plain + crib.position - 1, crib.text.data(), static_cast<std::size_t>(length)) != 0)
                return false;
            continue;
        }
        if (length > n) continue;
        bool anywhere = false;
        for (int t = 0; t + length <= n && !anywhere; ++t)
            anywhere = std::memcmp(plain + t, crib.text.data(), static_cast<std::size_t>(length)) == 0;
        if (!anywhere) return false;
    }
    return true;
}

// Cribs are counted one by one, so letters covered by two of them count twice.
int placed_crib_letters(const std::vector<Crib>& cribs, int n) {
    int letters = 0;
    for (const Crib& crib : cribs) {
        const int length = static_cast<int>(crib.text.size());
        if (crib.position != UNKNOWN_CRIB_PLACE && crib.position - 1 + length <= n) letters += length;
    }
    return letters;
}

}  // namespace purple
