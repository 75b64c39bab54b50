// A stage's stop flag: set from outside (Ctrl-C, the time budget), read by every stage, which
// then ends with its best so far.
#pragma once

#include <atomic>

namespace purple {

// False when there is no flag.
inline bool stop_requested(const std::atomic<bool>* stop) {
    return stop && stop->load();
}

}  // namespace purple
