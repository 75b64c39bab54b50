#include "solve/crib/crib_search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>

#include "attacks/intake.h"
#include "engine/incremental_climb.h"
#include "engine/thread_pool.h"
#include "solve/work/unit_bytes.h"
#include "machine/step_table.h"
#include "machine/wiring.h"
#include "solve/crib/crib_menu.h"
#include "solve/key/key_text.h"
#include "solve/key/motions.h"
#include "solve/work/progress.h"
#include "solve/twenties/refine.h"
#include "solve/crib/crib_checks.h"

namespace purple {

namespace {

// Log probability against 1/26 of a letter alone and of a letter after another, from the sample.
struct LetterModel {
    double alone[ALPHABET_LETTERS];
    double after[ALPHABET_LETTERS][ALPHABET_LETTERS];  // [first][second]
};

LetterModel make_letter_model(const SourceText& source) {
    LetterModel model;
    double singles[ALPHABET_LETTERS] = {};
    double pairs[ALPHABET_LETTERS][ALPHABET_LETTERS] = {};
    const std::vector<std::uint8_t>& letters = source.letters;
    for (std::size_t k = 0; k < letters.size(); ++k) {
        singles[letters[k] - 'A'] += 1;
        if (k + 1 < letters.size()) pairs[letters[k] - 'A'][letters[k + 1] - 'A'] += 1;
    }
    const double total = static_cast<double>(letters.size()) + 0.5 * ALPHABET_LETTERS;
    const double uniform = std::log(static_cast<double>(ALPHABET_LETTERS));
    for (int x = 0; x < ALPHABET_LETTERS; ++x) {
        model.alone[x] = std::log((singles[x] + 0.5) / total) + uniform;
        double row = 0;
        for (int y = 0; y < ALPHABET_LETTERS; ++y) row += pairs[x][y] + 0.5;
        for (int y = 0; y < ALPHABET_LETTERS; ++y) model.after[x][y] = std::log((pairs[x][y] + 0.5) / row) + uniform;
    }
    return model;
}

struct Entry {
    MachineSettings settings;
    MenuPlacement placement;
    double score = 0;
};

struct Context {
    const CribSearch& search;
    const CribMenu& menu;
    const LetterModel& model;
    int n = 0;             // letters searched
    int window_first = 0;  // letters judged by the placement measure: window_first ..
    int window_end = 0;    // .. window_end - 1, the crib's and its neighbours
    // Runs a batch of units of any stage (their inputs and progress; the kind and context are
    // set here), when they are dealt; else they run on the search's threads.
    std::function<void(UnitBatch& batch, std::vector<std::string>& results)> dealt = nullptr;
};

// The measure's letters: CRIB_WINDOW_LETTERS around the crib, or all when fewer.
void set_window(Context& context) {
    const int crib_end = context.menu.first + static_cast<int>(context.search.crib.text.size());
    const int spare = std::max(0, CRIB_WINDOW_LETTERS - (crib_end - context.menu.first));
    context.window_first = std::max(0, context.menu.first - spare / 2);
    context.window_end = std::min(context.n, std::max(crib_end, context.window_first + CRIB_WINDOW_LETTERS));
    context.window_first = std::max(0, std::min(context.window_first, context.window_end - CRIB_WINDOW_LETTERS));
}

// The twenties switches' permutation of the twenty places for every three positions of
// switches 1, 2 and 3 (312 KB, read by every placement judged).
struct TwentiesPermutations {
    std::uint8_t place[SWITCH_POSITIONS * SWITCH_POSITIONS * SWITCH_POSITIONS][TWENTIES_LETTERS];
    TwentiesPermutations() {
        for (int a = 0; a < SWITCH_POSITIONS; ++a)
            for (int b = 0; b < SWITCH_POSITIONS; ++b)
                for (int c = 0; c < SWITCH_POSITIONS; ++c)
                    for (int k = 0; k < TWENTIES_LETTERS; ++k) {
                        const int c3 = twenties_output_contact(2, c, k + 1);
                        const int c2 = twenties_output_contact(1, b, c3);
                        place[(a * SWITCH_POSITIONS + b) * SWITCH_POSITIONS + c][k] =
                            static_cast<std::uint8_t>(twenties_output_contact(0, a, c2) - 1);
                    }
    }
};

const TwentiesPermutations& twenties_permutations() {
    static const TwentiesPermutations permutations;
    return permutations;
}

// The switch positions at every letter of the window: the sixes position and the three
// twenties positions as one index into TwentiesPermutations.
struct WindowSteps {
    std::uint8_t sixes[MAX_STEP_TABLE_LETTERS];
    std::uint16_t twenties[MAX_STEP_TABLE_LETTERS];
};

void compute_window_steps(const Context& context, const MachineSettings& settings, WindowSteps& steps) {
    MachineState state = load_machine_state(settings);
    for (int t = 0; t < context.window_first; ++t) step_switches(state);
    for (int t = 0; t < context.window_end - context.window_first; ++t) {
        steps.sixes[t] = static_cast<std::uint8_t>(state.sixes_position);
        steps.twenties[t] = static_cast<std::uint16_t>(
            (state.twenties_position[0] * SWITCH_POSITIONS + state.twenties_position[1]) * SWITCH_POSITIONS +
            state.twenties_position[2]);
        step_switches(state);
    }
}

bool stopped(const CribSearch& search) {
    return search.stop && search.stop->load();
}

// The measure of stage 1 and 2: letters the placement deciphers outside the crib.
double placement_score(const Context& context, const WindowSteps& steps, const MenuPlacement& placement) {
    const TwentiesPermutations& twenties = twenties_permutations();
    int letter_at[ALPHABET_LETTERS];
    std::fill(std::begin(letter_at), std::end(letter_at), -1);
    for (int x = 0; x < ALPHABET_LETTERS; ++x)
        if (placement.place[x] >= 0) letter_at[placement.place[x]] = x;
    const std::vector<std::uint8_t>& cipher = *context.search.cipher;
    const int crib_first = context.menu.first;
    const int crib_end = crib_first + static_cast<int>(context.search.crib.text.size());
    double score = 0;
    int previous = -1;
    for (int t = context.window_first; t < context.window_end; ++t) {
        const int from = placement.place[cipher[static_cast<std::size_t>(t)] - 'A'];
        const int w = t - context.window_first;
        const int to = from < 0               ? -1
                       : from < SIXES_LETTERS ? SIXES_WIRING[steps.sixes[w]][from] - 1
                                              : SIXES_LETTERS + twenties.place[steps.twenties[w]][from - SIXES_LETTERS];
        const int letter = to < 0 ? -1 : letter_at[to];
        if (letter >= 0 && (t < crib_first || t >= crib_end))
            score += previous >= 0 ? context.model.after[previous][letter] : context.model.alone[letter];
        previous = letter;
    }
    return score;
}

// The best `count` of `entries` by score, equal scores in their order; best first, or in their
// order when `in_order`. The same on any threads, and any run of them keeps what the whole
// would: entries the whole keeps are among the best `count` of their run.
template <typename Scored>
void keep_best(std::vector<Scored>& entries, std::size_t count, bool in_order = false) {
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
    const auto better = [&](std::uint32_t a, std::uint32_t b) {
        return entries[a].score > entries[b].score || (entries[a].score == entries[b].score && a < b);
    };
    if (order.size() > count) {
        std::nth_element(order.begin(), order.begin() + static_cast<long>(count), order.end(), better);
        order.resize(count);
    } else if (in_order) {
        return;
    }
    if (in_order)
        std::sort(order.begin(), order.end());
    else
        std::sort(order.begin(), order.end(), better);
    std::vector<Scored> kept;
    kept.reserve(order.size());
    for (const std::uint32_t k : order) kept.push_back(entries[k]);
    entries.swap(kept);
}

// Placements the menu keeps: enough for the wider second pass.
std::size_t menu_kept(const CribSearch& search) {
    return static_cast<std::size_t>(std::max(search.beam, search.wide_beam));
}

struct PositionRange {
    int first = 0;
    int last = SWITCH_POSITIONS - 1;
};

// Stage 1 for one motion and sixes start: every twenties start the known parts leave open.
std::vector<Entry> menu_unit(const Context& context, const Motion& motion, int sixes_start,
                             const PositionRange ranges[TWENTIES_SWITCHES], WindowSteps& steps, long& left,
                             long& placements) {
    std::vector<Entry> kept;
    MenuRows rows;
    std::vector<MenuPlacement> found;
    Entry entry;
    entry.settings.motion = motion;
    entry.settings.sixes_start = sixes_start;
    for (int a = ranges[0].first; a <= ranges[0].last; ++a) {
        if (stopped(context.search)) break;
        for (int b = ranges[1].first; b <= ranges[1].last; ++b) {
            for (int c = ranges[2].first; c <= ranges[2].last; ++c) {
                entry.settings.twenties_start[0] = a;
                entry.settings.twenties_start[1] = b;
                entry.settings.twenties_start[2] = c;
                compute_menu_rows(context.menu, entry.settings, rows);
                found.clear();
                menu_placements(context.menu, rows, found, CRIB_MENU_LIMIT);
                if (found.empty()) continue;
                ++left;
                placements += static_cast<long>(found.size());
                compute_window_steps(context, entry.settings, steps);
                for (const MenuPlacement& placement : found) {
                    entry.placement = placement;
                    entry.score = placement_score(context, steps, placement);
                    kept.push_back(entry);
                }
                if (kept.size() >= 2 * menu_kept(context.search)) keep_best(kept, menu_kept(context.search));
            }
        }
    }
    keep_best(kept, menu_kept(context.search));
    return kept;
}

std::vector<std::unique_ptr<WindowSteps>> step_tables(int threads) {
    std::vector<std::unique_ptr<WindowSteps>> tables;
    for (int k = 0; k < threads; ++k) tables.push_back(std::make_unique<WindowSteps>());
    return tables;
}

// A placement of stage 2 grown from the beam's entry `parent` by one place, and its score.
struct Child {
    double score = 0;
    std::uint32_t parent = 0;
    MenuPlacement placement;
};

constexpr int EXTEND_CHUNK = 1024;  // beam entries grown by one unit of stage 2

// Units as bytes. An input is 'm' and the unit's number (stage 1); 'x', the step (group,
// letter, width), the first entry's place in the beam and the entries (stage 2); or 'c' and a
// key as text (stage 3). A result is what the unit found: stage 1's placements, stage 2's
// grown placements, stage 3's key.
constexpr char MENU_UNIT = 'm';
constexpr char EXTEND_UNIT = 'x';
constexpr char CLIMB_UNIT = 'c';

// Places -1 (not placed) or 0-25, none twice.
bool sound_placement(const MenuPlacement& placement) {
    std::uint32_t taken = 0;
    for (const std::int8_t place : placement.place) {
        if (place < -1 || place >= ALPHABET_LETTERS || (place >= 0 && (taken >> place & 1u))) return false;
        if (place >= 0) taken |= 1u << place;
    }
    return true;
}

// Settings in range with one of the six motions, and a placement of distinct places.
bool sound_entry(const Entry& entry) {
    const MachineSettings& settings = entry.settings;
    bool sound = settings.sixes_start >= 0 && settings.sixes_start < SWITCH_POSITIONS;
    for (const int start : settings.twenties_start) sound = sound && start >= 0 && start < SWITCH_POSITIONS;
    bool motion = false;
    for (int m = 0; m < MOTION_COUNT; ++m) {
        const Motion stage = stage_motion(m);
        motion = motion || (stage.fast == settings.motion.fast && stage.medium == settings.motion.medium &&
                            stage.slow == settings.motion.slow);
    }
    return sound && motion && sound_placement(entry.placement);
}

std::string menu_unit_input(int unit) {
    std::string bytes(1, MENU_UNIT);
    put_bytes(bytes, unit);
    return bytes;
}

std::string menu_result(long left, long placements, const std::vector<Entry>& kept) {
    std::string bytes;
    put_bytes(bytes, left);
    put_bytes(bytes, placements);
    put_array<Entry>(bytes, kept);
    return bytes;
}

void read_menu_result(const std::string& bytes, long& left, long& placements, std::vector<Entry>& kept) {
    std::size_t at = 0;
    if (!take_bytes(bytes, at, left) || !take_bytes(bytes, at, placements) ||
        !take_array<Entry>(bytes, at, kept, bytes.size()))
        return kept.clear();
    for (const Entry& entry : kept)
        if (!sound_entry(entry)) return kept.clear();
}

std::string extend_unit_input(const std::vector<Entry>& beam, int first, int count, int g, int letter, int width) {
    std::string bytes(1, EXTEND_UNIT);
    for (const int value : {g, letter, width, first}) put_bytes(bytes, value);
    put_array<Entry>(bytes, std::vector<Entry>(beam.begin() + first, beam.begin() + first + count));
    return bytes;
}

// A child that places one letter, as a unit's result carries it: its parent's placement with
// the letter on `place`.
struct LetterChild {
    double score = 0;
    std::uint32_t parent = 0;
    std::int32_t place = 0;
};

// A unit's children of step (g, letter): whole placements when a group was placed, else each
// as parent and place (a sixth of the bytes).
std::string extend_result(const std::vector<Child>& children, int g, int letter) {
    std::string bytes;
    if (g >= 0) {
        put_array<Child>(bytes, children);
        return bytes;
    }
    std::vector<LetterChild> compact;
    compact.reserve(children.size());
    for (const Child& child : children) compact.push_back({child.score, child.parent, child.placement.place[letter]});
    put_array<LetterChild>(bytes, compact);
    return bytes;
}

bool sound_child(const Child& child) {
    return sound_placement(child.placement);
}

bool sound_child(const LetterChild& child) {
    return child.place >= 0 && child.place < ALPHABET_LETTERS;
}

// Reads a unit's children (Child or LetterChild) of the beam's entries; none when they do not
// read, name no entry of the beam or place a letter nowhere.
template <typename Grown>
void read_extend_result(const std::string& bytes, const std::vector<Entry>& beam, std::vector<Grown>& children) {
    std::size_t at = 0;
    if (!take_array<Grown>(bytes, at, children, bytes.size())) return children.clear();
    for (const Grown& child : children)
        if (child.parent >= beam.size() || !sound_child(child)) return children.clear();
}

// The settings stage 1 goes through: the motions (stage_motion's indices), sixes starts and
// twenties starts the known parts leave open. A unit of stage 1 is one motion and sixes start.
struct MenuPlan {
    std::vector<int> motions;
    PositionRange sixes;
    PositionRange ranges[TWENTIES_SWITCHES];
    int starts() const { return sixes.last - sixes.first + 1; }
    int units() const { return static_cast<int>(motions.size()) * starts(); }
};

MenuPlan menu_plan(const CribSearch& search) {
    MenuPlan plan;
    const bool motion_known = search.known && search.known->motion_known;
    const bool positions_known = search.known && search.known->positions_known;
    for (int m = 0; m < MOTION_COUNT; ++m) {
        const Motion motion = stage_motion(m);
        const Motion& given = search.known ? search.known->settings.motion : motion;
        if (!motion_known || (motion.fast == given.fast && motion.medium == given.medium && motion.slow == given.slow))
            plan.motions.push_back(m);
    }
    if (positions_known) {
        const MachineSettings& given = search.known->settings;
        plan.sixes = {given.sixes_start, given.sixes_start};
        for (int s = 0; s < TWENTIES_SWITCHES; ++s) plan.ranges[s] = {given.twenties_start[s], given.twenties_start[s]};
    } else {
        plan.ranges[0].first = std::clamp(search.switch1_from, 0, SWITCH_POSITIONS - 1);
    }
    return plan;
}

std::vector<Entry> menu_unit_of(const Context& context, const MenuPlan& plan, int unit, WindowSteps& steps, long& left,
                                long& placements) {
    return menu_unit(context, stage_motion(plan.motions[static_cast<std::size_t>(unit / plan.starts())]),
                     plan.sixes.first + unit % plan.starts(), plan.ranges, steps, left, placements);
}

std::vector<Entry> run_menu(const Context& context, const MenuPlan& plan, CribOutcome& outcome) {
    const CribSearch& search = context.search;
    const int units = plan.units();
    std::vector<std::vector<Entry>> found(static_cast<std::size_t>(units));
    std::vector<long> left(static_cast<std::size_t>(units)), placements(static_cast<std::size_t>(units));
    std::atomic<int> done{0};
    InOrder in_order = units_progress(search.reporter, "[crib] menu", done, units, search.progress_seconds);
    // Each unit's placements join the best so far as soon as it and every earlier unit are
    // done (so that at most a few units' lists are held at once), in unit order.
    std::vector<Entry> beam;
    in_order.deliver = [&](int unit) {
        const auto u = static_cast<std::size_t>(unit);
        outcome.settings_left += left[u];
        outcome.placements += placements[u];
        beam.insert(beam.end(), found[u].begin(), found[u].end());
        std::vector<Entry>().swap(found[u]);
        if (beam.size() >= 2 * menu_kept(search)) keep_best(beam, menu_kept(search));
    };
    if (context.dealt) {
        UnitBatch batch;
        for (int unit = 0; unit < units; ++unit) batch.inputs.push_back(menu_unit_input(unit));
        take_progress(batch, in_order, done);
        std::vector<std::string> results;
        context.dealt(batch, results);
        for (int unit = 0; unit < units; ++unit) {
            const auto u = static_cast<std::size_t>(unit);
            read_menu_result(results[u], left[u], placements[u], found[u]);
            in_order.deliver(unit);
        }
    } else {
        const int threads = std::min(thread_count(search.threads), units);
        std::vector<std::unique_ptr<WindowSteps>> tables = step_tables(threads);
        parallel_for_in_order(
            units, threads,
            [&](int unit, int worker) {
                const auto u = static_cast<std::size_t>(unit);
                found[u] = menu_unit_of(context, plan, unit, *tables[static_cast<std::size_t>(worker)], left[u],
                                        placements[u]);
                ++done;
            },
            in_order);
    }
    long per_unit = 1;
    for (const PositionRange& range : plan.ranges) per_unit *= range.last - range.first + 1;
    outcome.settings = per_unit * units;
    keep_best(beam, menu_kept(search));
    return beam;
}

// One step of stage 2 for the beam's entries first .. first + count - 1: group g of the menu
// (g >= 0), or else the single letter `letter`, on every place the crib and the placement
// allow. Of the placements grown, the best `width`, in the order they were grown.
std::vector<Child> extend_chunk(const Context& context, const Entry* parents, std::uint32_t first, int count, int g,
                                int letter, int width, WindowSteps& steps) {
    std::vector<Child> grown;
    for (int k = 0; k < count && !stopped(context.search); ++k) {
        const Entry& entry = parents[k];
        compute_window_steps(context, entry.settings, steps);
        MenuRows rows;
        if (g >= 0) compute_menu_rows(context.menu, entry.settings, rows);
        std::uint32_t taken = 0;
        for (int x = 0; x < ALPHABET_LETTERS; ++x)
            if (entry.placement.place[x] >= 0) taken |= 1u << entry.placement.place[x];
        for (int place = 0; place < ALPHABET_LETTERS; ++place) {
            MenuPlacement next = entry.placement;
            if (g >= 0) {
                if (!place_menu_group(context.menu, rows, g, place, next)) continue;
            } else {
                if (taken >> place & 1u) continue;
                next.place[letter] = static_cast<std::int8_t>(place);
            }
            grown.push_back({placement_score(context, steps, next), first + static_cast<std::uint32_t>(k), next});
        }
    }
    keep_best(grown, static_cast<std::size_t>(width), true);
    return grown;
}

// One step of stage 2 over the whole beam, in chunks of EXTEND_CHUNK entries; the best `width`.
std::vector<Entry> extend(const Context& context, const std::vector<Entry>& beam, int g, int letter, int width) {
    const int count = static_cast<int>(beam.size());
    const int chunks = (count + EXTEND_CHUNK - 1) / EXTEND_CHUNK;
    std::vector<std::vector<Child>> grown(static_cast<std::size_t>(chunks));
    if (context.dealt) {
        UnitBatch batch;
        std::vector<std::string> results;
        for (int c = 0; c < chunks; ++c)
            batch.inputs.push_back(extend_unit_input(beam, c * EXTEND_CHUNK,
                                                     std::min(EXTEND_CHUNK, count - c * EXTEND_CHUNK), g, letter, width));
        context.dealt(batch, results);
        if (g < 0) {
            // One letter placed: the best chosen as parent and place, then made whole.
            std::vector<LetterChild> all, some;
            for (const std::string& result : results) {
                read_extend_result(result, beam, some);
                all.insert(all.end(), some.begin(), some.end());
            }
            keep_best(all, static_cast<std::size_t>(width));
            std::vector<Entry> next;
            next.reserve(all.size());
            for (const LetterChild& child : all) {
                next.push_back(beam[child.parent]);
                next.back().placement.place[letter] = static_cast<std::int8_t>(child.place);
                next.back().score = child.score;
            }
            return next;
        }
        for (int c = 0; c < chunks; ++c)
            read_extend_result(results[static_cast<std::size_t>(c)], beam, grown[static_cast<std::size_t>(c)]);
    } else {
        const int threads = std::max(1, std::min(thread_count(context.search.threads), chunks));
        std::vector<std::unique_ptr<WindowSteps>> tables = step_tables(threads);
        parallel_for(chunks, threads, [&](int c, int worker) {
            const int first = c * EXTEND_CHUNK;
            grown[static_cast<std::size_t>(c)] =
                extend_chunk(context, beam.data() + first, static_cast<std::uint32_t>(first),
                             std::min(EXTEND_CHUNK, count - first), g, letter, width,
                             *tables[static_cast<std::size_t>(worker)]);
        });
    }
    std::vector<Child> all;
    for (const std::vector<Child>& children : grown) all.insert(all.end(), children.begin(), children.end());
    keep_best(all, static_cast<std::size_t>(width));
    std::vector<Entry> next;
    next.reserve(all.size());
    for (const Child& child : all) next.push_back({beam[child.parent].settings, child.placement, child.score});
    return next;
}

FullKey key_of(const Entry& entry) {
    FullKey key;
    for (int x = 0; x < ALPHABET_LETTERS; ++x)
        key.alphabet[entry.placement.place[x]] = static_cast<std::uint8_t>('A' + x);
    key.settings = entry.settings;
    return key;
}

bool holds_crib(const Context& context, const FullKey& key) {
    const std::string plain = decipher_letters(key, *context.search.cipher);
    return holds_cribs({context.search.crib}, reinterpret_cast<const std::uint8_t*>(plain.data()),
                       static_cast<int>(plain.size()));
}

std::int32_t trigram_score(const Context& context, const FullKey& key) {
    const std::string plain = decipher_letters(key, *context.search.cipher);
    const std::vector<std::int32_t> codes(plain.begin(), plain.end());
    return score_trigrams(codes.data(), static_cast<std::int32_t>(codes.size()), *context.search.trigrams);
}

// The searched letters as the climbs take them.
std::unique_ptr<Ciphertext> ciphertext_of(const std::vector<std::uint8_t>& cipher) {
    auto ciphertext = std::make_unique<Ciphertext>();
    load_ciphertext(cipher, *ciphertext);
    return ciphertext;
}

// One key of stage 3 climbed over every exchange and sixes order, then refined. A climb that
// leaves the crib behind keeps the key it started from.
FullKey climbed_key(const Context& context, const FullKey& start, const Ciphertext& ciphertext, IncrementalClimb& climb) {
    if (stopped(context.search)) return start;
    FullKey key = start;
    set_incremental_settings(climb, key.settings);
    climb_whole_alphabet(climb, key.alphabet);
    refine_key(key, ciphertext, *context.search.trigrams, context.search.stop);
    return holds_crib(context, key) ? key : start;
}

std::string climb_unit_input(const FullKey& key) {
    std::string bytes(1, CLIMB_UNIT);
    bytes += full_key_text(key);
    return bytes;
}

// Stage 3: the complete placements as keys, the best climbed and refined.
std::vector<FullKey> climb_keys(const Context& context, const std::vector<Entry>& beam) {
    std::vector<FullKey> keys;
    for (const Entry& entry : beam) {
        keys.push_back(key_of(entry));
        keys.back().score = trigram_score(context, keys.back());
    }
    std::stable_sort(keys.begin(), keys.end(), [](const FullKey& a, const FullKey& b) { return a.score > b.score; });
    if (keys.size() > static_cast<std::size_t>(context.search.climbs))
        keys.resize(static_cast<std::size_t>(context.search.climbs));
    const int count = static_cast<int>(keys.size());
    std::vector<FullKey> climbed = keys;
    const int threads = std::max(1, std::min(thread_count(context.search.threads), count));
    std::function<void(int first, int last)> climb_range;
    std::unique_ptr<Ciphertext> ciphertext;
    std::vector<std::unique_ptr<IncrementalClimb>> climbs;
    if (context.dealt) {
        climb_range = [&](int first, int last) {
            UnitBatch batch;
            std::vector<std::string> results;
            for (int k = first; k < last; ++k) batch.inputs.push_back(climb_unit_input(keys[static_cast<std::size_t>(k)]));
            context.dealt(batch, results);
            for (int k = first; k < last; ++k) {
                std::istringstream words(results[static_cast<std::size_t>(k - first)]);
                FullKey key;
                if (read_full_key(words, key)) climbed[static_cast<std::size_t>(k)] = key;
            }
        };
    } else {
        ciphertext = ciphertext_of(*context.search.cipher);
        for (int w = 0; w < threads; ++w) {
            climbs.push_back(std::make_unique<IncrementalClimb>());
            prepare_incremental_climb(*climbs.back(), ciphertext->letters, ciphertext->n, *context.search.trigrams);
        }
        climb_range = [&](int first, int last) {
            parallel_for(last - first, std::min(threads, last - first), [&](int k, int worker) {
                const auto key = static_cast<std::size_t>(first + k);
                climbed[key] = climbed_key(context, keys[key], *ciphertext, *climbs[static_cast<std::size_t>(worker)]);
            });
        };
    }
    // The best key alone first: when it is good enough, the others are not climbed.
    if (count > 0) climb_range(0, 1);
    if (count > 0 && climbed.front().score >= context.search.good_enough) {
        climbed.resize(1);
        return climbed;
    }
    if (count > 1) climb_range(1, count);
    keys = climbed;
    std::stable_sort(keys.begin(), keys.end(), [](const FullKey& a, const FullKey& b) { return a.score > b.score; });
    return keys;
}

// Stages 2 and 3 keeping `width` placements, from the best of the menu's.
std::vector<FullKey> complete_keys(const Context& context, const std::vector<Entry>& menu_best, int width) {
    const CribSearch& search = context.search;
    const CribMenu& menu = context.menu;
    std::vector<Entry> beam(menu_best.begin(),
                            menu_best.begin() + std::min<long>(width, static_cast<long>(menu_best.size())));
    for (int g = menu.enumerated; g < static_cast<int>(menu.groups.size()) && !beam.empty() && !stopped(search); ++g)
        beam = extend(context, beam, g, -1, width);
    // The letters the crib lacks, the most frequent in the ciphertext first.
    bool in_menu[ALPHABET_LETTERS] = {};
    for (int i = 0; i < menu.length; ++i) in_menu[menu.plain[i]] = in_menu[menu.cipher[i]] = true;
    int counts[ALPHABET_LETTERS] = {};
    for (const std::uint8_t c : *search.cipher) ++counts[c - 'A'];
    std::vector<int> rest;
    for (int x = 0; x < ALPHABET_LETTERS; ++x)
        if (!in_menu[x]) rest.push_back(x);
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) { return counts[a] > counts[b]; });
    for (const int letter : rest) {
        if (beam.empty() || stopped(search)) break;
        beam = extend(context, beam, -1, letter, width);
    }
    if (beam.empty() || stopped(search)) return {};
    return climb_keys(context, beam);
}

constexpr const char* CRIB_CONTEXT_HEAD = "crib units 1\n";
constexpr int MOST_BEAM = 1 << 22;

// What every unit of one search needs: the letters, the crib, stage 1's settings, the measure
// and the beams.
std::string crib_context(const CribSearch& search, const MenuPlan& plan, const LetterModel& model) {
    std::string bytes = CRIB_CONTEXT_HEAD;
    put_array<std::uint8_t>(bytes, *search.cipher);
    put_bytes(bytes, search.crib.position);
    put_array<char>(bytes, search.crib.text);
    put_array<int>(bytes, plan.motions);
    put_bytes(bytes, plan.sixes);
    put_bytes(bytes, plan.ranges);
    put_bytes(bytes, model);
    put_bytes(bytes, search.beam);
    put_bytes(bytes, search.wide_beam);
    put_table(bytes, *search.trigrams);
    return bytes;
}

// A search's context read back (held in one place: `search` points into it).
struct CribUnits {
    std::vector<std::uint8_t> cipher;
    CribSearch search;
    MenuPlan plan;
    LetterModel model;
    CribMenu menu;
    NgramTable trigrams;
    std::unique_ptr<Ciphertext> ciphertext;
};

bool sound_range(const PositionRange& range) {
    return range.first >= 0 && range.first <= range.last && range.last < SWITCH_POSITIONS;
}

bool read_crib_context(const std::string& context, CribUnits& units) {
    const std::size_t head = std::strlen(CRIB_CONTEXT_HEAD);
    if (context.compare(0, head, CRIB_CONTEXT_HEAD) != 0) return false;
    std::size_t at = head;
    CribSearch& search = units.search;
    if (!take_letters(context, at, units.cipher, MAX_CIPHER_LETTERS) || !take_bytes(context, at, search.crib.position) ||
        !take_letters(context, at, search.crib.text, MAX_CIPHER_LETTERS) ||
        !crib_search_applies(search.crib, static_cast<int>(units.cipher.size())) ||
        !take_array<int>(context, at, units.plan.motions, MOTION_COUNT) || !take_bytes(context, at, units.plan.sixes) ||
        !take_bytes(context, at, units.plan.ranges) || !take_bytes(context, at, units.model) ||
        !take_bytes(context, at, search.beam) || !take_bytes(context, at, search.wide_beam) ||
        !take_table(context, at, units.trigrams) || units.trigrams.form != NgramForm::trigram || at != context.size())
        return false;
    for (const int motion : units.plan.motions)
        if (motion < 0 || motion >= MOTION_COUNT) return false;
    if (!sound_range(units.plan.sixes)) return false;
    for (const PositionRange& range : units.plan.ranges)
        if (!sound_range(range)) return false;
    if (search.beam < 1 || search.beam > MOST_BEAM || search.wide_beam < 1 || search.wide_beam > MOST_BEAM) return false;
    search.cipher = &units.cipher;
    search.trigrams = &units.trigrams;
    units.ciphertext = ciphertext_of(units.cipher);
    units.menu = make_crib_menu(units.cipher, search.crib.text, search.crib.position - 1);
    return true;
}

std::string run_crib_unit(const CribUnits& units, const std::string& input, const std::atomic<bool>* stop) {
    CribSearch search = units.search;
    search.stop = stop;
    Context context{search, units.menu, units.model, static_cast<int>(units.cipher.size())};
    set_window(context);
    auto steps = std::make_unique<WindowSteps>();
    std::size_t at = 1;
    if (!input.empty() && input[0] == MENU_UNIT) {
        int unit = -1;
        if (!take_bytes(input, at, unit) || unit < 0 || unit >= units.plan.units() || at != input.size()) return "";
        long left = 0, placements = 0;
        const std::vector<Entry> kept = menu_unit_of(context, units.plan, unit, *steps, left, placements);
        return menu_result(left, placements, kept);
    }
    if (!input.empty() && input[0] == CLIMB_UNIT) {
        std::istringstream words(input.substr(1));
        FullKey key;
        if (!read_full_key(words, key)) return "";
        auto climb = std::make_unique<IncrementalClimb>();
        prepare_incremental_climb(*climb, units.ciphertext->letters, units.ciphertext->n, units.trigrams);
        return full_key_text(climbed_key(context, key, *units.ciphertext, *climb));
    }
    int g = 0, letter = 0, width = 0, first = 0;
    std::vector<Entry> parents;
    if (input.empty() || input[0] != EXTEND_UNIT || !take_bytes(input, at, g) || !take_bytes(input, at, letter) ||
        !take_bytes(input, at, width) || !take_bytes(input, at, first) ||
        !take_array<Entry>(input, at, parents, EXTEND_CHUNK) || at != input.size())
        return "";
    if (g < -1 || g >= static_cast<int>(units.menu.groups.size()) || (g < 0 && (letter < 0 || letter >= ALPHABET_LETTERS)) ||
        width < 1 || width > MOST_BEAM || first < 0)
        return "";
    for (const Entry& entry : parents)
        if (!sound_entry(entry)) return "";
    return extend_result(extend_chunk(context, parents.data(), static_cast<std::uint32_t>(first),
                                      static_cast<int>(parents.size()), g, letter, width, *steps),
                         g, letter);
}

}  // namespace

bool crib_search_applies(const Crib& crib, int letters) {
    return crib.position != UNKNOWN_CRIB_PLACE && !crib.text.empty() &&
           crib.position - 1 + static_cast<int>(crib.text.size()) <= letters;
}

CribOutcome search_crib(const CribSearch& search) {
    CribOutcome outcome;
    const int n = static_cast<int>(search.cipher->size());
    if (!crib_search_applies(search.crib, n)) return outcome;
    const CribMenu menu = make_crib_menu(*search.cipher, search.crib.text, search.crib.position - 1);
    for (int g = 0; g < menu.enumerated; ++g) outcome.menu_letters += menu.groups[static_cast<std::size_t>(g)].letters;
    const LetterModel model = make_letter_model(*search.source);
    Context context{search, menu, model, n};
    set_window(context);
    const MenuPlan plan = menu_plan(search);
    // Dealt, units run here from the same bytes as on another process.
    std::string units_context;
    std::unique_ptr<CribUnits> here;
    if (search.dealer) {
        units_context = crib_context(search, plan, model);
        here = std::make_unique<CribUnits>();
        read_crib_context(units_context, *here);
        context.dealt = [&](UnitBatch& batch, std::vector<std::string>& results) {
            batch.kind = static_cast<int>(UnitKind::crib_search);
            batch.context = units_context;
            search.dealer->deal(
                batch, [&](const std::string& input) { return run_crib_unit(*here, input, search.stop); }, results);
        };
    }
    const std::vector<Entry> menu_best = run_menu(context, plan, outcome);
    if (search.reporter)
        say(*search.reporter, "crib menu: %ld of %ld settings let through, %ld placements of %d letters\n",
            outcome.settings_left, outcome.settings, outcome.placements, outcome.menu_letters);
    outcome.keys = complete_keys(context, menu_best, search.beam);
    if (search.wide_beam > search.beam && !stopped(search) &&
        (outcome.keys.empty() || outcome.keys.front().score < search.good_enough)) {
        if (search.reporter)
            say(*search.reporter, "crib search: no key reaches %ld; again keeping %d placements\n",
                static_cast<long>(search.good_enough), search.wide_beam);
        std::vector<FullKey> wide = complete_keys(context, menu_best, search.wide_beam);
        if (!wide.empty() && (outcome.keys.empty() || wide.front().score > outcome.keys.front().score))
            outcome.keys = std::move(wide);
    }
    return outcome;
}

RunUnit crib_unit_runner(const std::string& context) {
    auto units = std::make_shared<CribUnits>();
    if (!read_crib_context(context, *units)) return RunUnit();
    return [units](const std::string& input) { return run_crib_unit(*units, input, nullptr); };
}

const UnitKindEntry CRIB_UNITS = {UnitKind::crib_search, [](const std::string& context, const std::atomic<bool>*) { return crib_unit_runner(context); }};

}  // namespace purple
