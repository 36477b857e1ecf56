// The lamp run of a prize dial: its steps by where it starts and stops, the slowing waits, the
// target of a prize on no cell, and a run ended at once.
#include <gtest/gtest.h>

#include <vector>

#include "activities/DialLampRun.h"

namespace {

// A run takes three full turns of 8 cells plus the way forward to the target, and a target equal
// to the start counts as 8, not 0. So 0 to 3 gives 24 + 3 = 27, 7 to 0 gives 24 + 1 = 25, and 5 to
// 5 gives 24 + 8 = 32.
TEST(DialLampRunTest, RunsAtLeastThreeTurnsOntoItsTarget) {
    struct Case {
        int from, target, steps;
    };
    for (Case c : {Case{0, 0, 32}, Case{5, 5, 32}, Case{0, 3, 27}, Case{2, 7, 29}, Case{6, 1, 27}, Case{7, 0, 25}, Case{1, 0, 31}}) {
        DialLampRun run;
        // Set before Start, because the step count depends on the cell the run leaves from.
        run._curSelectIndex = c.from;
        run.Start(c.target, 4);
        EXPECT_EQ(run._TotalRunCount, c.steps) << c.from << " to " << c.target;
        std::vector<int> lit;
        while (run.Running()) lit.push_back(run.Step());
        // An assertion rather than an expectation: front and back below must not be called on an
        // empty list.
        ASSERT_EQ(static_cast<int>(lit.size()), c.steps);
        EXPECT_EQ(lit.front(), (c.from + 1) % 8) << "the first step lights the next cell";
        EXPECT_EQ(lit.back(), c.target);
        EXPECT_EQ(run._curSelectIndex, c.target);
    }
}

// From cell 0 to 3 is 27 steps but only 26 waits, as nothing is waited for after the last one.
// With a stop count of 4 the wait grows by 0.06 for each step under 4 remaining, so 3, 2 and 1
// left give 0.16, 0.22 and 0.28. One left of 7 gives 0.1 + 6 * 0.06 = 0.46.
TEST(DialLampRunTest, TheLastStepsSlowDownByTheStopCount) {
    DialLampRun run;
    run.Start(3, 4);
    std::vector<float> waits;
    while (true) {
        run.Step();
        if (!run.Running()) break;
        waits.push_back(run.NextWait());
    }
    ASSERT_EQ(waits.size(), 26u);
    for (size_t i = 0; i + 4 < waits.size(); ++i) EXPECT_FLOAT_EQ(waits[i], 0.1f) << i;
    const std::vector<float> last(waits.end() - 4, waits.end());
    const std::vector<float> want = {0.1f, 0.16f, 0.22f, 0.28f};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(last[i], want[i], 1e-6) << i;
    EXPECT_NEAR(DialLampRun::StepWait(1, 7), 0.46f, 1e-6);
}

// Prizes 10 and 1 each stand on two cells and the later one is expected, 4 and 7. Prize 99 stands
// on none, so the draw decides: up to and including 0.1 gives cell 6, above it cell 0.
TEST(DialLampRunTest, APrizeOnNoCellStopsOnCellZeroOrSix) {
    const std::vector<int> cells = {10, 1, 2, 3, 10, 4, 5, 1};
    struct Case {
        int prize;
        float draw;
        int target;
    };
    for (Case c : {Case{10, 0.5f, 4}, Case{1, 0.0f, 7}, Case{3, 1.0f, 3}, Case{99, 0.11f, 0}, Case{99, 1.0f, 0}, Case{99, 0.1f, 6},
                   Case{99, 0.0f, 6}})
        EXPECT_EQ(DialLampRun::TargetCell(cells, c.prize, c.draw), c.target) << c.prize << " at " << c.draw;
}

TEST(DialLampRunTest, FinishingAtOnceLandsOnTheTargetAndEndsTheOldRoutine) {
    DialLampRun run;
    run._curSelectIndex = 2;
    run.Start(6, 5);
    const int generation = run.Generation();
    run.Step();
    run.Step();
    EXPECT_TRUE(run.FinishNow());
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(run._curSelectIndex, 6);
    EXPECT_EQ(run._curRunCount, run._TotalRunCount);
    // The changed generation is how a routine started for the old run can tell that it no longer
    // owns the dial.
    EXPECT_NE(run.Generation(), generation);
    EXPECT_FALSE(run.FinishNow()) << "nothing left to finish";
}

}  // namespace
