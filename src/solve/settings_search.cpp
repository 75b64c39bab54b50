/*
 * Finds the motion and start positions that make one message read best under a given alphabet, by
 * deciphering with each allowed setting and scoring the trigrams. search_settings splits the work
 * into units of one motion and one sixes start, runs them on several threads and merges their
 * results in unit order; each unit tries the twenties starts itself. Settings whose plain text
 * breaks a crib are dropped before scoring. Whatever is already known of the message narrows the
 * loops.
 */
#include "solve/settings_search.h"

#include <atomic>
#include <cstring>
#include <string>

#include "engine/thread_pool.h"
#include "solve/motions.h"
#include "solve/progress.h"

namespace purple {

namespace {

// The values a switch's start position takes: the known one, or all 25.
struct PositionRange {
    // Both ends are included and count from 0.
    int first = 0;
    int last = SWITCH_POSITIONS - 1;
};

// A known position becomes a range of one value, so the search loops need no separate case for it.
PositionRange range_of(bool known, int position) {
    return known ? PositionRange{position, position} : PositionRange{};
}

// One unit of work: one motion and one sixes start, every twenties start left open.
SettingsFound search_unit(const SettingsSearch& search, const Motion& motion, int sixes_start) {
    const TrafficMessage& known = *search.known;
    const std::vector<std::uint8_t>& cipher = *search.cipher;
    const int n = static_cast<int>(cipher.size());
    const LetterSets<std::uint8_t> letters = split_alphabet(search.alphabet);
    std::vector<std::uint8_t> plain(static_cast<std::size_t>(n));
    std::vector<std::int32_t> codes(static_cast<std::size_t>(n));
    SettingsFound best;
    MachineSettings settings;
    settings.motion = motion;
    settings.sixes_start = sixes_start;
    PositionRange ranges[TWENTIES_SWITCHES];
    for (int s = 0; s < TWENTIES_SWITCHES; ++s)
        ranges[s] = range_of(known.positions_known, known.settings.twenties_start[s]);
    for (int a = ranges[0].first; a <= ranges[0].last; ++a) {
        // Looked at once per value of the first switch, that is after at most 25 x 25 = 625
        // decipherments. A stopped unit hands back its best so far, which may be nothing.
        if (search.stop && search.stop->load()) return best;
        for (int b = ranges[1].first; b <= ranges[1].last; ++b) {
            for (int c = ranges[2].first; c <= ranges[2].last; ++c) {
                settings.twenties_start[0] = a;
                settings.twenties_start[1] = b;
                settings.twenties_start[2] = c;
                decipher_text(settings, letters, cipher.data(), n, plain.data());
                if (!holds_cribs(known.cribs, plain.data(), n)) continue;
                // The trigram scorer takes 32-bit codes, so the deciphered bytes are widened
                // first.
                for (int t = 0; t < n; ++t) codes[static_cast<std::size_t>(t)] = plain[static_cast<std::size_t>(t)];
                const std::int32_t score = score_trigrams(codes.data(), n, *search.trigrams);
                // Only a strictly higher score replaces the best, so among equals the first
                // setting tried wins.
                if (!best.found || score > best.score) best = SettingsFound{true, settings, score};
            }
        }
    }
    return best;
}

}  // namespace

// True when no crib contradicts the plain text. A crib that cannot be tested within n letters does
// not count against it.
bool holds_cribs(const std::vector<Crib>& cribs, const std::uint8_t* plain, int n) {
    for (const Crib& crib : cribs) {
        const int length = static_cast<int>(crib.text.size());
        if (crib.position != UNKNOWN_CRIB_PLACE) {
            // Crib positions count from 1. With n = 100, a crib of 10 letters at position 91 ends
            // at 100 and is tested; at 95 it would end at 104 and is skipped whole.
            if (crib.position - 1 + length > n) continue;  // past the letters searched: no test
            if (std::memcmp(plain + crib.position - 1, crib.text.data(), static_cast<std::size_t>(length)) != 0)
                return false;
            continue;
        }
        // Without this, a crib longer than the text would be found nowhere and would reject every
        // setting.
        if (length > n) continue;
        bool anywhere = false;
        for (int t = 0; t + length <= n && !anywhere; ++t)
            anywhere = std::memcmp(plain + t, crib.text.data(), static_cast<std::size_t>(length)) == 0;
        if (!anywhere) return false;
    }
    return true;
}

SettingsFound search_settings(const SettingsSearch& search) {
    const TrafficMessage& known = *search.known;
    std::vector<Motion> motions;
    for (int m = 0; m < MOTION_COUNT; ++m) {
        const Motion motion = stage_motion(m);
        const Motion& given = known.settings.motion;
        if (!known.motion_known || (motion.fast == given.fast && motion.medium == given.medium && motion.slow == given.slow))
            motions.push_back(motion);
    }
    std::vector<int> sixes_starts;
    const PositionRange sixes = range_of(known.positions_known, known.settings.sixes_start);
    // The caller's list of sixes starts counts only while the positions are unknown; a missing or
    // empty list means every start.
    if (!known.positions_known && search.sixes_starts && !search.sixes_starts->empty())
        sixes_starts = *search.sixes_starts;
    else
        for (int start = sixes.first; start <= sixes.last; ++start) sixes_starts.push_back(start);
    const int starts = static_cast<int>(sixes_starts.size());
    // Unit u stands for motion u / starts and sixes start u % starts. With 25 starts, unit 53 is
    // motion 2 and start 3 of their lists.
    const int units = static_cast<int>(motions.size()) * starts;
    // Each unit writes only its own slot, so the threads need no lock for the results.
    std::vector<SettingsFound> found(static_cast<std::size_t>(units));
    std::atomic<int> done{0};
    InOrder in_order =
        units_progress(search.reporter, "[settings] " + std::string(search.label), done, units, search.progress_seconds);
    parallel_for_in_order(
        units, search.threads,
        [&](int unit, int) {
            found[static_cast<std::size_t>(unit)] =
                search_unit(search, motions[static_cast<std::size_t>(unit / starts)],
                            sixes_starts[static_cast<std::size_t>(unit % starts)]);
            ++done;
        },
        in_order);
    // Merged in unit order with a strict comparison, so a tie goes to the lower unit whichever
    // thread ended first. `found` stays false when no setting passed the cribs.
    SettingsFound best;
    for (const SettingsFound& unit : found)
        if (unit.found && (!best.found || unit.score > best.score)) best = unit;
    return best;
}

}  // namespace purple
