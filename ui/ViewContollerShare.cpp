/*
 * Opens the share view in the Chinese red-packet mode while task 50002 is listed with a status
 * other than 1.
 */
#include "core/RedPacketData.h"
#include "ui/ViewContoller.h"

void ViewContoller::ShowShare() {
    constexpr int kShareTaskId = 50002;
    RedPacketData* data = RedPacketData::Instance.Get();
    if (!data || !RedPacketData::IsChineseRedPacket()) return;
    const RedPacketTaskModel* task = data->GetTaskData(kShareTaskId);
    if (task && task->status != 1) CreateView(ENUM_VIEWS::Share);
}
