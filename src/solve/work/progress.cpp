/*
 * Builds the progress text of the searches and the callbacks that report it. Each estimate scales
 * the elapsed time by the work left over the work done, and passes -1 while nothing is done, which
 * prints as "unknown". For dealt units, the tick from unit_ticks stores the count that the tick
 * from units_progress then reads.
 */
#include "solve/work/progress.h"

#include <chrono>
#include <cstdio>

#include "solve/key/key.h"

namespace purple {

std::string describe_time_left(double seconds) {
    if (seconds < 0) return "unknown";
    // Rounding comes before the split into minutes, so 59.6 seconds prints as "about 1m00s" and
    // not as 60 seconds.
    const long whole = static_cast<long>(seconds + 0.5);
    char text[48];
    if (whole >= 60)
        std::snprintf(text, sizeof text, "about %ldm%02lds", whole / 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "about %lds", whole);
    return text;
}

std::string twenties_progress_lines(const MotionOutcome outcomes[MOTION_COUNT], int combinations_per_motion,
                                    double elapsed_seconds, int sixes_position, const Ciphertext& ciphertext,
                                    const std::string& whole) {
    std::string lines = "[twenties]";
    long done = 0;
    int best = -1;
    for (int m = 0; m < MOTION_COUNT; ++m) {
        done += outcomes[m].combinations;
        // The division cuts off, so 999 of 1000 shows 99% and a motion reaches 100% only when it
        // is finished. combinations_per_motion must not be zero.
        lines += "  " + motion_digits(stage_motion(m)) + " " +
                 std::to_string(100L * outcomes[m].combinations / combinations_per_motion) + "%";
        if (outcomes[m].has_record && (best < 0 || outcomes[m].best.score > outcomes[best].best.score)) best = m;
    }
    const long total = static_cast<long>(MOTION_COUNT) * combinations_per_motion;
    // The pace is taken over all motions together: 300 of 1200 combinations in 60 seconds leaves
    // 60 * 900 / 300 = 180 seconds.
    const double left = done > 0 ? elapsed_seconds * static_cast<double>(total - done) / static_cast<double>(done) : -1;
    lines += "  | time left: " + describe_time_left(left) + whole + "\n";
    if (best < 0) return lines + "[twenties] best: none yet\n";
    const Motion motion = stage_motion(best);
    const FullKey key = key_from_twenties_record(outcomes[best].best, sixes_position, motion);
    return lines + "[twenties] best " + std::to_string(outcomes[best].best.score) + " (motion " + motion_digits(motion) +
           "): " + decipher_key(key, ciphertext, PREVIEW_LETTERS) + "\n";
}

std::string restart_progress_lines(int round, int rounds, int sweeps_done, int sweeps, double elapsed_seconds,
                                   const FullKey& best, const Ciphertext& ciphertext, const std::string& whole) {
    // Both sweep counts span all rounds, not the current one. With 20 of 100 sweeps done in 40
    // seconds, 2 * 80 = 160 seconds are left.
    const double left = sweeps_done > 0 ? elapsed_seconds / sweeps_done * (sweeps - sweeps_done) : -1;
    return "[restarts] round " + std::to_string(round) + " of " + std::to_string(rounds) + ", " +
           std::to_string(sweeps > 0 ? 100 * sweeps_done / sweeps : 0) +
           "% | time left for all rounds: " + describe_time_left(left) + whole + "\n[restarts] best " +
           std::to_string(best.score) + " (motion " + motion_digits(best.settings.motion) +
           "): " + decipher_key(best, ciphertext, PREVIEW_LETTERS) + "\n";
}
std::string units_progress_line(const std::string& label, int finished, int units, double elapsed_seconds) {
    const double left = finished > 0 ? elapsed_seconds / finished * (units - finished) : -1;
    // A search with no units shows 100%, as there is nothing to wait for.
    return label + " " + std::to_string(units > 0 ? 100 * finished / units : 100) +
           "% | time left: " + describe_time_left(left) + "\n";
}

InOrder units_progress(const Reporter* reporter, const std::string& label, const std::atomic<int>& done, int units,
                       int seconds) {
    InOrder in_order;
    in_order.tick_seconds = seconds;
    if (reporter) {
        const auto began = std::chrono::steady_clock::now();
        // `done` is held by reference and the reporter by pointer, so both must outlive the tick;
        // the label is copied. Without a reporter no tick is set here.
        in_order.tick = [reporter, label, &done, units, began] {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            report_progress(*reporter, units_progress_line(label, done.load(), units, elapsed));
        };
    }
    return in_order;
}

UnitTicks unit_ticks(const InOrder& in_order, std::atomic<int>& done, int first) {
    UnitTicks ticks;
    ticks.seconds = in_order.tick_seconds;
    if (in_order.tick)
        ticks.tick = [tick = in_order.tick, &done, first](int finished) {
            // The count is stored first because the tick reads it: with 40 units from earlier
            // batches and 5 finished now, it reports 45.
            done = first + finished;
            tick();
        };
    return ticks;
}

}  // namespace purple
