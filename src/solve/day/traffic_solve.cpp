#include "solve/day/traffic_solve.h"

#include <filesystem>
#include <memory>

#include "solve/day/day_files.h"
#include "solve/day/day_inputs.h"
#include "solve/day/day_resume.h"
#include "solve/day/day_rounds.h"
#include "solve/day/day_sixes_pool.h"
#include "solve/day/day_state.h"
#include "solve/day/day_verdict.h"
#include "solve/day/first_plugboard.h"
#include "solve/day/plugboard_alone.h"
#include "solve/resume/checkpoint.h"
#include "solve/work/stop.h"

namespace purple {

namespace {

// One attempt: its first plugboard (or the checkpoint's, when the day goes on from past it),
// then its rounds. False when a solve alone fails on a file.
bool run_attempt(DayState& state, const std::atomic<bool>& stop, const Reporter& reporter) {
    if (state.resume && state.resume->first_plugboard_done) {
        // The rounds' settings searches follow the pooled letters, found again.
        if (state.alone && !state.pool.done) pool_sixes(state, alone_order(state), stop, reporter);
        take_day(state, state.resume->plugboard, state.resume->messages);
    } else {
        if (!(state.attempt == 0 ? first_plugboard(state, stop, reporter)
                                 : plugboard_alone(state, stop, reporter, MessageKey{})))
            return false;
        if (!stop_requested(&stop)) save_day(state, 1, 0);
        state.resume = nullptr;  // the rounds start afresh
    }
    if (!stop_requested(&stop)) solve_rounds(state, stop, reporter);
    state.resume = nullptr;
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
    if (halt.stop.load()) {
        say(reporter, "Stopped while reading the inputs: nothing searched\n");
        return SOLVE_STOPPED_STATUS;
    }
    start_day_checkpoint(*state, day, resume);
    take_up_resume(*state, reporter);
    do {
        if (!run_attempt(*state, stop, reporter)) return 1;
    } while (!stop_requested(&stop) && next_attempt(*state, reporter));
    // Stopped part-way through an attempt: the better of it and the best before.
    if (stop_requested(&stop) && state->best.kept) settle_best(*state);
    if (!write_day(*state, reporter)) return 1;
    // A day that ended by itself has nothing left to resume.
    if (state->checkpoints && !halt.stop.load()) {
        std::error_code error;
        std::filesystem::remove(checkpoint_path(state->folder, DAY_CHECKPOINT_FILE), error);
    }
    return interrupted(halt) ? SOLVE_STOPPED_STATUS : 0;
}

}  // namespace purple
