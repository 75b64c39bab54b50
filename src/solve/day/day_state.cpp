/*
 * Joins a plugboard with a message's own settings into a full key, scores that key on the day's
 * trigrams, and turns a score into a share of real text. The remaining helpers choose work for the
 * solve: the order of messages and the longest usable crib. Nothing here changes the day's state.
 */
#include "solve/day/day_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "solve/outcome/solution.h"
#include "solve/outcome/verdict.h"

namespace purple {

FullKey key_under(const std::uint8_t plugboard[ALPHABET_LETTERS], const MachineSettings& settings) {
    // The key's score is not filled in here; text_share reads it, so it must be set before then.
    FullKey key;
    std::memcpy(key.alphabet, plugboard, ALPHABET_LETTERS);
    key.settings = settings;
    return key;
}

FullKey key_of_message(const DayState& state, const DayMessage& message) {
    return key_under(state.plugboard, message.settings);
}

// Dereferences `ciphertext`, which must have been built first.
std::int32_t score_under(const DayState& state, const DayMessage& message, const FullKey& key) {
    return score_key(key, *message.ciphertext, state.trigrams);
}

std::int32_t score_of(const DayState& state, const DayMessage& message) {
    return score_under(state, message, key_of_message(state, message));
}

double text_share(const DayState& state, const MessageKey& found) {
    const int n = static_cast<int>(found.message->searched.size());
    // The floor of 1 keeps the divisor positive when the expected score is zero or negative.
    return found.key.score / std::max(1.0, static_cast<double>(expected_text_score(state.score_per_group, n)));
}

// Rounds, so 0.948 shows as 0.95; compare the number itself, not this text.
std::string share_text(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", share);
    return text;
}

std::vector<std::size_t> alone_order(const DayState& state) {
    std::vector<std::size_t> order(state.messages.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    // Indices are sorted, not messages: lengths 80, 120, 80 give 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&state](std::size_t a, std::size_t b) {
        return state.messages[a].letters.size() > state.messages[b].letters.size();
    });
    return order;
}

bool longest_crib(DayState& state, bool (*takes)(const Crib& crib, int letters), DayMessage*& chosen,
                  const Crib*& crib) {
    chosen = nullptr;
    crib = nullptr;
    for (DayMessage& message : state.messages)
        for (const Crib& candidate : message.known->cribs)
            if (takes(candidate, static_cast<int>(message.searched.size())) &&
                (!crib || candidate.text.size() > crib->text.size()))
                chosen = &message, crib = &candidate;
    return crib != nullptr;
}

}  // namespace purple
