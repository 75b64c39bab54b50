/*
 * Finds one message's settings under a given plugboard by deciphering it at each open combination
 * of motion and start positions, and keeping the best trigram score among those that hold the
 * cribs. search_settings packs what the units share into a context string, deals one unit for each
 * pair of motion and sixes start, and picks the best result. On the running side,
 * read_settings_context rebuilds and checks that context, and search_unit goes through the
 * twenties starts. The writer and the reader of the context must keep the same fields in the same
 * order.
 */
#include "solve/day/settings_search.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "solve/crib/crib_checks.h"
#include "solve/work/unit_bytes.h"
#include "solve/key/motions.h"
#include "solve/work/progress.h"
#include "solve/work/stop.h"

namespace purple {

namespace {

// The values a switch's start position takes: the known one, or all 25.
struct PositionRange {
    int first = 0;
    int last = SWITCH_POSITIONS - 1;
};

// Both ends are included: a known position 7 gives 7 to 7, a single pass, and an unknown one gives
// 0 to 24.
PositionRange range_of(bool known, int position) {
    return known ? PositionRange{position, position} : PositionRange{};
}

// What every unit of one search shares, read back from the context wherever the unit runs.
struct SettingsUnits {
    std::vector<std::uint8_t> cipher;
    std::uint8_t alphabet[ALPHABET_LETTERS] = {};
    TrafficMessage known;  // positions_known, the twenties starts and the cribs
    NgramTable trigrams;
    // The motions and sixes starts are the two axes of the unit numbers, so their order here must
    // be the one search_settings counted with.
    std::vector<Motion> motions;
    std::vector<int> sixes_starts;
};

// One unit of work: one motion and one sixes start, every twenties start left open.
SettingsFound search_unit(const SettingsUnits& units, const Motion& motion, int sixes_start,
                          const std::atomic<bool>* stop) {
    const TrafficMessage& known = units.known;
    const std::vector<std::uint8_t>& cipher = units.cipher;
    const int n = static_cast<int>(cipher.size());
    // Split once before the loops, since the alphabet is the same for each setting tried.
    const LetterSets<std::uint8_t> letters = split_alphabet(units.alphabet);
    std::vector<std::uint8_t> plain(static_cast<std::size_t>(n));
    std::vector<std::int32_t> codes(static_cast<std::size_t>(n));
    SettingsFound best;
    MachineSettings settings;
    settings.motion = motion;
    settings.sixes_start = sixes_start;
    PositionRange ranges[TWENTIES_SWITCHES];
    // Known positions leave one decipherment to the unit; open ones leave 25 * 25 * 25 = 15,625.
    for (int s = 0; s < TWENTIES_SWITCHES; ++s)
        ranges[s] = range_of(known.positions_known, known.settings.twenties_start[s]);
    for (int a = ranges[0].first; a <= ranges[0].last; ++a) {
        // Looked at once for each start of switch 1, so up to 625 decipherments may still run
        // after a stop. What was found until then is returned, possibly nothing.
        if (stop_requested(stop)) return best;
        for (int b = ranges[1].first; b <= ranges[1].last; ++b) {
            for (int c = ranges[2].first; c <= ranges[2].last; ++c) {
                settings.twenties_start[0] = a;
                settings.twenties_start[1] = b;
                settings.twenties_start[2] = c;
                decipher_text(settings, letters, cipher.data(), n, plain.data());
                // The cribs come before the score, so a setting that contradicts one can neither
                // win nor cost a scoring.
                if (!holds_cribs(known.cribs, plain.data(), n)) continue;
                // The scoring reads 32-bit codes, so the deciphered bytes are widened first.
                for (int t = 0; t < n; ++t) codes[static_cast<std::size_t>(t)] = plain[static_cast<std::size_t>(t)];
                const std::int32_t score = score_trigrams(codes.data(), n, units.trigrams);
                // The first setting that holds the cribs is taken whatever its score. After that
                // only a higher score replaces it, so a tie keeps the earliest in the order of
                // switches 1, 2, 3.
                if (!best.found || score > best.score) best = SettingsFound{true, settings, score};
            }
        }
    }
    return best;
}

// The best of the units' results; among equal scores the first.
SettingsFound best_found(const std::vector<SettingsFound>& found) {
    SettingsFound best;
    // Goes by unit number, so if units 3 and 7 tie, unit 3 stays. This extends the tie order of
    // search_unit to the motion and the sixes start, however the units were shared out.
    for (const SettingsFound& unit : found)
        if (unit.found && (!best.found || unit.score > best.score)) best = unit;
    return best;
}

// The most cribs a context may announce; the reader refuses a larger count before it reads one.
constexpr std::size_t MAX_CRIBS = 1000;

std::string settings_context(const SettingsSearch& search, const std::vector<Motion>& motions,
                             const std::vector<int>& sixes_starts) {
    // Whether the motion is known, and the known sixes start, are not written: the lists of
    // motions and sixes starts already reflect them.
    std::string bytes;
    put_array<std::uint8_t>(bytes, *search.cipher);
    bytes.append(reinterpret_cast<const char*>(search.alphabet), ALPHABET_LETTERS);
    const TrafficMessage& known = *search.known;
    put_bytes(bytes, static_cast<std::uint8_t>(known.positions_known ? 1 : 0));
    put_bytes(bytes, known.settings.twenties_start);
    // The count goes ahead of the cribs, as the reader needs it to know where they end and the
    // trigram table begins.
    put_bytes(bytes, static_cast<std::uint64_t>(known.cribs.size()));
    for (const Crib& crib : known.cribs) {
        put_bytes(bytes, crib.position);
        put_array<char>(bytes, crib.text);
    }
    put_table(bytes, *search.trigrams);
    put_array<Motion>(bytes, motions);
    put_array<int>(bytes, sixes_starts);
    return bytes;
}

bool valid_motion(const Motion& motion) {
    const int switches[] = {motion.fast, motion.medium, motion.slow};
    // Each switch is compared with the next one round the circle, which covers all three pairs.
    // Fast 0, medium 1, slow 0 passes twice and fails at k = 2, where slow meets fast again.
    for (int k = 0; k < TWENTIES_SWITCHES; ++k)
        if (switches[k] < 0 || switches[k] >= TWENTIES_SWITCHES || switches[k] == switches[(k + 1) % TWENTIES_SWITCHES])
            return false;
    return true;
}

bool read_settings_context(const std::string& context, SettingsUnits& units) {
    std::size_t at = 0;
    TrafficMessage& known = units.known;
    std::uint64_t cribs = 0;
    std::uint8_t positions_known = 0;
    // The bytes left are counted before the alphabet is copied, because memcpy checks no bounds
    // itself.
    if (!take_letters(context, at, units.cipher, MAX_CIPHER_LETTERS) ||
        context.size() - at < ALPHABET_LETTERS)
        return false;
    std::memcpy(units.alphabet, context.data() + at, ALPHABET_LETTERS);
    at += ALPHABET_LETTERS;
    if (!take_bytes(context, at, positions_known) || positions_known > 1 ||
        !take_bytes(context, at, known.settings.twenties_start) || !take_bytes(context, at, cribs) || cribs > MAX_CRIBS)
        return false;
    known.positions_known = positions_known == 1;
    for (std::uint64_t k = 0; k < cribs; ++k) {
        Crib crib;
        if (!take_bytes(context, at, crib.position) || !take_array<char>(context, at, crib.text, MAX_CIPHER_LETTERS))
            return false;
        known.cribs.push_back(crib);
    }
    // The context must end exactly after the sixes starts; left-over bytes make it fail like
    // missing ones.
    if (!take_table(context, at, units.trigrams) || units.trigrams.form != NgramForm::trigram ||
        !take_array<Motion>(context, at, units.motions, MOTION_COUNT) ||
        !take_array<int>(context, at, units.sixes_starts, SWITCH_POSITIONS) || at != context.size())
        return false;
    // Ranges are checked here once for the whole context, since search_unit uses the motions and
    // starts without looking at them again.
    auto in_range = [](int position) { return position >= 0 && position < SWITCH_POSITIONS; };
    for (const Motion& motion : units.motions)
        if (!valid_motion(motion)) return false;
    for (const int start : units.sixes_starts)
        if (!in_range(start)) return false;
    for (const int start : known.settings.twenties_start)
        if (!in_range(start)) return false;
    return true;
}

// A unit's input is its number: motion (index) times the sixes starts, plus the start's index;
// "" for an input that does not read.
std::string run_settings_unit(const SettingsUnits& units, const std::string& input, const std::atomic<bool>* stop) {
    const int starts = static_cast<int>(units.sixes_starts.size());
    std::size_t at = 0;
    // With 25 sixes starts, unit 57 is motion 57 / 25 = 2 and start index 57 % 25 = 7. An empty
    // list of starts or motions makes the limit 0, so each number is refused before the division.
    int unit = -1;
    if (!take_bytes(input, at, unit) || at != input.size() || unit < 0 ||
        unit >= starts * static_cast<int>(units.motions.size()))
        return std::string();
    const SettingsFound found = search_unit(units, units.motions[static_cast<std::size_t>(unit / starts)],
                                            units.sixes_starts[static_cast<std::size_t>(unit % starts)], stop);
    std::string result;
    // The raw bytes of the struct, which search_settings takes back into a SettingsFound.
    put_bytes(result, found);
    return result;
}

RunUnit settings_runner(const std::string& context, const std::atomic<bool>* stop) {
    return shared_runner<SettingsUnits>(context, stop, read_settings_context, run_settings_unit);
}

// The motions the search tries: all, or the known one.
std::vector<Motion> searched_motions(const TrafficMessage& known) {
    std::vector<Motion> motions;
    // Kept in the order of stage_motion, which thereby decides between motions with equal scores.
    for (int m = 0; m < MOTION_COUNT; ++m) {
        const Motion motion = stage_motion(m);
        if (!known.motion_known || motion == known.settings.motion) motions.push_back(motion);
    }
    return motions;
}

// The sixes starts it tries: the known one, the ones given, or all 25.
std::vector<int> searched_sixes_starts(const SettingsSearch& search) {
    const TrafficMessage& known = *search.known;
    // The given starts count only while the positions are unknown; a known position overrides
    // them.
    if (!known.positions_known && search.sixes_starts && !search.sixes_starts->empty()) return *search.sixes_starts;
    std::vector<int> starts;
    const PositionRange sixes = range_of(known.positions_known, known.settings.sixes_start);
    for (int start = sixes.first; start <= sixes.last; ++start) starts.push_back(start);
    return starts;
}

}  // namespace

const UnitKindEntry SETTINGS_UNITS = {UnitKind::settings_search, settings_runner};

SettingsFound search_settings(const SettingsSearch& search) {
    const std::vector<Motion> motions = searched_motions(*search.known);
    const std::vector<int> sixes_starts = searched_sixes_starts(search);
    const int units = static_cast<int>(motions.size() * sixes_starts.size());
    std::vector<std::string> inputs(static_cast<std::size_t>(units));
    for (int unit = 0; unit < units; ++unit) put_bytes(inputs[static_cast<std::size_t>(unit)], unit);
    // The progress lines count the units done.
    std::atomic<int> done{0};
    const InOrder in_order =
        units_progress(search.reporter, "[settings] " + std::string(search.label), done, units, search.progress_seconds);
    // `done` is shared by the progress lines and the units' ticks, and must outlive this call.
    const std::vector<std::string> results =
        deal_units(search.workers, SETTINGS_UNITS, settings_context(search, motions, sixes_starts), std::move(inputs),
                   unit_ticks(in_order, done));
    // Each entry begins as not found and is read from the result of the same number, which keeps
    // the unit order best_found relies on.
    std::vector<SettingsFound> found(results.size());
    for (std::size_t unit = 0; unit < results.size(); ++unit) {
        std::size_t at = 0;
        take_bytes(results[unit], at, found[unit]);
    }
    return best_found(found);
}

}  // namespace purple
