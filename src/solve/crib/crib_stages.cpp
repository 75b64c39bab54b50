#include "solve/crib/crib_stages.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/incremental_climb.h"
#include "solve/crib/crib_checks.h"
#include "solve/key/motions.h"
#include "solve/twenties/refine.h"
#include "solve/work/stop.h"

namespace purple {

bool crib_inside(const Crib& crib, int letters) {
    return crib.position != UNKNOWN_CRIB_PLACE && !crib.text.empty() &&
           crib.position - 1 + static_cast<int>(crib.text.size()) <= letters;
}

void set_window(CribWork& work) {
    const int n = static_cast<int>(work.cipher->size());
    const int crib_first = work.menu->first;
    const int crib_end = crib_first + static_cast<int>(work.crib->text.size());
    const int spare = std::max(0, CRIB_WINDOW_LETTERS - (crib_end - crib_first));
    work.window_first = std::max(0, crib_first - spare / 2);
    work.window_end = std::min(n, std::max(crib_end, work.window_first + CRIB_WINDOW_LETTERS));
    work.window_first = std::max(0, std::min(work.window_first, work.window_end - CRIB_WINDOW_LETTERS));
}

bool fixes_positions(const MenuPlan& plan) {
    bool fixed = plan.sixes.first == plan.sixes.last;
    for (const SwitchRange& range : plan.ranges) fixed = fixed && range.first == range.last;
    return fixed;
}

void fixed_sixes_places(const MenuPlan& plan, std::int8_t places[ALPHABET_LETTERS]) {
    std::fill(places, places + ALPHABET_LETTERS, static_cast<std::int8_t>(-1));
    if (!plan.sixes_fixed) return;
    for (int k = 0; k < SIXES_LETTERS; ++k) places[plan.sixes_letters[k] - 'A'] = static_cast<std::int8_t>(k);
}

namespace {

// True when every letter the placement places is where the work's fixed sixes letters allow.
bool agrees_with_sixes(const CribWork& work, const MenuPlacement& placement) {
    if (!work.sixes_place) return true;
    for (int x = 0; x < ALPHABET_LETTERS; ++x) {
        const int place = placement.place[x];
        if (place < 0) continue;
        const int fixed = work.sixes_place[x];
        if (fixed >= 0 ? place != fixed : place < SIXES_LETTERS) return false;
    }
    return true;
}

// The measure of stages 1 and 2: each letter the placement deciphers in the window outside the
// crib counts the log of its probability after the letter before it (or alone when that one is
// unknown) against 1/26.
double placement_score(const CribWork& work, const WindowSteps& steps, const MenuPlacement& placement) {
    const TwentiesPermutations& twenties = twenties_permutations();
    int letter_at[ALPHABET_LETTERS];
    std::fill(std::begin(letter_at), std::end(letter_at), -1);
    for (int x = 0; x < ALPHABET_LETTERS; ++x)
        if (placement.place[x] >= 0) letter_at[placement.place[x]] = x;
    const std::vector<std::uint8_t>& cipher = *work.cipher;
    const int crib_first = work.menu->first;
    const int crib_end = crib_first + static_cast<int>(work.crib->text.size());
    double score = 0;
    int previous = -1;
    for (int t = work.window_first; t < work.window_end; ++t) {
        const int from = placement.place[cipher[static_cast<std::size_t>(t)] - 'A'];
        const int w = t - work.window_first;
        const int to = from < 0               ? -1
                       : from < SIXES_LETTERS ? SIXES_WIRING[steps.sixes[w]][from] - 1
                                              : SIXES_LETTERS + twenties.place[steps.twenties[w]][from - SIXES_LETTERS];
        const int letter = to < 0 ? -1 : letter_at[to];
        if (letter >= 0 && (t < crib_first || t >= crib_end))
            score += previous >= 0 ? work.model->after[previous][letter] : work.model->alone[letter];
        previous = letter;
    }
    return score;
}

// What a unit of stage 1 reuses from one setting to the next.
struct MenuScratch {
    MenuRows rows;
    std::vector<MenuPlacement> found;
    WindowSteps& steps;
};

// The placements of one setting joined to `kept`, trimmed to the best menu_kept when twice that.
void add_setting(const CribWork& work, const MachineSettings& settings, MenuScratch& scratch,
                 std::vector<CribEntry>& kept, long& left, long& placements) {
    MenuRows& rows = scratch.rows;
    std::vector<MenuPlacement>& found = scratch.found;
    compute_menu_rows(*work.menu, settings, rows);
    found.clear();
    menu_placements(*work.menu, rows, found, CRIB_MENU_LIMIT);
    if (work.sixes_place)
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](const MenuPlacement& placement) { return !agrees_with_sixes(work, placement); }),
                    found.end());
    if (found.empty()) return;
    ++left;
    placements += static_cast<long>(found.size());
    compute_window_steps(settings, work.window_first, work.window_end, scratch.steps);
    for (const MenuPlacement& placement : found)
        kept.push_back({settings, placement, placement_score(work, scratch.steps, placement)});
    if (kept.size() >= 2 * work.menu_kept) keep_best(kept, work.menu_kept);
}

}  // namespace

std::vector<CribEntry> menu_unit(const CribWork& work, const MenuPlan& plan, int unit, WindowSteps& steps, long& left,
                                 long& placements) {
    std::vector<CribEntry> kept;
    MenuScratch scratch{MenuRows(), {}, steps};
    MachineSettings settings;
    settings.motion = stage_motion(plan.motions[static_cast<std::size_t>(unit / plan.starts())]);
    settings.sixes_start = plan.sixes.first + unit % plan.starts();
    const SwitchRange* ranges = plan.ranges;
    for (int a = ranges[0].first; a <= ranges[0].last && !stop_requested(work.stop); ++a)
        for (int b = ranges[1].first; b <= ranges[1].last; ++b)
            for (int c = ranges[2].first; c <= ranges[2].last; ++c) {
                settings.twenties_start[0] = a;
                settings.twenties_start[1] = b;
                settings.twenties_start[2] = c;
                add_setting(work, settings, scratch, kept, left, placements);
            }
    keep_best(kept, work.menu_kept);
    return kept;
}

std::vector<CribChild> extend_chunk(const CribWork& work, const CribEntry* parents, std::uint32_t first, int count, int g,
                                    int letter, int width, WindowSteps& steps) {
    std::vector<CribChild> grown;
    for (int k = 0; k < count && !stop_requested(work.stop); ++k) {
        const CribEntry& entry = parents[k];
        compute_window_steps(entry.settings, work.window_first, work.window_end, steps);
        MenuRows rows;
        if (g >= 0) compute_menu_rows(*work.menu, entry.settings, rows);
        std::uint32_t taken = 0;
        for (int x = 0; x < ALPHABET_LETTERS; ++x)
            if (entry.placement.place[x] >= 0) taken |= 1u << entry.placement.place[x];
        for (int place = 0; place < ALPHABET_LETTERS; ++place) {
            MenuPlacement next = entry.placement;
            if (g >= 0) {
                if (!place_menu_group(*work.menu, rows, g, place, next)) continue;
            } else {
                if (taken >> place & 1u) continue;
                next.place[letter] = static_cast<std::int8_t>(place);
            }
            if (!agrees_with_sixes(work, next)) continue;
            grown.push_back({placement_score(work, steps, next), first + static_cast<std::uint32_t>(k), next});
        }
    }
    keep_best(grown, static_cast<std::size_t>(width), true);
    return grown;
}

FullKey key_of(const CribEntry& entry) {
    FullKey key;
    for (int x = 0; x < ALPHABET_LETTERS; ++x)
        key.alphabet[entry.placement.place[x]] = static_cast<std::uint8_t>('A' + x);
    key.settings = entry.settings;
    return key;
}

FullKey climbed_key(const CribWork& work, const FullKey& start) {
    if (stop_requested(work.stop)) return start;
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, work.ciphertext->letters, work.ciphertext->n, *work.trigrams);
    FullKey key = start;
    set_incremental_settings(*climb, key.settings);
    key.score = climb_whole_alphabet(*climb, key.alphabet);
    if (!work.positions_fixed) refine_key(key, *work.ciphertext, *work.trigrams, work.stop);
    const std::string plain = decipher_letters(key, *work.cipher);
    const bool holds = holds_cribs({*work.crib}, reinterpret_cast<const std::uint8_t*>(plain.data()),
                                   static_cast<int>(plain.size()));
    return holds ? key : start;
}

}  // namespace purple
