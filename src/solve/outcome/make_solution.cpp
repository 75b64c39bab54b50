/*
 * Gathers what a solve ends with in one record, using the verdict helpers for the numbers and the
 * key's own decipherment for the text. The evidence, skeleton, chance and progress fields keep
 * their defaults here.
 */
#include "solve/outcome/make_solution.h"

#include "solve/outcome/verdict.h"

namespace purple {

Solution make_solution(const std::string& cipher_path, const std::string& source_path, const FullKey& key,
                      const std::vector<std::uint8_t>& letters, const std::uint8_t* searched, int searched_count,
                      double score_per_group) {
    Solution solution;
    solution.cipher_path = cipher_path;
    solution.source_path = source_path;
    solution.key = key;
    solution.expected_score = expected_text_score(score_per_group, searched_count);
    const double sixes_share = sixes_letter_share(key.alphabet, searched, searched_count);
    // The status and the shortest length for a verdict must rest on the same sixes share, or a
    // too-short message would state the wrong minimum.
    solution.status = judge_score(key.score, searched_count, score_per_group, sixes_share);
    solution.min_verdict_letters = min_verdict_letters(sixes_share);
    solution.plaintext = decipher_letters(key, letters);
    solution.searched_letters = searched_count;
    return solution;
}

}  // namespace purple
