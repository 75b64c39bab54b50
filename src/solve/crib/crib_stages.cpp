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

}  // namespace

double placement_score(const CribWork& work, const WindowSteps& steps, const MenuPlacement& placement) {
    // The letter at each place, and UNKNOWN_LETTER at places no letter takes and at NO_PLACE;
    // the column of each cipher letter in the steps' place rows (0 for a letter not placed).
    std::uint8_t letter_at[ALPHABET_LETTERS + 1], column[ALPHABET_LETTERS];
    std::fill(std::begin(letter_at), std::end(letter_at), static_cast<std::uint8_t>(UNKNOWN_LETTER));
    for (int x = 0; x < ALPHABET_LETTERS; ++x) {
        if (placement.place[x] >= 0) letter_at[placement.place[x]] = static_cast<std::uint8_t>(x);
        column[x] = static_cast<std::uint8_t>(placement.place[x] + 1);
    }
    const std::uint8_t* cipher = work.cipher->data();
    const int first = work.window_first;
    const int crib_first = work.menu->first;
    const int crib_end = crib_first + static_cast<int>(work.crib->text.size());
    const auto letter = [&](int t) { return letter_at[steps.place[t - first][column[cipher[t] - 'A']]]; };
    // An unknown letter adds 0, which leaves the sum as it was: the sum starts at +0 and so is
    // never -0. The crib's letters are not counted; the last of them comes before the next.
    const auto& given = work.measure->given;
    double score = 0;
    int previous = UNKNOWN_LETTER;
    for (int t = first; t < crib_first; ++t) {
        const int next = letter(t);
        score += given[previous][next];
        previous = next;
    }
    previous = letter(crib_end - 1);
    for (int t = crib_end; t < work.window_end; ++t) {
        const int next = letter(t);
        score += given[previous][next];
        previous = next;
    }
    return score;
}

namespace {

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
