// What a day's solve knows as it goes: its messages, the sample and trigrams, the plugboard,
// the pooled sixes letters, its attempts and its checkpoint; and the scores of a message
// under a key. One DayState is passed by reference through every step of the day.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "machine/machine.h"
#include "solve/plan/traffic.h"
#include "solve/key/key.h"
#include "solve/plan/solve_settings.h"
#include "solve/resume/day_checkpoint.h"
#include "solve/sixes/pooled_sixes.h"
#include "solve/outcome/solve_stop.h"
#include "stats/ngram.h"
#include "stats/quadgram_log_model.h"
#include "stats/source_text.h"

namespace purple {

// One message of the day and what the solve knows of it.
struct DayMessage {
    const TrafficMessage* known = nullptr;
    std::string name;                     // file name up to its first '.'
    std::vector<std::uint8_t> letters;    // the whole message
    std::vector<std::uint8_t> searched;   // its first MAX_CIPHER_LETTERS letters
    std::unique_ptr<Ciphertext> ciphertext;  // the searched letters, as the scores read them
    bool given = false;                   // motion and every start position known
    bool has_settings = false;
    MachineSettings settings;
};

// The sixes letters from every message together, and which messages' letters they weigh
// (`messages`, in the order pooled: each PooledSixes's positions follow it).
struct DayPool {
    bool done = false;
    std::vector<std::size_t> messages;
    std::vector<PooledSixes> found;
    bool clear = false;
};

struct DayState {
    const SolveSettings* settings = nullptr;
    const SolveStop* halt = nullptr;
    std::string traffic_name;
    std::string folder;
    std::vector<DayMessage> messages;
    SourceText source;
    SourceText model_source;  // more of the sample, for the letter models of the sixes and crib searches
    NgramTable trigrams;
    // What the plugboard climbs follow over letters too few for a verdict (trigram_log_model.h).
    NgramTable log_model;
    // What the tops of those climbs are compared by (quadgram_log_model.h); left empty, they are
    // compared by the log model.
    QuadgramLogModel judge_model;
    double score_per_group = -1;
    std::uint8_t plugboard[ALPHABET_LETTERS] = {};
    // Attempts at the first plugboard, each from another message solved alone, while the day
    // does not read; the best day of the attempts so far.
    bool alone = false;  // the first plugboard came from a message solved alone
    int attempt = 0;
    DayBest best;
    DayPool pool;
    // The day's checkpoint (kept when `checkpoints`), and the one it goes on from.
    bool checkpoints = false;
    DayCheckpoint checkpoint;
    const DayCheckpoint* resume = nullptr;
};

// A key of one message, kept to compare with another.
struct MessageKey {
    DayMessage* message = nullptr;
    FullKey key;
};

FullKey key_under(const std::uint8_t plugboard[ALPHABET_LETTERS], const MachineSettings& settings);

// The message's key under the day's plugboard and its own settings.
FullKey key_of_message(const DayState& state, const DayMessage& message);

// The trigram score of a message's searched letters under `key` (score_key).
std::int32_t score_under(const DayState& state, const DayMessage& message, const FullKey& key);

// The same under key_of_message.
std::int32_t score_of(const DayState& state, const DayMessage& message);

// A key's score as a share of what real text of its message's length scores.
double text_share(const DayState& state, const MessageKey& found);

// "0.95": a share of real text as the console lines and files write it.
std::string share_text(double share);

// The messages in the order the attempts solve them alone: the longest first (the first of
// equals first).
std::vector<std::size_t> alone_order(const DayState& state);

// The longest of the day's cribs that `takes` (a crib and its message's searched letters)
// takes, the first of equals first, and its message; false when there is none.
bool longest_crib(DayState& state, bool (*takes)(const Crib& crib, int letters), DayMessage*& chosen,
                  const Crib*& crib);

}  // namespace purple
