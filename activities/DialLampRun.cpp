/*
 * Moves a lamp round a ring of cells to a target fixed before the first step. Start works out the
 * step count, Step advances one cell, and the routine alternates steps with waits until the run
 * ends or its generation is replaced.
 */
#include "activities/DialLampRun.h"

#include <algorithm>

// Both bases are multiples of 8, so the run ends on the target: from 6 to 2, d = -4 gives 28
// steps, and (6 + 28) % 8 = 2.
int DialLampRun::RunSteps(int from, int target) {
    const int d = target - from;
    return d <= 0 ? 32 + d : 24 + d;
}

float DialLampRun::StepWait(int remaining, int stopCount) {
    if (remaining > stopCount) return 0.1f;
    return 0.1f + 0.06f * static_cast<float>(stopCount - remaining);
}

int DialLampRun::TargetCell(const std::vector<int>& cellPrizeIds, int prizeId, float draw) {
    for (int i = static_cast<int>(cellPrizeIds.size()) - 1; i >= 0; --i)
        if (cellPrizeIds[static_cast<size_t>(i)] == prizeId) return i;
    return draw > 0.1f ? 0 : 6;
}

void DialLampRun::Start(int target, int stopCount) {
    target_ = std::clamp(target, 0, CellCount - 1);
    _TotalRunCount = RunSteps(_curSelectIndex, target_);
    _curRunCount = 0;
    _RandomStopCount = stopCount;
    running_ = true;
    ++generation_;
}

int DialLampRun::Step() {
    if (!running_) return _curSelectIndex;
    ++_curRunCount;
    // _curSelectIndex stays on the starting cell until the last step, so the offset is the number
    // of steps done.
    const int lit = (_curSelectIndex + _curRunCount) % CellCount;
    if (_curRunCount >= _TotalRunCount) {
        _curSelectIndex = (_curSelectIndex + _TotalRunCount) % CellCount;
        running_ = false;
    }
    return lit;
}

bool DialLampRun::FinishNow() {
    if (!running_) return false;
    _curSelectIndex = (_curSelectIndex + _TotalRunCount) % CellCount;
    _curRunCount = _TotalRunCount;
    running_ = false;
    // A routine still waiting sees the changed number when it wakes, even if another run has
    // started by then.
    ++generation_;
    return true;
}

engine::Routine PlayDialLampRun(DialLampRun& run, std::function<void(int)> light, std::function<void()> finished) {
    const int generation = run.Generation();
    while (run.Running() && run.Generation() == generation) {
        const int lit = run.Step();
        if (light) light(lit);
        if (!run.Running()) {
            if (finished) finished();
            co_return;
        }
        co_await engine::WaitSeconds{run.NextWait()};
    }
}
