// The Solution a solve ends with, built from its best key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solve/key/key.h"
#include "solve/outcome/solution.h"

namespace purple {

// The solution of `key` (its score already set) for a message of `letters`, of which the first
// `searched_count` (`searched`) were searched: the plaintext of every letter, the expected
// real-text score, the verdict letters and the judged status from the searched letters alone.
// The status is judge_score's: a caller with further rules (cribs, a stop) applies them after.
Solution make_solution(const std::string& cipher_path, const std::string& source_path, const FullKey& key,
                      const std::vector<std::uint8_t>& letters, const std::uint8_t* searched, int searched_count,
                      double score_per_group);

}  // namespace purple
