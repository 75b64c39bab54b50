/*
 * Checks how the time left in a solve is worked out, put into words and carried from step to step.
 * The clock tests set a step's start back from now instead of sleeping, so elapsed times are only
 * near the intended ones and the seconds are compared within half a second. The plan test then
 * checks the work units that such an estimate is fed with.
 */
#include "solve/work/time_left.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "solve/message/candidate_plan.h"
#include "solve/message/work_plan.h"

namespace purple {
namespace {

using Clock = SolveTime::Clock;

// A solve that finished 1000 units in 10 s and is half way through a step of 1000 units that
// began 10 s ago.
SolveTime half_way(double later_work) {
    SolveTime time;
    time.done_work = 1000;
    time.done_seconds = 10;
    time.step_work = 1000;
    time.step_began = Clock::now() - std::chrono::seconds(10);
    time.later_work = later_work;
    time.closing_work = 0;
    return time;
}

TEST(TimeLeftTest, TheRestOfTheStepAtItsPaceAndTheLaterStepsAtTheSolvesPace) {
    // The step's other half takes 10 s more; 3000 units at 20 s per 1500 units take 40 s.
    EXPECT_NEAR(solve_seconds_left(half_way(3000), 0.5), 50.0, 0.5);
    EXPECT_NEAR(solve_seconds_left(half_way(0), 0.5), 10.0, 0.5);
    // With nothing done and nothing under way there is no pace to go by; the negative result
    // stands for that, and whole_solve_text words the same state as unknown.
    EXPECT_LT(solve_seconds_left(SolveTime{}, 0.0), 0);
}

TEST(TimeLeftTest, SaysWhenItIsAnUpperBoundAndWhenTheTimeLimitEndsTheSolveFirst) {
    struct Case {
        double later_work;
        int deadline_seconds;  // from now; 0: none
        const char* text;
    };
    // Later work turns "about" into "at most", since a key that reads may end the solve first. A
    // deadline is named only when it comes before the estimate: 30 s cuts off 50 s, 600 s does
    // not.
    const Case cases[] = {
        {3000, 0, " | whole solve: at most about 50s, if no key reads sooner"},
        {0, 0, " | whole solve: about 10s"},
        {3000, 30, " | whole solve: at most about 30s, the time limit"},
        {3000, 600, " | whole solve: at most about 50s, if no key reads sooner"},
    };
    for (const Case& c : cases) {
        SolveTime time = half_way(c.later_work);
        if (c.deadline_seconds > 0) time.deadline = Clock::now() + std::chrono::seconds(c.deadline_seconds);
        EXPECT_EQ(whole_solve_text(time, 0.5), c.text) << c.later_work << " " << c.deadline_seconds;
    }
    EXPECT_EQ(whole_solve_text(SolveTime{}, 0.0), " | whole solve: unknown");
}

TEST(TimeLeftTest, BeginningAStepCountsTheLastOneAsDone) {
    SolveTime time;
    begin_step(time, 500, 2000, 100);
    time.step_began = Clock::now() - std::chrono::seconds(5);
    // The second call must see the backdated start: it moves the 500 units and their 5 s into the
    // done totals before it puts the new step's figures in place.
    begin_step(time, 800, 1200, 100);
    EXPECT_EQ(time.done_work, 500);
    EXPECT_NEAR(time.done_seconds, 5.0, 0.5);
    EXPECT_EQ(time.step_work, 800);
    EXPECT_EQ(time.later_work, 1200);
}

TEST(WorkPlanTest, TheLaterStepsAreThoseOfEveryCandidateAfterTheStepUnderWay) {
    SolveSettings settings;
    settings.switch1_from = 25;
    for (const int n : {150, 250, 450, 1000}) {
        const int candidates = 3 + SIXES_PROBES;
        double all = 0;
        std::size_t last = 0;
        for (int k = 0; k < candidates; ++k) {
            const std::vector<CandidateStep> steps = candidate_steps(settings, n, k);
            for (const CandidateStep step : steps) all += step_work(settings, n, k, step);
            // Ends as the index of the last candidate's last step. Each candidate needs at least
            // one step, or the unsigned subtraction would wrap.
            last = steps.size() - 1;
        }
        const double first = step_work(settings, n, 0, candidate_steps(settings, n, 0)[0]);
        // The tolerance is relative because the two sums may add their doubles in a different
        // order.
        EXPECT_NEAR(later_work(settings, n, 0, 0, candidates), all - first, 1e-6 * all) << n;
        EXPECT_EQ(later_work(settings, n, candidates - 1, last, candidates), 0) << n;
    }
}

}  // namespace
}  // namespace purple
