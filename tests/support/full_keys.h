// Full keys written out in tests as purple-machine takes them.
#pragma once

#include <cstring>

#include "solve/key/key.h"

namespace purple {

// The key with these letters, 1-based start positions (sixes, switches 1-3) and motion.
inline FullKey make_key(const char* sixes, const char* twenties, int sixes_start, int t1, int t2, int t3, Motion motion) {
    FullKey key;
    std::memcpy(key.alphabet, sixes, SIXES_LETTERS);
    std::memcpy(key.alphabet + SIXES_LETTERS, twenties, TWENTIES_LETTERS);
    key.settings.sixes_start = sixes_start - 1;
    key.settings.twenties_start[0] = t1 - 1;
    key.settings.twenties_start[1] = t2 - 1;
    key.settings.twenties_start[2] = t3 - 1;
    key.settings.motion = motion;
    return key;
}

}  // namespace purple
