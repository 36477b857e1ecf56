#pragma once
// The lamp run of an eight-cell prize dial: from the lit cell it steps round at least three
// whole turns and slows onto the target over its last steps. Pure state; Play drives it as a
// timed routine of any host behaviour.
//
//   d = target - lit; steps = 32 + d when d <= 0, else 24 + d (25 to 32 steps);
//   each step lights (lit + steps done) mod 8; with r steps left the next waits 0.1 s while
//   r > the stop count, else 0.1 + 0.06 * (stop count - r) s.
#include <functional>
#include <vector>

#include "engine/Routine.h"

class DialLampRun {
public:
    static constexpr int CellCount = 8;

    int _curSelectIndex = 0;   // the lit cell; the target once a run ends
    int _TotalRunCount = 0;    // steps of the run
    int _curRunCount = 0;      // steps done
    int _RandomStopCount = 0;  // the slowing steps at the end

    static int RunSteps(int from, int target);
    static float StepWait(int remaining, int stopCount);
    // The last cell of the prize; a prize on no cell gives cell 0 when the draw (uniform in
    // [0, 1]) is above 0.1, else cell 6.
    static int TargetCell(const std::vector<int>& cellPrizeIds, int prizeId, float draw);

    // Starts a run from the lit cell onto the target.
    void Start(int target, int stopCount);
    bool Running() const { return running_; }
    int Target() const { return target_; }
    // One step: the cell it lights. The step that ends the run makes the target the lit cell.
    int Step();
    // The wait after the step just made (only while the run goes on).
    float NextWait() const { return StepWait(_TotalRunCount - _curRunCount, _RandomStopCount); }
    // Ends the run at once on its target; false when none was running.
    bool FinishNow();
    // Changes with every start and every finish at once: a routine of an earlier run ends
    // without a word.
    int Generation() const { return generation_; }

private:
    bool running_ = false;
    int generation_ = 0;
    int target_ = 0;
};

// Runs the lamp on the host: `light` after every step with the cell lit, `finished` once the
// run has ended by its last step (not when it was stopped, finished at once or started again).
engine::Routine PlayDialLampRun(DialLampRun& run, std::function<void(int)> light, std::function<void()> finished);
