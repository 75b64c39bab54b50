#include "solve/crib/crib_units.h"

#include <memory>

#include "solve/key/motions.h"
#include "solve/work/unit_bytes.h"

namespace purple {

namespace {

constexpr char MENU_UNIT = 'm';
constexpr char EXTEND_UNIT = 'x';
constexpr char CLIMB_UNIT = 'c';
constexpr int MOST_BEAM = 1 << 22;

// A search's context read back; `work` points into it (its `stop` is set per unit).
struct CribUnits {
    std::vector<std::uint8_t> cipher;
    Crib crib;
    MenuPlan plan;
    LetterModel model;
    PairMeasure measure;
    CribMenu menu;
    std::int8_t sixes_place[ALPHABET_LETTERS] = {};
    NgramTable trigrams;
    std::unique_ptr<Ciphertext> ciphertext = std::make_unique<Ciphertext>();
    CribWork work;
};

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
bool sound_entry(const CribEntry& entry) {
    const MachineSettings& settings = entry.settings;
    bool sound = settings.sixes_start >= 0 && settings.sixes_start < SWITCH_POSITIONS;
    for (const int start : settings.twenties_start) sound = sound && start >= 0 && start < SWITCH_POSITIONS;
    bool motion = false;
    for (int m = 0; m < MOTION_COUNT; ++m) motion = motion || stage_motion(m) == settings.motion;
    return sound && motion && sound_placement(entry.placement);
}

bool sound_child(const CribChild& child) {
    return sound_placement(child.placement);
}

bool sound_child(const CribLetterChild& child) {
    return child.place >= 0 && child.place < ALPHABET_LETTERS;
}

bool sound_range(const SwitchRange& range) {
    return range.first >= 0 && range.first <= range.last && range.last < SWITCH_POSITIONS;
}

bool sound_plan(const MenuPlan& plan) {
    for (const int motion : plan.motions)
        if (motion < 0 || motion >= MOTION_COUNT) return false;
    bool sound = sound_range(plan.sixes);
    for (const SwitchRange& range : plan.ranges) sound = sound && sound_range(range);
    if (plan.sixes_fixed) {
        std::uint32_t seen = 0;
        for (const std::uint8_t letter : plan.sixes_letters) {
            sound = sound && letter >= 'A' && letter <= 'Z' && !(seen >> (letter - 'A') & 1u);
            if (letter >= 'A' && letter <= 'Z') seen |= 1u << (letter - 'A');
        }
    }
    return sound;
}

bool read_crib_context(const std::string& context, CribUnits& units) {
    std::size_t at = 0;
    int kept = 0;
    if (!take_letters(context, at, units.cipher, MAX_CIPHER_LETTERS) || !take_bytes(context, at, units.crib.position) ||
        !take_letters(context, at, units.crib.text, MAX_CIPHER_LETTERS) ||
        !crib_inside(units.crib, static_cast<int>(units.cipher.size())) ||
        !take_array<int>(context, at, units.plan.motions, MOTION_COUNT) || !take_bytes(context, at, units.plan.sixes) ||
        !take_bytes(context, at, units.plan.ranges) || !take_bytes(context, at, units.plan.sixes_fixed) ||
        !take_bytes(context, at, units.plan.sixes_letters) || !take_bytes(context, at, units.model) ||
        !take_bytes(context, at, kept) || !take_table(context, at, units.trigrams) ||
        units.trigrams.form != NgramForm::trigram || at != context.size())
        return false;
    if (!sound_plan(units.plan) || kept < 1 || kept > MOST_BEAM) return false;
    load_ciphertext(units.cipher, *units.ciphertext);
    units.menu = make_crib_menu(units.cipher, units.crib.text, units.crib.position - 1);
    units.measure = pair_measure(units.model);
    units.work = {&units.cipher, units.ciphertext.get(), &units.crib, &units.menu,
                  &units.measure, &units.trigrams, static_cast<std::size_t>(kept)};
    set_window(units.work);
    fixed_sixes_places(units.plan, units.sixes_place);
    if (units.plan.sixes_fixed) units.work.sixes_place = units.sixes_place;
    units.work.positions_fixed = fixes_positions(units.plan);
    return true;
}

std::string run_menu_unit(const CribUnits& units, const CribWork& work, const std::string& input) {
    std::size_t at = 1;
    int unit = -1;
    if (!take_bytes(input, at, unit) || unit < 0 || unit >= units.plan.units() || at != input.size()) return "";
    auto steps = std::make_unique<WindowSteps>();
    MenuFound found;
    found.kept = menu_unit(work, units.plan, unit, *steps, found.left, found.placements);
    std::string bytes;
    put_bytes(bytes, found.left);
    put_bytes(bytes, found.placements);
    put_array<CribEntry>(bytes, found.kept);
    return bytes;
}

// A unit's children of step (g, letter): whole placements when a group was placed, else each
// as parent and place (a sixth of the bytes).
std::string extend_result(const std::vector<CribChild>& children, int g, int letter) {
    std::string bytes;
    if (g >= 0) {
        put_array<CribChild>(bytes, children);
        return bytes;
    }
    std::vector<CribLetterChild> compact;
    compact.reserve(children.size());
    for (const CribChild& child : children) compact.push_back({child.score, child.parent, child.placement.place[letter]});
    put_array<CribLetterChild>(bytes, compact);
    return bytes;
}

std::string run_extend_unit(const CribUnits& units, const CribWork& work, const std::string& input) {
    std::size_t at = 1;
    int g = 0, letter = 0, width = 0, first = 0;
    std::vector<CribEntry> parents;
    if (!take_bytes(input, at, g) || !take_bytes(input, at, letter) || !take_bytes(input, at, width) ||
        !take_bytes(input, at, first) || !take_array<CribEntry>(input, at, parents, EXTEND_CHUNK) ||
        at != input.size())
        return "";
    if (g < -1 || g >= static_cast<int>(units.menu.groups.size()) ||
        (g < 0 && (letter < 0 || letter >= ALPHABET_LETTERS)) || width < 1 || width > MOST_BEAM || first < 0)
        return "";
    for (const CribEntry& entry : parents)
        if (!sound_entry(entry)) return "";
    auto steps = std::make_unique<WindowSteps>();
    return extend_result(extend_chunk(work, parents.data(), static_cast<std::uint32_t>(first),
                                      static_cast<int>(parents.size()), g, letter, width, *steps),
                         g, letter);
}

std::string run_climb_unit(const CribWork& work, const std::string& input) {
    std::size_t at = 1;
    FullKey key;
    if (!take_bytes(input, at, key) || at != input.size()) return "";
    std::string bytes;
    put_bytes(bytes, climbed_key(work, key));
    return bytes;
}

std::string run_crib_unit(const CribUnits& units, const std::string& input, const std::atomic<bool>* stop) {
    CribWork work = units.work;
    work.stop = stop;
    if (input.empty()) return "";
    switch (input[0]) {
        case MENU_UNIT: return run_menu_unit(units, work, input);
        case EXTEND_UNIT: return run_extend_unit(units, work, input);
        case CLIMB_UNIT: return run_climb_unit(work, input);
        default: return "";
    }
}

template <typename Grown>
void read_children(const std::string& bytes, const std::vector<CribEntry>& beam, std::vector<Grown>& children) {
    std::size_t at = 0;
    if (!take_array<Grown>(bytes, at, children, bytes.size())) return children.clear();
    for (const Grown& child : children)
        if (child.parent >= beam.size() || !sound_child(child)) return children.clear();
}

}  // namespace

std::string crib_units_context(const std::vector<std::uint8_t>& cipher, const Crib& crib, const MenuPlan& plan,
                               const LetterModel& model, std::size_t menu_kept, const NgramTable& trigrams) {
    std::string bytes;
    put_array<std::uint8_t>(bytes, cipher);
    put_bytes(bytes, crib.position);
    put_array<char>(bytes, crib.text);
    put_array<int>(bytes, plan.motions);
    put_bytes(bytes, plan.sixes);
    put_bytes(bytes, plan.ranges);
    put_bytes(bytes, plan.sixes_fixed);
    put_bytes(bytes, plan.sixes_letters);
    put_bytes(bytes, model);
    put_bytes(bytes, static_cast<int>(menu_kept));
    put_table(bytes, trigrams);
    return bytes;
}

RunUnit crib_units_runner(const std::string& context, const std::atomic<bool>* stop) {
    return shared_runner<CribUnits>(context, stop, read_crib_context, run_crib_unit);
}

std::string menu_unit_input(int unit) {
    std::string bytes(1, MENU_UNIT);
    put_bytes(bytes, unit);
    return bytes;
}

MenuFound read_menu_result(const std::string& bytes) {
    MenuFound found;
    std::size_t at = 0;
    if (!take_bytes(bytes, at, found.left) || !take_bytes(bytes, at, found.placements) ||
        !take_array<CribEntry>(bytes, at, found.kept, bytes.size()) || at != bytes.size())
        return MenuFound();
    for (const CribEntry& entry : found.kept)
        if (!sound_entry(entry)) return MenuFound();
    return found;
}

std::string extend_unit_input(const std::vector<CribEntry>& beam, int first, int count, int g, int letter, int width) {
    std::string bytes(1, EXTEND_UNIT);
    for (const int value : {g, letter, width, first}) put_bytes(bytes, value);
    put_array<CribEntry>(bytes, std::vector<CribEntry>(beam.begin() + first, beam.begin() + first + count));
    return bytes;
}

void read_extend_result(const std::string& bytes, const std::vector<CribEntry>& beam, std::vector<CribChild>& children) {
    read_children(bytes, beam, children);
}

void read_extend_result(const std::string& bytes, const std::vector<CribEntry>& beam,
                        std::vector<CribLetterChild>& children) {
    read_children(bytes, beam, children);
}

std::string climb_unit_input(const FullKey& key) {
    std::string bytes(1, CLIMB_UNIT);
    put_bytes(bytes, key);
    return bytes;
}

bool read_climb_result(const std::string& bytes, FullKey& key) {
    std::size_t at = 0;
    return take_bytes(bytes, at, key) && at == bytes.size();
}

}  // namespace purple
