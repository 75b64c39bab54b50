#include "solve/crib/crib_search.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "attacks/intake.h"
#include "solve/crib/crib_menu.h"
#include "solve/crib/crib_stages.h"
#include "solve/crib/crib_units.h"
#include "solve/crib/letter_model.h"
#include "solve/key/motions.h"
#include "solve/work/progress.h"
#include "solve/work/stop.h"

namespace purple {

const UnitKindEntry CRIB_UNITS = {UnitKind::crib_search, crib_units_runner};

namespace {

constexpr int MENU_BATCH = 50;  // units of stage 1 dealt at once: two motions' sixes starts

// One search: where its units run, its context opened once for every batch of every stage, and
// its letters as the trigram score takes them.
struct CribDeal {
    const CribSearch& search;
    const CribMenu& menu;
    Workers workers;
    OpenUnits units;
    std::unique_ptr<Ciphertext> ciphertext;
};

// Placements the menu keeps: enough for the wider second pass.
std::size_t menu_kept(const CribSearch& search) {
    return static_cast<std::size_t>(std::max(search.beam, search.wide_beam));
}

MenuPlan menu_plan(const CribSearch& search) {
    MenuPlan plan;
    const bool motion_known = search.known && search.known->motion_known;
    const bool positions_known = search.known && search.known->positions_known;
    for (int m = 0; m < MOTION_COUNT; ++m)
        if (!motion_known || stage_motion(m) == search.known->settings.motion) plan.motions.push_back(m);
    if (positions_known) {
        const MachineSettings& given = search.known->settings;
        plan.sixes = {given.sixes_start, given.sixes_start};
        for (int s = 0; s < TWENTIES_SWITCHES; ++s) plan.ranges[s] = {given.twenties_start[s], given.twenties_start[s]};
    } else {
        plan.ranges[0].first = std::clamp(search.switch1_from, 0, SWITCH_POSITIONS - 1);
        if (search.sixes_start >= 0 && search.sixes_start < SWITCH_POSITIONS)
            plan.sixes = {search.sixes_start, search.sixes_start};
    }
    if (search.sixes_letters) {
        plan.sixes_fixed = true;
        std::copy(search.sixes_letters, search.sixes_letters + SIXES_LETTERS, plan.sixes_letters);
    }
    return plan;
}

// Stage 1: every unit's placements join the best so far in unit order, a batch at a time (so
// that at most a batch's lists are held at once).
std::vector<CribEntry> run_menu(CribDeal& deal, const MenuPlan& plan, CribOutcome& outcome) {
    const CribSearch& search = deal.search;
    const int units = plan.units();
    std::atomic<int> done{0};
    const InOrder progress = units_progress(search.reporter, "[crib] menu", done, units, search.progress_seconds);
    std::vector<CribEntry> beam;
    for (int first = 0; first < units && !stop_requested(search.workers.stop); first += MENU_BATCH) {
        std::vector<std::string> inputs;
        for (int unit = first; unit < std::min(units, first + MENU_BATCH); ++unit) inputs.push_back(menu_unit_input(unit));
        std::vector<std::string> results =
            deal_units(deal.workers, deal.units, std::move(inputs), unit_ticks(progress, done, first));
        for (std::string& result : results) {
            const MenuFound found = read_menu_result(result);
            std::string().swap(result);
            outcome.settings_left += found.left;
            outcome.placements += found.placements;
            beam.insert(beam.end(), found.kept.begin(), found.kept.end());
            if (beam.size() >= 2 * menu_kept(search)) keep_best(beam, menu_kept(search));
        }
    }
    long per_unit = 1;
    for (const SwitchRange& range : plan.ranges) per_unit *= range.last - range.first + 1;
    outcome.settings = per_unit * units;
    keep_best(beam, menu_kept(search));
    return beam;
}

// Every unit's children of one kind, the best `width` of them.
template <typename Child>
std::vector<Child> best_of(const std::vector<std::string>& results, const std::vector<CribEntry>& beam, int width) {
    std::vector<Child> all, some;
    for (const std::string& result : results) {
        read_extend_result(result, beam, some);
        all.insert(all.end(), some.begin(), some.end());
    }
    keep_best(all, static_cast<std::size_t>(width));
    return all;
}

// The best `width` of every unit's children, as beam entries.
std::vector<CribEntry> best_children(const std::vector<std::string>& results, const std::vector<CribEntry>& beam,
                                     int letter, int width) {
    std::vector<CribEntry> next;
    if (letter >= 0) {
        // One letter placed: the best chosen as parent and place, then made whole.
        const std::vector<CribLetterChild> all = best_of<CribLetterChild>(results, beam, width);
        next.reserve(all.size());
        for (const CribLetterChild& child : all) {
            next.push_back(beam[child.parent]);
            next.back().placement.place[letter] = static_cast<std::int8_t>(child.place);
            next.back().score = child.score;
        }
        return next;
    }
    const std::vector<CribChild> all = best_of<CribChild>(results, beam, width);
    next.reserve(all.size());
    for (const CribChild& child : all) next.push_back({beam[child.parent].settings, child.placement, child.score});
    return next;
}

// One step of stage 2 (group g, or else the letter `letter`) over the whole beam, in units of
// EXTEND_CHUNK entries; the best `width`.
std::vector<CribEntry> extend(const CribDeal& deal, const std::vector<CribEntry>& beam, int g, int letter, int width) {
    const int count = static_cast<int>(beam.size());
    std::vector<std::string> inputs;
    for (int first = 0; first < count; first += EXTEND_CHUNK)
        inputs.push_back(extend_unit_input(beam, first, std::min(EXTEND_CHUNK, count - first), g, letter, width));
    return best_children(deal_units(deal.workers, deal.units, std::move(inputs)), beam, g >= 0 ? -1 : letter, width);
}

// Keys `first` .. `last` - 1 of `keys` climbed as units into `climbed` (a key whose unit gives
// nothing stays as it was).
void climb_range(const CribDeal& deal, const std::vector<FullKey>& keys, int first, int last,
                 std::vector<FullKey>& climbed) {
    std::vector<std::string> inputs;
    for (int k = first; k < last; ++k) inputs.push_back(climb_unit_input(keys[static_cast<std::size_t>(k)]));
    const std::vector<std::string> results = deal_units(deal.workers, deal.units, std::move(inputs));
    for (std::size_t k = 0; k < results.size(); ++k) {
        FullKey key;
        if (read_climb_result(results[k], key)) climbed[static_cast<std::size_t>(first) + k] = key;
    }
}

void sort_keys(std::vector<FullKey>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const FullKey& a, const FullKey& b) { return a.score > b.score; });
}

// Stage 3: the complete placements as keys, the best climbed and refined.
std::vector<FullKey> climb_keys(const CribDeal& deal, const std::vector<CribEntry>& beam) {
    const CribSearch& search = deal.search;
    std::vector<FullKey> keys;
    for (const CribEntry& entry : beam) {
        keys.push_back(key_of(entry));
        keys.back().score = score_key(keys.back(), *deal.ciphertext, *search.trigrams);
    }
    sort_keys(keys);
    if (keys.size() > static_cast<std::size_t>(search.climbs)) keys.resize(static_cast<std::size_t>(search.climbs));
    const int count = static_cast<int>(keys.size());
    std::vector<FullKey> climbed = keys;
    // The best key alone first: when it is good enough, the others are not climbed.
    if (count > 0) climb_range(deal, keys, 0, 1, climbed);
    if (count > 0 && climbed.front().score >= search.good_enough) {
        climbed.resize(1);
        return climbed;
    }
    if (count > 1) climb_range(deal, keys, 1, count, climbed);
    sort_keys(climbed);
    return climbed;
}

// The letters the crib lacks, the most frequent in the searched letters first.
std::vector<int> letters_left(const CribMenu& menu, const std::vector<std::uint8_t>& cipher) {
    bool in_menu[ALPHABET_LETTERS] = {};
    for (int i = 0; i < menu.length; ++i) in_menu[menu.plain[i]] = in_menu[menu.cipher[i]] = true;
    int counts[ALPHABET_LETTERS] = {};
    for (const std::uint8_t c : cipher) ++counts[c - 'A'];
    std::vector<int> rest;
    for (int x = 0; x < ALPHABET_LETTERS; ++x)
        if (!in_menu[x]) rest.push_back(x);
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) { return counts[a] > counts[b]; });
    return rest;
}

// Stages 2 and 3 keeping `width` placements, from the best of the menu's.
std::vector<FullKey> complete_keys(const CribDeal& deal, const std::vector<CribEntry>& menu_best, int width) {
    const CribSearch& search = deal.search;
    const CribMenu& menu = deal.menu;
    std::vector<CribEntry> beam(menu_best.begin(),
                                menu_best.begin() + std::min<long>(width, static_cast<long>(menu_best.size())));
    for (int g = menu.enumerated; g < static_cast<int>(menu.groups.size()) && !beam.empty() && !stop_requested(search.workers.stop);
         ++g)
        beam = extend(deal, beam, g, -1, width);
    for (const int letter : letters_left(menu, *search.cipher)) {
        if (beam.empty() || stop_requested(search.workers.stop)) break;
        beam = extend(deal, beam, -1, letter, width);
    }
    if (beam.empty() || stop_requested(search.workers.stop)) return {};
    return climb_keys(deal, beam);
}

}  // namespace

bool crib_search_applies(const Crib& crib, int letters) {
    return crib_inside(crib, letters);
}

CribOutcome search_crib(const CribSearch& search) {
    CribOutcome outcome;
    if (!crib_search_applies(search.crib, static_cast<int>(search.cipher->size()))) return outcome;
    const CribMenu menu = make_crib_menu(*search.cipher, search.crib.text, search.crib.position - 1);
    for (int g = 0; g < menu.enumerated; ++g) outcome.menu_letters += menu.groups[static_cast<std::size_t>(g)].letters;
    const MenuPlan plan = menu_plan(search);
    std::string context = crib_units_context(*search.cipher, search.crib, plan, make_letter_model(*search.source),
                                             menu_kept(search), *search.trigrams);
    CribDeal deal{search, menu, {search.workers.dealer, search.workers.threads, search.workers.stop},
                  open_units(CRIB_UNITS, std::move(context), search.workers.stop), std::make_unique<Ciphertext>()};
    load_ciphertext(*search.cipher, *deal.ciphertext);
    const std::vector<CribEntry> menu_best = run_menu(deal, plan, outcome);
    if (search.reporter)
        say(*search.reporter, "crib menu: %ld of %ld settings let through, %ld placements of %d letters\n",
            outcome.settings_left, outcome.settings, outcome.placements, outcome.menu_letters);
    outcome.keys = complete_keys(deal, menu_best, search.beam);
    if (search.wide_beam > search.beam && !stop_requested(search.workers.stop) &&
        (outcome.keys.empty() || outcome.keys.front().score < search.good_enough)) {
        if (search.reporter)
            say(*search.reporter, "crib search: no key reaches %ld; again keeping %d placements\n",
                static_cast<long>(search.good_enough), search.wide_beam);
        std::vector<FullKey> wide = complete_keys(deal, menu_best, search.wide_beam);
        if (!wide.empty() && (outcome.keys.empty() || wide.front().score > outcome.keys.front().score))
            outcome.keys = std::move(wide);
    }
    return outcome;
}

}  // namespace purple
