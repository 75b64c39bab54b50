/*
 * Estimates the time left for a whole solve from amounts of work and the pace measured so far.
 * begin_step has to be called as each step starts, since it adds the step before to the totals and
 * restarts the step's clock; the other functions only read that state.
 */
#include "solve/work/time_left.h"

#include <algorithm>

#include "solve/work/progress.h"

namespace purple {

namespace {

double seconds_since(SolveTime::Clock::time_point from) {
    return std::chrono::duration<double>(SolveTime::Clock::now() - from).count();
}

}  // namespace

void begin_step(SolveTime& time, double step_work, double later_work, double closing_work) {
    const SolveTime::Clock::time_point now = SolveTime::Clock::now();
    // The step that ends counts with its full planned work. A step with no work adds neither work
    // nor seconds, so its time stays out of the pace.
    if (time.step_work > 0) {
        time.done_work += time.step_work;
        time.done_seconds += std::chrono::duration<double>(now - time.step_began).count();
    }
    time.step_work = step_work;
    time.step_began = now;
    time.later_work = later_work;
    time.closing_work = closing_work;
}

double solve_seconds_left(const SolveTime& time, double step_share) {
    const double share = std::clamp(step_share, 0.0, 1.0);
    const double step_seconds = seconds_since(time.step_began);
    const double work = time.done_work + time.step_work * share;
    if (work <= 0 || share <= 0) return -1;
    const double pace = (time.done_seconds + step_seconds) / work;
    // The current step is judged by its own speed, later work by the overall pace. With 10 work
    // done in 20 seconds, and a step of 10 half done after 10 seconds, the step needs 10 more; 10
    // of later and closing work at 30 / 15 = 2 seconds each adds 20, giving 30.
    const double step_left = step_seconds / share * (1 - share);
    return step_left + (time.later_work + time.closing_work) * pace;
}

std::string whole_solve_text(const SolveTime& time, double step_share) {
    const double left = solve_seconds_left(time, step_share);
    const std::string head = " | " + time.label + ": ";
    if (left < 0) return head + "unknown";
    // The maximum time point stands for no deadline. A deadline is named only when it comes before
    // the estimate, and one already past counts as 0 seconds.
    if (time.deadline != SolveTime::Clock::time_point::max()) {
        const double limit_left =
            std::max(0.0, std::chrono::duration<double>(time.deadline - SolveTime::Clock::now()).count());
        if (limit_left < left) return head + "at most " + describe_time_left(limit_left) + ", the time limit";
    }
    if (time.later_work > 0) return head + "at most " + describe_time_left(left) + ", if no key reads sooner";
    return head + describe_time_left(left);
}

}  // namespace purple
