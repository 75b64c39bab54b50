#include "solve/day/traffic_solve.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "attacks/intake.h"
#include "attacks/statistics.h"
#include "machine/step_table.h"
#include "solve/resume/checkpoint.h"
#include "solve/crib/crib_search.h"
#include "solve/resume/day_checkpoint.h"
#include "solve/key/key.h"
#include "solve/day/key_screen.h"
#include "solve/outcome/output_files.h"
#include "solve/day/plugboard.h"
#include "solve/sixes/pooled_sixes.h"
#include "solve/twenties/restarts.h"
#include "solve/crib/crib_checks.h"
#include "solve/day/settings_search.h"
#include "solve/outcome/solution.h"
#include "solve/outcome/solution_json.h"
#include "solve/plan/source_check.h"
#include "solve/outcome/verdict.h"

namespace purple {

namespace {

namespace fs = std::filesystem;

constexpr int MAX_POOLED_CANDIDATES = 10;  // the best letters at this many positions in doubt, at most
// With clear pooled letters (pooled_sixes_clear) only the twenties search can fail, and the
// restart search of the first message gets more rounds.
constexpr int CLEAR_SIXES_RESTART_ROUNDS = 8;
// The checked search of a day of short messages (plugboard_screened): rounds of chains for the
// longest message's sixes candidates together, and the messages that check each sweep's best key.
constexpr int SCREENED_ROUNDS = 96;
constexpr std::size_t SCREEN_MESSAGES = 2;

// One message of the day and what the solve knows of it.
struct DayMessage {
    const TrafficMessage* known = nullptr;
    std::string name;                     // file name up to its first '.'
    std::vector<std::uint8_t> letters;    // the whole message
    std::vector<std::uint8_t> searched;   // its first MAX_CIPHER_LETTERS letters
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

// The day's checkpoint: its inputs, and the step it stands at. Kept for a traffic file and for
// one message with --crib unless checkpoints are off; `resume` when the day goes on from one
// (refused by the caller when its inputs differ).
void start_day_checkpoint(DayState& state, const TrafficDay& day, const DayCheckpoint* resume) {
    const SolveSettings& settings = *state.settings;
    DayCheckpoint& checkpoint = state.checkpoint;
    std::error_code error;
    checkpoint.directory = fs::current_path(error).string();
    checkpoint.solve = settings;
    state.checkpoints = settings.checkpoints && (!settings.traffic_path.empty() || !settings.crib.empty()) && !error &&
                        day_fingerprint(settings, day, checkpoint.fingerprint);
    for (const DayMessage& message : state.messages) checkpoint.messages.push_back({message.has_settings, message.settings});
    state.resume = resume && resume->messages.size() == state.messages.size() ? resume : nullptr;
    if (state.checkpoints && !state.resume) write_day_checkpoint(state.folder, checkpoint);
}

// Every message's settings as they stand.
std::vector<DayMessageState> settings_of(const DayState& state) {
    std::vector<DayMessageState> settings;
    for (const DayMessage& message : state.messages) settings.push_back({message.has_settings, message.settings});
    return settings;
}

// Takes `plugboard` and every message's `settings` as the day's.
void take_day(DayState& state, const std::uint8_t plugboard[ALPHABET_LETTERS],
              const std::vector<DayMessageState>& settings) {
    std::memcpy(state.plugboard, plugboard, ALPHABET_LETTERS);
    for (std::size_t k = 0; k < state.messages.size(); ++k) {
        state.messages[k].has_settings = settings[k].has_settings;
        state.messages[k].settings = settings[k].settings;
    }
}

// Records the plugboard and every message's settings as the state after the step that has
// just ended (round `round`, its next message `next_message`); at the start of an attempt,
// before its first plugboard, with `plugboard_done` false.
void save_day(DayState& state, int round, int next_message, bool plugboard_done = true) {
    DayCheckpoint& checkpoint = state.checkpoint;
    checkpoint.first_plugboard_done = plugboard_done;
    checkpoint.alone = state.alone;
    std::memcpy(checkpoint.plugboard, state.plugboard, ALPHABET_LETTERS);
    checkpoint.round = round;
    checkpoint.next_message = next_message;
    checkpoint.messages = settings_of(state);
    checkpoint.attempt = state.attempt;
    checkpoint.best = state.best;
    if (state.checkpoints) write_day_checkpoint(state.folder, checkpoint);
}

bool stopped(const std::atomic<bool>& stop) {
    return stop.load();
}

std::string name_of(const std::string& path) {
    const std::string file = fs::path(path).filename().string();
    const std::string name = file.substr(0, file.find('.'));
    return name.empty() ? "cipher" : name;
}

// Reads every message and checks its cribs, before any search.
bool read_messages(DayState& state, const TrafficDay& day, const Reporter& reporter) {
    for (const TrafficMessage& known : day.messages) {
        DayMessage message;
        message.known = &known;
        message.name = name_of(known.cipher_path);
        const std::string where = state.traffic_name == "--crib" ? "--crib: "
                                  : state.traffic_name + ":" + std::to_string(known.line) + ": ";
        if (!read_message_letters(known.file_path.c_str(), message.letters)) {
            say(reporter, "%scannot read %s\n", where.c_str(), known.file_path.c_str());
            return false;
        }
        if (message.letters.empty()) {
            say(reporter, "%s%s holds no letters\n", where.c_str(), known.cipher_path.c_str());
            return false;
        }
        std::string error;
        if (!check_crib_places(known, static_cast<int>(message.letters.size()), where, error)) {
            say(reporter, "%s\n", error.c_str());
            return false;
        }
        const std::size_t searched = std::min<std::size_t>(message.letters.size(), MAX_CIPHER_LETTERS);
        message.searched.assign(message.letters.begin(), message.letters.begin() + static_cast<long>(searched));
        message.given = known.positions_known && known.motion_known;
        message.has_settings = message.given;
        message.settings = known.settings;
        for (const DayMessage& earlier : state.messages) {
            if (earlier.name == message.name) {
                say(reporter, "%s%s and %s would write the same solution file\n", where.c_str(),
                    earlier.known->cipher_path.c_str(), known.cipher_path.c_str());
                return false;
            }
        }
        state.messages.push_back(std::move(message));
    }
    return true;
}

FullKey key_under(const std::uint8_t plugboard[ALPHABET_LETTERS], const MachineSettings& settings) {
    FullKey key;
    std::memcpy(key.alphabet, plugboard, ALPHABET_LETTERS);
    key.settings = settings;
    return key;
}

FullKey key_of(const DayState& state, const DayMessage& message) {
    return key_under(state.plugboard, message.settings);
}

// The trigram score of a message's searched letters under `key`.
std::int32_t score_under(const DayState& state, const DayMessage& message, const FullKey& key) {
    const std::string plain = decipher_letters(key, message.searched);
    const std::vector<std::int32_t> codes(plain.begin(), plain.end());
    return score_trigrams(codes.data(), static_cast<std::int32_t>(codes.size()), state.trigrams);
}

std::int32_t score_of(const DayState& state, const DayMessage& message) {
    return score_under(state, message, key_of(state, message));
}

int letters_of(const PlugboardClimb& climb) {
    int letters = 0;
    for (const PlugboardPiece& piece : climb.pieces) letters += static_cast<int>(piece.cipher->size());
    return letters;
}

// A key of one message, kept to compare with another.
struct MessageKey {
    DayMessage* message = nullptr;
    FullKey key;
};

// A key's score as a share of what real text of its message's length scores.
double text_share(const DayState& state, const MessageKey& found) {
    const int n = static_cast<int>(found.message->searched.size());
    return found.key.score / std::max(1.0, static_cast<double>(expected_text_score(state.score_per_group, n)));
}

// The first plugboard from the longest crib at a known place (crib_search.h), when its key reads
// as text. A key that holds the crib but falls short of the bar goes to `short_of_bar`.
bool plugboard_from_crib(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter,
                         MessageKey& short_of_bar) {
    DayMessage* chosen = nullptr;
    const Crib* crib = nullptr;
    for (DayMessage& message : state.messages) {
        for (const Crib& candidate : message.known->cribs) {
            if (!crib_search_applies(candidate, static_cast<int>(message.searched.size()))) continue;
            if (!crib || candidate.text.size() > crib->text.size()) chosen = &message, crib = &candidate;
        }
    }
    if (!crib) return false;
    say(reporter, "\n== key from the crib %s@%d of %s ==\n", crib->text.c_str(), crib->position,
        chosen->known->cipher_path.c_str());
    CribSearch search;
    search.cipher = &chosen->searched;
    search.crib = *crib;
    search.known = chosen->known;
    search.switch1_from = state.settings->switch1_from - 1;
    search.source = &state.model_source;
    search.trigrams = &state.trigrams;
    search.threads = state.settings->threads;
    search.dealer = state.settings->dealer;
    search.stop = &stop;
    search.reporter = &reporter;
    search.progress_seconds = state.settings->progress_seconds;
    const int n = static_cast<int>(chosen->searched.size());
    search.good_enough = solved_score(state.score_per_group, n, 0);
    const CribOutcome outcome = search_crib(search);
    // Stopped: the best key so far, if any, and no solve alone after it.
    if (stopped(stop) && outcome.keys.empty()) return true;
    // The key is taken when it scores what a key with sixes letters of average frequency must: with
    // more common ones its score alone may not tell it from chance, but it also holds the crib, which
    // a solve alone could only contradict. Its status is judged with its own sixes letters at the end.
    if (!stopped(stop) &&
        (outcome.keys.empty() || judge_score(outcome.keys.front().score, n, state.score_per_group, 0) !=
                                     SolveStatus::solved)) {
        const std::string best =
            outcome.keys.empty() ? "" : " (best score " + std::to_string(outcome.keys.front().score) + ")";
        say(reporter, "no key from the crib reads as text%s\n", best.c_str());
        if (!outcome.keys.empty()) short_of_bar = {chosen, outcome.keys.front()};
        return false;
    }
    const FullKey& key = outcome.keys.front();
    std::memcpy(state.plugboard, key.alphabet, ALPHABET_LETTERS);
    chosen->settings = key.settings;
    chosen->has_settings = true;
    say(reporter, "%s: %s (score %ld)\n", chosen->known->cipher_path.c_str(), key_arguments(key).c_str(),
        static_cast<long>(key.score));
    return true;
}

// With two messages or more, the sixes letters from every message's letters together
// (pooled_sixes.h): the longest message's first, then the others in turn up to
// POOLED_MAX_LETTERS letters in all. Run once for the attempts and their rounds (again when a
// day is taken up, as it is deterministic).
void pool_sixes(DayState& state, const std::vector<std::size_t>& order, const std::atomic<bool>& stop,
                const Reporter& reporter) {
    DayPool& pool = state.pool;
    pool = DayPool{};
    pool.done = true;
    if (state.messages.size() < 2) return;
    std::size_t total = 0;
    std::vector<const std::vector<std::uint8_t>*> letters;
    for (std::size_t k = 0; k < state.messages.size() && (letters.empty() || total < POOLED_MAX_LETTERS); ++k) {
        const std::size_t index = k == 0 ? order[0] : (k <= order[0] ? k - 1 : k);
        letters.push_back(&state.messages[index].searched);
        pool.messages.push_back(index);
        total += state.messages[index].searched.size();
    }
    say(reporter, "\n== sixes letters from %zu messages together (%zu letters) ==\n", letters.size(), total);
    const int count = state.settings->candidates;
    PooledSearch search;
    search.count = std::max(2, count - 1);
    search.threads = state.settings->threads;
    search.stop = &stop;
    search.dealer = state.settings->dealer;
    search.reporter = &reporter;
    search.progress_seconds = state.settings->progress_seconds;
    pool.found = pooled_sixes_candidates(state.model_source, letters, search);
    for (std::size_t k = 0; k < pool.found.size() && static_cast<int>(k) < std::max(1, count - 1); ++k)
        say(reporter, "%.6s (log likelihood %.1f)\n", reinterpret_cast<const char*>(pool.found[k].sixes),
            pool.found[k].likelihood);
    if (pool.found.size() >= 2) {
        const double margin = pool.found[0].likelihood - pool.found[1].likelihood;
        pool.clear = pooled_sixes_clear(pool.found);
        say(reporter, "%s: %.1f above the next letters\n", pool.clear ? "clear" : "in doubt", margin);
    }
}

// Where message `index` stands among the pooled messages; -1 when its letters were not pooled.
int pooled_place(const DayPool& pool, std::size_t index) {
    for (std::size_t k = 0; k < pool.messages.size(); ++k)
        if (pool.messages[k] == index) return static_cast<int>(k);
    return -1;
}

// The sixes start positions (0-based) of message `index` in doubt under the pooled letters
// `found`; none (all 25 are to be tried) when its letters were not pooled.
std::vector<int> close_starts(const DayPool& pool, const PooledSixes& found, std::size_t index) {
    const int place = pooled_place(pool, index);
    std::vector<int> starts;
    if (place < 0) return starts;
    for (const int position : found.close_positions[static_cast<std::size_t>(place)]) starts.push_back(position - 1);
    return starts;
}

// The sixes candidates of message `index` from the pooled letters: the best letters at each of
// its positions in doubt (a message's sixes position can stay in doubt when the letters do
// not), then the next best letters at their best, up to the candidates asked for (`most`).
// None when its letters were not pooled.
std::vector<SixesCandidate> pooled_candidates(const DayState& state, std::size_t index, int most,
                                              const Reporter& reporter) {
    const DayPool& pool = state.pool;
    const int place = pooled_place(pool, index);
    std::vector<SixesCandidate> candidates;
    if (place < 0) return candidates;
    const std::size_t at = static_cast<std::size_t>(place);
    auto add = [&](const PooledSixes& found, int position, int limit) {
        SixesCandidate candidate;
        std::copy(found.sixes, found.sixes + SIXES_LETTERS, candidate.sixes);
        candidate.position = position;
        candidate.by_likelihood = true;
        add_new_candidate(candidates, candidate, limit);
    };
    const char* name = state.messages[index].known->cipher_path.c_str();
    for (std::size_t k = 0; k < pool.found.size() && static_cast<int>(k) < std::max(1, most - 1); ++k) {
        const PooledSixes& found = pool.found[k];
        std::string positions;
        if (k > 0) {
            add(found, found.positions[at], most);
            positions = std::to_string(found.positions[at]);
        } else {
            for (const int position : found.close_positions[at]) {
                add(found, position, MAX_POOLED_CANDIDATES);
                if (!positions.empty()) positions += ", ";
                positions += std::to_string(position);
                if (most == 1) break;
            }
        }
        say(reporter, "%.6s: %s at sixes position %s\n", reinterpret_cast<const char*>(found.sixes), name,
            positions.c_str());
    }
    return candidates;
}

// The messages in the order the attempts solve them alone: the longest first (the first of
// equals first).
std::vector<std::size_t> alone_order(const DayState& state) {
    std::vector<std::size_t> order(state.messages.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&state](std::size_t a, std::size_t b) {
        return state.messages[a].letters.size() > state.messages[b].letters.size();
    });
    return order;
}

// The first plugboard from the attempt's message solved alone, with the sixes letters of every
// message together. The first attempt solves it as purple-solve -i does (from --switch1-from,
// with the day's candidates, its own checkpoint and, when the letters are clear, more restart
// rounds); a later one takes the best letters at their best position only, searches every
// start position of switch 1 and runs no restart search (each message adds its twenties stage,
// which reaches the key at the right setting about as often as another message's).
bool plugboard_alone(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter,
                     const MessageKey& from_crib) {
    const std::vector<std::size_t> order = alone_order(state);
    const std::size_t index = order[static_cast<std::size_t>(state.attempt)];
    DayMessage& message = state.messages[index];
    if (!state.pool.done) pool_sixes(state, order, stop, reporter);
    const bool first = state.attempt == 0;
    const bool clear = state.pool.clear;
    if (clear && first) say(reporter, "the letters are clear: the restart search may take more rounds\n");
    const std::vector<SixesCandidate> pooled =
        pooled_candidates(state, index, first ? state.settings->candidates : 1, reporter);
    say(reporter, "\n== plugboard from %s%s, %s ==\n", message.known->cipher_path.c_str(),
        pooled.empty() ? " alone" : " with those sixes letters",
        first ? "the longest message" : "the next message (every switch-1 position, no restart search)");
    SolveSettings alone = *state.settings;
    alone.cipher_path = message.known->file_path;
    alone.output_folder = state.folder;
    alone.traffic_path.clear();
    alone.json = false;
    alone.checkpoints = state.checkpoints && first;
    alone.sixes_probes = 0;  // the day's next attempt follows instead
    if (clear) alone.restart_rounds = CLEAR_SIXES_RESTART_ROUNDS;
    if (!first) {
        alone.switch1_from = 1;
        alone.candidates = static_cast<int>(std::max<std::size_t>(1, pooled.size()));
        alone.restart_rounds = -1;
    }
    FullKey found;
    // A day taken up again goes on with its first message's solve where that stopped.
    Checkpoint single;
    std::string unused;
    std::uint64_t fingerprint = 0;
    const bool resumes = first && state.resume && load_checkpoint(state.folder, single, unused) &&
                         single.solve.cipher_path == alone.cipher_path && solve_fingerprint(alone, fingerprint) &&
                         fingerprint == single.fingerprint;
    const int status = run_solve(alone, *state.halt, reporter, &found, resumes ? &single : nullptr, &pooled);
    if (status == 1) return false;
    // The crib's key, though short of the bar, unless the solve alone did better and holds the crib.
    MessageKey alone_key{&message, found};
    const std::string plain = decipher_letters(found, message.searched);
    const bool holds = holds_cribs(message.known->cribs, reinterpret_cast<const std::uint8_t*>(plain.data()),
                                   static_cast<int>(plain.size()));
    if (from_crib.message && !stopped(stop) && (!holds || text_share(state, alone_key) < text_share(state, from_crib))) {
        say(reporter, "the crib's key scores better: %s\n", key_arguments(from_crib.key).c_str());
        alone_key = from_crib;
    }
    std::memcpy(state.plugboard, alone_key.key.alphabet, ALPHABET_LETTERS);
    alone_key.message->settings = alone_key.key.settings;
    alone_key.message->has_settings = true;
    return true;
}

std::string share_text(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", share);
    return text;
}

// "m2.txt 0.95, m3.txt 0.97": each checking message's share of real text named by `share`.
std::string screen_shares(const KeyScreen& screen, double ScreenMessage::*share) {
    std::string text;
    for (const ScreenMessage& other : screen.messages)
        text += (text.empty() ? "" : ", ") + other.label + " " + share_text(other.*share);
    return text;
}

// True when the first plugboard is to come from plugboard_screened: the day has other messages
// to check keys on and its longest message is one that gets chains when solved alone. There
// a message's own score tells its key from chance late or not at all (under 139 letters never),
// while the other messages tell it at once.
bool screened_day(const DayState& state) {
    const std::vector<std::size_t> order = alone_order(state);
    return order.size() >= 2 && state.messages[order[0]].searched.size() < CHAIN_MESSAGE_LETTERS;
}

// The first plugboard of a screened day: chains at every combination of the longest message,
// as its restart search runs them, for each of its pooled sixes candidates in turn (only those
// of the best letters when they are clear), the rounds shared among them; the best key of each
// sweep is checked on the next messages (key_screen.h) and taken once they read under it. With
// none taken, the best-scoring key.
bool plugboard_screened(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter) {
    const std::vector<std::size_t> order = alone_order(state);
    DayMessage& message = state.messages[order[0]];
    if (!state.pool.done) pool_sixes(state, order, stop, reporter);
    const DayPool& pool = state.pool;
    std::vector<SixesCandidate> candidates = pooled_candidates(state, order[0], state.settings->candidates, reporter);
    if (pool.clear)
        std::erase_if(candidates, [&pool](const SixesCandidate& candidate) {
            return std::memcmp(candidate.sixes, pool.found[0].sixes, SIXES_LETTERS) != 0;
        });
    if (candidates.empty()) return plugboard_alone(state, stop, reporter, MessageKey{});
    KeyScreen screen;
    screen.trigrams = &state.trigrams;
    screen.score_per_group = state.score_per_group;
    screen.workers = Workers{state.settings->dealer, state.settings->threads, &stop};
    std::string names;
    for (std::size_t k = 1; k < order.size() && screen.messages.size() < SCREEN_MESSAGES; ++k) {
        const DayMessage& other = state.messages[order[k]];
        screen.messages.push_back({&other.searched, {}, other.known->cipher_path});
        names += (names.empty() ? "" : " and ") + other.known->cipher_path;
    }
    const int n = static_cast<int>(message.searched.size());
    const int rounds = std::max(1, SCREENED_ROUNDS / static_cast<int>(candidates.size()));
    say(reporter, "\n== plugboard from %s, each key checked on %s ==\n", message.known->cipher_path.c_str(),
        names.c_str());
    say(reporter,
        "%d letters, under %d: chains at every combination, %d round%s for each sixes candidate; the best key of "
        "each sweep is taken once the other messages' best settings under it read %.2f of real text above what "
        "they reach under random twenties orders (a message this short tells its key by its own score late or "
        "not at all)\n",
        n, CHAIN_MESSAGE_LETTERS, rounds, rounds == 1 ? "" : "s", SCREEN_EXCESS);
    auto ciphertext = std::make_unique<Ciphertext>();
    load_ciphertext(message.searched, *ciphertext);
    // Stopped before any search: the first candidate's letters.
    FullKey best = key_from_sixes_letters(candidates[0].sixes, candidates[0].position);
    best.score = score_key(best, *ciphertext, state.trigrams);
    bool taken = false;
    for (const SixesCandidate& candidate : candidates) {
        if (stopped(stop)) break;
        const auto found = std::find_if(pool.found.begin(), pool.found.end(), [&candidate](const PooledSixes& f) {
            return std::memcmp(f.sixes, candidate.sixes, SIXES_LETTERS) == 0;
        });
        for (std::size_t k = 0; k < screen.messages.size(); ++k)
            screen.messages[k].sixes_starts =
                found == pool.found.end() ? std::vector<int>{} : close_starts(pool, *found, order[k + 1]);
        measure_screen_chance(screen, candidate.sixes);
        say(reporter, "\n%.6s at sixes position %d: by chance the other messages read %s\n",
            reinterpret_cast<const char*>(candidate.sixes), candidate.position,
            screen_shares(screen, &ScreenMessage::chance_share).c_str());
        RestartSearch search;
        search.ciphertext = ciphertext.get();
        search.trigrams = &state.trigrams;
        search.candidate = candidate;
        search.switch1_from = state.settings->switch1_from;
        search.threads = state.settings->threads;
        search.dealer = state.settings->dealer;
        search.good_enough = INT32_MAX;
        search.stop = &stop;
        search.progress_seconds = state.settings->progress_seconds;
        fit_restart_search(search, n, true);
        search.rounds = rounds;
        search.screen = [&screen, &taken](const FullKey& key) { return taken = screen_plugboard(screen, key.alphabet); };
        const FullKey key = run_restart_search(search, reporter);
        if (taken || key.score > best.score) best = key;
        if (taken) break;
    }
    std::memcpy(state.plugboard, best.alphabet, ALPHABET_LETTERS);
    message.settings = best.settings;
    message.has_settings = true;
    if (taken) {
        say(reporter, "%s: %s (score %ld): the other messages read %s\n", message.known->cipher_path.c_str(),
            key_arguments(best).c_str(), static_cast<long>(best.score),
            screen_shares(screen, &ScreenMessage::share).c_str());
    } else if (!stopped(stop)) {
        say(reporter, "no key made the other messages read; the best-scoring one: %s (score %ld)\n",
            key_arguments(best).c_str(), static_cast<long>(best.score));
    }
    return true;
}

// The first plugboard: from the messages whose settings are given, or else from a crib at a
// known place, or else from the longest message solved alone.
bool first_plugboard(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter) {
    PlugboardClimb climb;
    for (const DayMessage& message : state.messages)
        if (message.given) climb.pieces.push_back({&message.searched, message.settings});
    for (int k = 0; k < ALPHABET_LETTERS; ++k) state.plugboard[k] = static_cast<std::uint8_t>('A' + k);
    if (!climb.pieces.empty()) {
        say(reporter, "\n== plugboard from the %zu message%s with given settings ==\n", climb.pieces.size(),
            climb.pieces.size() == 1 ? "" : "s");
        climb.trigrams = &state.trigrams;
        climb.dealer = state.settings->dealer;
        climb.restarts = PLUGBOARD_RESTARTS;
        climb.good_enough = search_goal(state.score_per_group, std::min(letters_of(climb), MAX_STEP_TABLE_LETTERS), 0);
        climb.threads = state.settings->threads;
        climb.stop = &stop;
        climb.reporter = &reporter;
        climb.progress_seconds = state.settings->progress_seconds;
        const std::int32_t score = climb_plugboard(climb, state.plugboard);
        say(reporter, "plugboard: %.26s (score %ld)\n", reinterpret_cast<const char*>(state.plugboard),
            static_cast<long>(score));
        return true;
    }
    MessageKey from_crib;
    if (plugboard_from_crib(state, stop, reporter, from_crib)) return true;
    state.alone = true;
    if (!from_crib.message && screened_day(state)) return plugboard_screened(state, stop, reporter);
    return plugboard_alone(state, stop, reporter, from_crib);
}

// The sixes start positions (0-based) a settings search of message `index` tries: while the
// plugboard's sixes letters are the pooled letters and those are clear, the message's
// positions in doubt under them; else none (all 25 are tried).
std::vector<int> pooled_sixes_starts(const DayState& state, std::size_t index) {
    const DayPool& pool = state.pool;
    if (!pool.clear || std::memcmp(pool.found[0].sixes, state.plugboard, SIXES_LETTERS) != 0) return {};
    return close_starts(pool, pool.found[0], index);
}

std::string settings_text(const MachineSettings& settings) {
    return "positions " + positions_text(settings) + " motion " + motion_digits(settings.motion);
}

// Settings of every message not given, under the current plugboard.
void search_all_settings(DayState& state, int round, int first, const std::atomic<bool>& stop,
                         const Reporter& reporter) {
    for (std::size_t k = static_cast<std::size_t>(first); k < state.messages.size(); ++k) {
        DayMessage& message = state.messages[k];
        if (message.given || stopped(stop)) continue;
        SettingsSearch search;
        search.cipher = &message.searched;
        search.alphabet = state.plugboard;
        search.known = message.known;
        const std::vector<int> sixes_starts = pooled_sixes_starts(state, k);
        search.sixes_starts = &sixes_starts;
        search.trigrams = &state.trigrams;
        search.workers = Workers{state.settings->dealer, state.settings->threads, &stop};
        search.reporter = &reporter;
        search.label = message.known->cipher_path.c_str();
        search.progress_seconds = state.settings->progress_seconds;
        const SettingsFound found = search_settings(search);
        if (stopped(stop)) return;
        if (!found.found) {
            say(reporter, "%s: no settings agree with its cribs under this plugboard\n",
                message.known->cipher_path.c_str());
            continue;
        }
        message.settings = found.settings;
        message.has_settings = true;
        say(reporter, "%s: %s (score %ld)\n", message.known->cipher_path.c_str(), settings_text(found.settings).c_str(),
            static_cast<long>(found.score));
        save_day(state, round, static_cast<int>(k) + 1);
    }
}

// The plugboard climbed over every message that has settings, from the current one.
bool climb_day_plugboard(DayState& state, int round, const std::atomic<bool>& stop, const Reporter& reporter) {
    PlugboardClimb climb;
    for (const DayMessage& message : state.messages)
        if (message.has_settings) climb.pieces.push_back({&message.searched, message.settings});
    if (climb.pieces.empty()) return false;
    climb.trigrams = &state.trigrams;
    climb.dealer = state.settings->dealer;
    climb.restarts = PLUGBOARD_LATER_RESTARTS;
    climb.good_enough = search_goal(state.score_per_group, std::min(letters_of(climb), MAX_STEP_TABLE_LETTERS), 0);
    climb.seed = static_cast<std::uint64_t>(round) + 1;
    climb.threads = state.settings->threads;
    climb.stop = &stop;
    climb.reporter = &reporter;
    climb.progress_seconds = state.settings->progress_seconds;
    std::uint8_t before[ALPHABET_LETTERS];
    std::memcpy(before, state.plugboard, ALPHABET_LETTERS);
    const std::int32_t score = climb_plugboard(climb, state.plugboard);
    say(reporter, "plugboard: %.26s (score %ld over %zu message%s)\n", reinterpret_cast<const char*>(state.plugboard),
        static_cast<long>(score), climb.pieces.size(), climb.pieces.size() == 1 ? "" : "s");
    return std::memcmp(before, state.plugboard, ALPHABET_LETTERS) != 0;
}

// Alternates settings given the plugboard and the plugboard given the settings, from the
// checkpoint's step when the day goes on from one.
void solve_rounds(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter) {
    int first_round = 1, first_message = 0;
    if (state.resume) first_round = state.resume->round, first_message = state.resume->next_message;
    for (int round = first_round; round <= TRAFFIC_ROUNDS && !stopped(stop); ++round, first_message = 0) {
        say(reporter, "\n== round %d: each message's settings, then the plugboard ==\n", round);
        search_all_settings(state, round, first_message, stop, reporter);
        if (stopped(stop)) break;
        // The settings depend on the plugboard alone.
        const bool changed = climb_day_plugboard(state, round, stop, reporter);
        if (stopped(stop)) break;
        // An unchanged plugboard ends the rounds: recorded as past the last one.
        save_day(state, changed ? round + 1 : TRAFFIC_ROUNDS + 1, 0);
        if (!changed) break;
    }
}

// A day's score under `plugboard` and `settings`: every message's with settings, summed, as a
// share of what real text of all the day's letters scores.
struct DayScore {
    double share = 0;
    int letters = 0;
    double sixes_share = 0;  // of the day's letters that are the plugboard's sixes letters
};

DayScore day_score(const DayState& state, const std::uint8_t plugboard[ALPHABET_LETTERS],
                   const std::vector<DayMessageState>& settings) {
    double score = 0, expected = 0, sixes_letters = 0;
    DayScore day;
    for (std::size_t k = 0; k < state.messages.size(); ++k) {
        const DayMessage& message = state.messages[k];
        const int n = static_cast<int>(message.searched.size());
        if (settings[k].has_settings) score += score_under(state, message, key_under(plugboard, settings[k].settings));
        expected += expected_text_score(state.score_per_group, n);
        sixes_letters += n * sixes_letter_share(plugboard, message.searched.data(), n);
        day.letters += n;
    }
    day.share = score / std::max(1.0, expected);
    day.sixes_share = sixes_letters / std::max(1, day.letters);
    return day;
}

// The day reads once its letters together clear the bar a single message of as many letters
// must clear.
bool day_reads(const DayScore& day) {
    return verdict_possible(day.letters, day.sixes_share) && day.share >= required_share(day.letters, day.sixes_share);
}

// Keeps the day as it stands when it scores above the best attempt so far, else takes that
// one back. Returns the score of the day as it stood.
DayScore settle_best(DayState& state) {
    const std::vector<DayMessageState> now = settings_of(state);
    const DayScore day = day_score(state, state.plugboard, now);
    DayBest& best = state.best;
    if (!best.kept || day.share > day_score(state, best.plugboard, best.messages).share) {
        best.kept = true;
        std::memcpy(best.plugboard, state.plugboard, ALPHABET_LETTERS);
        best.messages = now;
    } else {
        take_day(state, best.plugboard, best.messages);
    }
    return day;
}

// After an attempt's rounds: true when another message is to be solved alone (the day does not
// read and a message is left), with the best day so far kept and the next attempt's start
// saved; else false, with the best day of the attempts taken.
bool next_attempt(DayState& state, const Reporter& reporter) {
    const DayScore day = settle_best(state);
    // A message too short for a verdict of its own makes no attempt: its twenties stage's best
    // combination is chance's, not the key's.
    const std::vector<std::size_t> order = alone_order(state);
    const std::size_t next = static_cast<std::size_t>(state.attempt) + 1;
    const bool more = state.alone && !day_reads(day) && next < order.size() &&
                      verdict_possible(static_cast<int>(state.messages[order[next]].searched.size()), 0);
    if (!more) return false;
    ++state.attempt;
    say(reporter,
        "\n== the day does not read as text (%.2f of real text over its %d letters, %.2f needed): "
        "attempt %d ==\n",
        day.share, day.letters, required_share(day.letters, day.sixes_share), state.attempt + 1);
    for (int k = 0; k < ALPHABET_LETTERS; ++k) state.plugboard[k] = static_cast<std::uint8_t>('A' + k);
    for (DayMessage& message : state.messages)
        if (!message.given) message.has_settings = false;
    save_day(state, 1, 0, false);
    return true;
}

Solution solution_of(const DayState& state, const DayMessage& message) {
    Solution solution;
    solution.cipher_path = message.known->cipher_path;
    solution.source_path = state.settings->source_path;
    solution.key = key_of(state, message);
    solution.key.score = message.has_settings ? score_of(state, message) : 0;
    const int n = static_cast<int>(message.searched.size());
    solution.expected_score = expected_text_score(state.score_per_group, n);
    solution.plaintext = decipher_letters(solution.key, message.letters);
    // A key whose plaintext contradicts a crib is not the key, whatever it scores.
    const bool cribs_hold = holds_cribs(message.known->cribs, reinterpret_cast<const std::uint8_t*>(solution.plaintext.data()),
                                        static_cast<int>(solution.plaintext.size()));
    const double sixes_share = sixes_letter_share(solution.key.alphabet, message.searched.data(), n);
    solution.min_verdict_letters = min_verdict_letters(sixes_share);
    const SolveStatus verdict = !message.has_settings || !cribs_hold
                                    ? SolveStatus::not_solved
                                    : judge_score(solution.key.score, n, state.score_per_group, sixes_share);
    solution.status = ending_status(*state.halt, verdict);
    solution.searched_letters = n;
    return solution;
}

// The verdict on the day's letters together, for a day of several messages: where each message
// is too short for a verdict of its own, the plugboard that makes them all read is the
// evidence. Empty for a day of one message.
std::string day_verdict(const DayState& state) {
    if (state.messages.size() < 2) return "";
    const DayScore day = day_score(state, state.plugboard, settings_of(state));
    const std::string letters = "its " + std::to_string(day.letters) + " letters together ";
    if (!verdict_possible(day.letters, day.sixes_share)) return letters + "are too short to tell a key from chance";
    return letters + (day_reads(day) ? "read" : "do not read") + " as text (" + share_text(day.share) +
           " of real text, " + share_text(required_share(day.letters, day.sixes_share)) + " needed)";
}

// Every message's solution file and traffic_solution.txt. False when one cannot be written.
bool write_day(const DayState& state, const Reporter& reporter) {
    const fs::path folder(state.folder);
    std::string summary = "traffic file: " + state.settings->traffic_path + "\nstats. file: " +
                          state.settings->source_path + "\n\n";
    summary += "plugboard: --sixes " + std::string(reinterpret_cast<const char*>(state.plugboard), SIXES_LETTERS) +
               " --twenties " + std::string(reinterpret_cast<const char*>(state.plugboard) + SIXES_LETTERS, TWENTIES_LETTERS) +
               "\n";
    int solved = 0;
    say(reporter, "\n");
    for (const DayMessage& message : state.messages) {
        const Solution solution = solution_of(state, message);
        solved += solution.status == SolveStatus::solved;
        const std::string path = (folder / (message.name + "_solution.txt")).string();
        const std::string json_path = (folder / (message.name + "_solution.json")).string();
        if (!write_solution(path, solution) || (state.settings->json && !write_solution_json(json_path, solution))) {
            say(reporter, "Cannot write solution file %s\n", path.c_str());
            return false;
        }
        const std::string first_line = solution.plaintext.substr(0, 50);
        summary += "\nmessage: " + message.known->cipher_path + "\n";
        summary += "key: " + key_arguments(solution.key) + (message.given ? " (settings given)" : "") + "\n";
        summary += "score: " + std::to_string(solution.key.score) + " (real text of this length: about " +
                   std::to_string(solution.expected_score) + ")\n";
        summary += "status: " + status_text(solution.status, solution.min_verdict_letters) + "\n";
        summary += "plaintext: " + first_line + "\n";
        say(reporter, "%s: %s\n  %s\n  %s\n", message.known->cipher_path.c_str(), key_arguments(solution.key).c_str(),
            status_text(solution.status, solution.min_verdict_letters).c_str(), first_line.c_str());
    }
    const std::string verdict = day_verdict(state);
    summary = summary.insert(summary.find("\n\nmessage: "), "\nmessages: " + std::to_string(state.messages.size()) +
                                                                 ", reading as text: " + std::to_string(solved) +
                                                                 (verdict.empty() ? "" : "\nday: " + verdict));
    if (!verdict.empty()) say(reporter, "day: %s\n", verdict.c_str());
    const std::string path = (folder / "traffic_solution.txt").string();
    if (!write_text_file(path, summary)) {
        say(reporter, "Cannot write solution file %s\n", path.c_str());
        return false;
    }
    if (state.halt->out_of_time.load()) say(reporter, "The time limit ran out: the best keys so far are judged as they stand.\n");
    say(reporter, "%s: %s\n", interrupted(*state.halt) ? "stopped; best so far in" : "solutions in", path.c_str());
    return true;
}

// True when a file the day writes is one of its inputs (compared as files, not as names).
bool overwrites_input(const DayState& state, const Reporter& reporter) {
    std::vector<std::string> inputs = {state.settings->source_path, state.settings->traffic_path};
    for (const DayMessage& message : state.messages) inputs.push_back(message.known->file_path);
    const fs::path folder(state.folder);
    std::vector<std::string> outputs = {(folder / "traffic_solution.txt").string(),
                                        (folder / statistics_file_name(NgramForm::trigram)).string()};
    for (const DayMessage& message : state.messages) {
        outputs.push_back((folder / (message.name + "_solution.txt")).string());
        outputs.push_back((folder / (message.name + "_solution.json")).string());
    }
    for (const std::string& output : outputs) {
        for (const std::string& input : inputs) {
            std::error_code error;
            if (!input.empty() && fs::equivalent(output, input, error)) {
                say(reporter, "Output file %s would overwrite input file %s\n", output.c_str(), input.c_str());
                return true;
            }
        }
    }
    return false;
}

// The output folder, the sample and its trigram statistics.
bool prepare_day(DayState& state, const Reporter& reporter) {
    if (overwrites_input(state, reporter) || !make_output_folder(state.folder, reporter)) return false;
    const char* source_path = state.settings->source_path.c_str();
    if (!read_attack_source(source_path, state.source, reporter) ||
        !source_fit_for_solving(source_path, state.source, reporter))
        return false;
    read_model_source(source_path, state.source, state.model_source);
    const std::string statistics = (fs::path(state.folder) / statistics_file_name(NgramForm::trigram)).string();
    if (!build_statistics(state.source, NgramForm::trigram, statistics.c_str(), state.trigrams, reporter)) return false;
    state.score_per_group = text_score_per_group(state.source, state.trigrams);
    return true;
}

}  // namespace

int run_traffic_solve(const SolveSettings& settings, const TrafficDay& day, const std::string& traffic_name,
                      const SolveStop& halt, const Reporter& reporter, const DayCheckpoint* resume) {
    const std::atomic<bool>& stop = halt.stop;
    auto state = std::make_unique<DayState>();
    state->settings = &settings;
    state->halt = &halt;
    state->traffic_name = traffic_name;
    state->folder = settings.output_folder;
    say(reporter, "purple-solve: %zu message%s, stats. file %s, output folder %s\n", day.messages.size(),
        day.messages.size() == 1 ? "" : "s", settings.source_path.c_str(), state->folder.empty() ? "." : state->folder.c_str());
    if (!read_messages(*state, day, reporter) || !prepare_day(*state, reporter)) return 1;
    start_day_checkpoint(*state, day, resume);
    if (state->resume) {
        const DayCheckpoint& from = *state->resume;
        state->alone = from.alone;
        state->attempt = from.attempt;
        state->best = from.best;
        const std::string attempt = from.attempt > 0 ? "attempt " + std::to_string(from.attempt + 1) + ", " : "";
        if (from.first_plugboard_done)
            say(reporter, "\nResuming from %s: %sround %d\n",
                checkpoint_path(state->folder, DAY_CHECKPOINT_FILE).c_str(), attempt.c_str(), from.round);
        else if (from.attempt > 0)
            say(reporter, "\nResuming from %s: %sits first plugboard\n",
                checkpoint_path(state->folder, DAY_CHECKPOINT_FILE).c_str(), attempt.c_str());
    }
    do {
        if (state->resume && state->resume->first_plugboard_done) {
            // The rounds' settings searches follow the pooled letters, found again.
            if (state->alone && !state->pool.done) pool_sixes(*state, alone_order(*state), stop, reporter);
            take_day(*state, state->resume->plugboard, state->resume->messages);
        } else {
            if (!(state->attempt == 0 ? first_plugboard(*state, stop, reporter)
                                      : plugboard_alone(*state, stop, reporter, MessageKey{})))
                return 1;
            if (!stopped(stop)) save_day(*state, 1, 0);
            state->resume = nullptr;  // the rounds start afresh
        }
        if (!stopped(stop)) solve_rounds(*state, stop, reporter);
        state->resume = nullptr;
    } while (!stopped(stop) && next_attempt(*state, reporter));
    // Stopped part-way through an attempt: the better of it and the best before.
    if (stopped(stop) && state->best.kept) settle_best(*state);
    if (!write_day(*state, reporter)) return 1;
    // A day that ended by itself has nothing left to resume.
    if (state->checkpoints && !halt.stop.load()) {
        std::error_code error;
        fs::remove(checkpoint_path(state->folder, DAY_CHECKPOINT_FILE), error);
    }
    return interrupted(halt) ? SOLVE_STOPPED_STATUS : 0;
}

}  // namespace purple
