// The lobby rain's counters over its reward-server task.
#include "core/RedPacketData.h"

namespace {
// Works out the remaining rain packs and their prize from the PACK_RAIN task, giving 0 when the
// list lacks it.
constexpr int kRainTaskId = static_cast<int>(RedPacketData::EventTaskID::PACK_RAIN);
}

int RedPacketData::GetRainPackCount() const {
    const RedPacketTaskModel* task = GetTaskData(kRainTaskId);
    // A taskCount of 10 with 4 finished leaves 6.
    return task ? task->taskCount - task->taskFinishCount : 0;
}

int RedPacketData::GetRainPackPrize() const {
    const RedPacketTaskModel* task = GetTaskData(kRainTaskId);
    return task ? task->prize : 0;
}
