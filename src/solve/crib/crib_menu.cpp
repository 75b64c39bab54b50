/*
 * Turns a crib at a fixed position into letter groups and tests a switch setting by trying to
 * place those groups on the 26 alphabet places. make_crib_menu joins the letters through their
 * crib pairs, gives each group a root and an ordered list of steps, and sorts the groups so that
 * those expected to leave fewest placements come first. For each setting compute_menu_rows must
 * fill the rows first, since both placing functions read their permutations from them.
 * menu_placements then searches depth first over the enumerated groups, while place_menu_group
 * tries one group at one root place. Both share follow_group and the Placing state, whose place
 * table and bit mask of taken places must stay in step.
 */
#include "solve/crib/crib_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "machine/wiring.h"

namespace purple {

namespace {

// Placements a group of `letters` letters and `pairs` pairs leaves in a block of `places`
// places under a wrong setting: a place for the root, each further letter on a free place,
// each pair that closes a loop right by chance.
double block_options(int letters, int pairs, int places) {
    if (letters > places) return 0;
    double options = places;
    for (int j = 1; j < letters; ++j) options *= 1.0 - static_cast<double>(j) / places;
    // Joining n letters takes n - 1 pairs, so each pair beyond that closes a loop, which agrees by
    // chance about once in `places`. Three letters with three pairs on 20 places give 20 * 0.95 *
    // 0.9 = 17.1, then 17.1 / 20 = 0.855.
    for (int loop = 0; loop < pairs - (letters - 1); ++loop) options /= places;
    return options;
}

// The letter that stands for x's group (letters joined by crib pairs).
int find_root(const int* parent, int x) {
    while (parent[x] != x) x = parent[x];
    return x;
}

// The indexes must form one connected group and not be empty: the step loop below ends only
// because each round finds a pair to check or a pair that reaches a new letter.
MenuGroup make_group(const CribMenu& menu, const std::vector<int>& indexes) {
    MenuGroup group;
    int pairs_of[ALPHABET_LETTERS] = {};
    bool in_group[ALPHABET_LETTERS] = {};
    for (const int i : indexes) {
        ++pairs_of[menu.plain[i]];
        ++pairs_of[menu.cipher[i]];
        in_group[menu.plain[i]] = in_group[menu.cipher[i]] = true;
    }
    group.pairs = static_cast<int>(indexes.size());
    for (int x = 0; x < ALPHABET_LETTERS; ++x) {
        if (!in_group[x]) continue;
        ++group.letters;
        // The strict comparison leaves the lowest letter number as root when several letters have
        // equally many pairs.
        if (pairs_of[x] > pairs_of[group.root] || !in_group[group.root]) group.root = x;
    }
    group.sixes_possible = group.letters <= SIXES_LETTERS;
    // The two blocks never mix, so a group lies wholly in one of them and their counts add up.
    group.expected_options = block_options(group.letters, group.pairs, TWENTIES_LETTERS) +
                             block_options(group.letters, group.pairs, SIXES_LETTERS);
    // Follow the pairs from the root, checking every pair as soon as both its letters are placed.
    bool placed[ALPHABET_LETTERS] = {};
    placed[group.root] = true;
    std::vector<bool> used(indexes.size(), false);
    for (std::size_t done = 0; done < indexes.size();) {
        bool checked = false;
        for (std::size_t k = 0; k < indexes.size(); ++k) {
            const int i = indexes[k];
            if (used[k] || !placed[menu.plain[i]] || !placed[menu.cipher[i]]) continue;
            group.steps.push_back({i, true, -1});
            used[k] = checked = true;
            ++done;
        }
        // Looks for further checks before placing another letter, so that a contradiction ends
        // follow_group as early as possible.
        if (checked) continue;
        for (std::size_t k = 0; k < indexes.size(); ++k) {
            const int i = indexes[k];
            // Equal flags here mean that neither letter is placed yet; pairs with both placed were
            // used up by the checking pass.
            if (used[k] || placed[menu.plain[i]] == placed[menu.cipher[i]]) continue;
            const bool from_cipher = placed[menu.cipher[i]];
            const int letter = from_cipher ? menu.plain[i] : menu.cipher[i];
            group.steps.push_back({i, from_cipher, letter});
            placed[letter] = true;
            used[k] = true;
            ++done;
            break;
        }
    }
    return group;
}

// Inverse wiring, so that a place is followed back through the switches without a search.
struct InverseWiring {
    std::uint8_t sixes[SWITCH_POSITIONS][SIXES_CONTACTS];
    std::uint8_t twenties[TWENTIES_SWITCHES][SWITCH_POSITIONS][TWENTIES_CONTACTS];
    InverseWiring() {
        for (int p = 0; p < SWITCH_POSITIONS; ++p) {
            // The wiring tables count contacts from 1 and the inverse from 0: if contact 0 leads
            // to 4, entry 3 of the inverse holds 0.
            for (int k = 0; k < SIXES_CONTACTS; ++k) sixes[p][SIXES_WIRING[p][k] - 1] = static_cast<std::uint8_t>(k);
            for (int s = 0; s < TWENTIES_SWITCHES; ++s)
                for (int k = 0; k < TWENTIES_CONTACTS; ++k)
                    twenties[s][p][TWENTIES_WIRING[s][p][k] - 1] = static_cast<std::uint8_t>(k);
        }
    }
};

// Built on the first call and shared read-only afterwards; the language makes that first
// construction safe between threads.
const InverseWiring& inverse_wiring() {
    static const InverseWiring wiring;
    return wiring;
}

struct Placing {
    const CribMenu& menu;
    const MenuRows& rows;
    std::vector<MenuPlacement>& out;
    std::size_t limit;
    MenuPlacement current;
    std::uint32_t taken = 0;  // places in use, one bit each
};

// Runs group g's steps from its root's place; undoes what it placed when a step fails.
bool follow_group(Placing& placing, const MenuGroup& group, std::vector<int>& placed_letters) {
    for (const MenuGroup::Step& step : group.steps) {
        const int plain = placing.menu.plain[step.index];
        const int cipher = placing.menu.cipher[step.index];
        // The forward row leads from the cipher letter's place to the plaintext letter's, the
        // inverse row the other way. Checking steps do not use this value.
        const int target = step.from_cipher ? placing.rows.forward[step.index][placing.current.place[cipher]]
                                            : placing.rows.inverse[step.index][placing.current.place[plain]];
        if (step.new_letter < 0) {
            if (placing.current.place[plain] != placing.rows.forward[step.index][placing.current.place[cipher]])
                return false;
            continue;
        }
        if (placing.taken >> target & 1u) return false;
        placing.taken |= 1u << target;
        placing.current.place[step.new_letter] = static_cast<std::int8_t>(target);
        placed_letters.push_back(step.new_letter);
    }
    return true;
}

bool place_groups(Placing& placing, int g) {
    // With no enumerated groups this is reached at once and yields a single placement with every
    // letter open.
    if (g == placing.menu.enumerated) {
        placing.out.push_back(placing.current);
        return placing.out.size() < placing.limit;
    }
    const MenuGroup& group = placing.menu.groups[static_cast<std::size_t>(g)];
    // A group too large for the sixes starts at place 6; smaller ones try both blocks.
    const int first_place = group.sixes_possible ? 0 : SIXES_LETTERS;
    std::vector<int> placed_letters;
    for (int root = first_place; root < ALPHABET_LETTERS; ++root) {
        if (placing.taken >> root & 1u) continue;
        const std::uint32_t taken_before = placing.taken;
        placing.taken |= 1u << root;
        placing.current.place[group.root] = static_cast<std::int8_t>(root);
        placed_letters.clear();
        const bool fits = follow_group(placing, group, placed_letters);
        bool more = true;
        if (fits) more = place_groups(placing, g + 1);
        // Undoes this root and every letter follow_group recorded, whether it failed or succeeded,
        // so the next root starts from the state this call was given.
        for (const int letter : placed_letters) placing.current.place[letter] = -1;
        placing.current.place[group.root] = -1;
        placing.taken = taken_before;
        if (!more) return false;
    }
    return true;
}

}  // namespace

MenuLimits menu_limits(int letters) {
    MenuLimits limits;
    const double needed = ALPHABET_LETTERS * std::sqrt(MENU_DECIPHERED_LETTERS / std::max(1, letters));
    // Solves n (k/26)^2 = 14 for k and rounds up: 50 letters give 13.76, so 14. The small
    // subtraction keeps rounding error from lifting an exact result, such as 13 at 56 letters, to
    // the next integer.
    const int placed = static_cast<int>(std::ceil(needed - 1e-9));
    if (placed > MENU_MIN_LETTERS) limits = {std::min(placed, ALPHABET_LETTERS), MENU_SHORT_MAX_OPTIONS};
    return limits;
}

CribMenu make_crib_menu(const std::vector<std::uint8_t>& cipher, const std::string& text, int first) {
    CribMenu menu;
    menu.first = first;
    menu.length = std::min<int>(static_cast<int>(text.size()), MAX_MENU_LETTERS);
    for (int i = 0; i < menu.length; ++i) {
        menu.plain[i] = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)] - 'A');
        menu.cipher[i] = static_cast<std::uint8_t>(cipher[static_cast<std::size_t>(first + i)] - 'A');
    }
    int parent[ALPHABET_LETTERS];
    for (int x = 0; x < ALPHABET_LETTERS; ++x) parent[x] = x;
    // A pair whose letters are already joined sets a root to itself, which changes nothing.
    for (int i = 0; i < menu.length; ++i) parent[find_root(parent, menu.plain[i])] = find_root(parent, menu.cipher[i]);
    // Groups in the order of their first crib letter, then strongest first (a stable sort keeps ties in that order).
    std::vector<int> group_of(ALPHABET_LETTERS, -1);
    std::vector<std::vector<int>> indexes;
    for (int i = 0; i < menu.length; ++i) {
        const int root = find_root(parent, menu.plain[i]);
        if (group_of[static_cast<std::size_t>(root)] < 0) {
            group_of[static_cast<std::size_t>(root)] = static_cast<int>(indexes.size());
            indexes.emplace_back();
        }
        indexes[static_cast<std::size_t>(group_of[static_cast<std::size_t>(root)])].push_back(i);
    }
    for (const std::vector<int>& group : indexes) menu.groups.push_back(make_group(menu, group));
    std::stable_sort(menu.groups.begin(), menu.groups.end(),
                     [](const MenuGroup& a, const MenuGroup& b) { return a.expected_options < b.expected_options; });
    menu.enumerated = 0;
    const MenuLimits limits = menu_limits(static_cast<int>(cipher.size()));
    int letters = 0;
    double options = 1;
    for (const MenuGroup& group : menu.groups) {
        const bool strong = group.expected_options < MENU_GROUP_OPTIONS;
        // Stopping is enough because later groups expect at least as many options. Under limits of
        // 8 letters and 100 options, with 5 letters and 2 options so far, a two-letter group
        // expecting 19 + 5 = 24 is taken (48); another would make 1152 and ends the loop.
        if (!strong && (letters >= limits.letters || options * group.expected_options > limits.options)) break;
        options *= group.expected_options;
        letters += group.letters;
        ++menu.enumerated;
    }
    return menu;
}

void compute_menu_rows(const CribMenu& menu, const MachineSettings& settings, MenuRows& rows) {
    const InverseWiring& inverse = inverse_wiring();
    MachineState state = load_machine_state(settings);
    // The settings describe the start of the message, so the switches are stepped to the crib's
    // first letter before any row is read.
    for (int t = 0; t < menu.first; ++t) step_switches(state);
    for (int i = 0; i < menu.length; ++i) {
        std::uint8_t* forward = rows.forward[i];
        std::uint8_t* back = rows.inverse[i];
        const int sixes = state.sixes_position;
        for (int k = 0; k < SIXES_LETTERS; ++k) {
            forward[k] = static_cast<std::uint8_t>(SIXES_WIRING[sixes][k] - 1);
            back[k] = inverse.sixes[sixes][k];
        }
        const int a = state.twenties_position[0], b = state.twenties_position[1], c = state.twenties_position[2];
        for (int k = 0; k < TWENTIES_LETTERS; ++k) {
            // Each table output counts from 1, hence the - 1 before it indexes the next switch;
            // the final result is shifted to places 6-25.
            const int c3 = TWENTIES_WIRING[2][c][k];
            const int c2 = TWENTIES_WIRING[1][b][c3 - 1];
            const int c1 = TWENTIES_WIRING[0][a][c2 - 1];
            forward[SIXES_LETTERS + k] = static_cast<std::uint8_t>(SIXES_LETTERS + c1 - 1);
            back[SIXES_LETTERS + c1 - 1] = static_cast<std::uint8_t>(SIXES_LETTERS + k);
        }
        step_switches(state);
    }
}

bool place_menu_group(const CribMenu& menu, const MenuRows& rows, int g, int root_place, MenuPlacement& placement) {
    const MenuGroup& group = menu.groups[static_cast<std::size_t>(g)];
    if (root_place < 0 || root_place >= ALPHABET_LETTERS || (!group.sixes_possible && root_place < SIXES_LETTERS))
        return false;
    std::vector<MenuPlacement> unused;
    // Works on a copy of the placement, so a failure leaves the caller's untouched. The list and
    // limit only fill the struct, as follow_group uses neither.
    Placing placing{menu, rows, unused, SIZE_MAX, placement, 0};
    // Rebuilds the mask from the letters already placed, so that the new group cannot land on
    // them.
    for (int x = 0; x < ALPHABET_LETTERS; ++x)
        if (placement.place[x] >= 0) placing.taken |= 1u << placement.place[x];
    if (placing.taken >> root_place & 1u) return false;
    placing.taken |= 1u << root_place;
    placing.current.place[group.root] = static_cast<std::int8_t>(root_place);
    std::vector<int> placed_letters;
    if (!follow_group(placing, group, placed_letters)) return false;
    placement = placing.current;
    return true;
}

bool menu_placements(const CribMenu& menu, const MenuRows& rows, std::vector<MenuPlacement>& out, std::size_t limit) {
    Placing placing{menu, rows, out, limit, {}, 0};
    // Zero is a real place, so open letters must be marked -1 explicitly after the zero
    // initialisation.
    std::fill(std::begin(placing.current.place), std::end(placing.current.place), static_cast<std::int8_t>(-1));
    return place_groups(placing, 0);
}

}  // namespace purple
