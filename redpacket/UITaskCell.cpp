/*
 * Shows one task as a list row: InitData copies the task, and InitView writes every part of the
 * row from that copy. The watch-video row has its own rules because UITaskView merges a whole
 * chain into it: it counts towards 100 and shows the summed prizeTotal, while other rows use their
 * own target count and prize.
 */
#include "redpacket/UITaskCell.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(UITaskCell);

namespace {

constexpr int kInviteShareTaskId = 50010;
constexpr int kVideoRowFullCount = 100;
constexpr int kTaskCellFinished = 1;
constexpr int kTaskCellRunning = 0;

}  // namespace

void UITaskCell::Start() {
    if (RedPacketData::IsChineseRedPacket()) Util::RestImg(completeImg.Get(), "Art/RedPacket/Tasks/uis_task_finish_cn");
}

void UITaskCell::InitData(const RedPacketTaskModel& item) {
    data = item;
    InitView();
}

float UITaskCell::ProgressFill(const RedPacketTaskModel& task) {
    // A running chain with 25 videos fills 25 / 100 = 0.25; one that is not running is full
    // whatever its count.
    if (task.target.targetId == RedPacketData::WATCH_VIDIO_COUNT) {
        if (task.status != kTaskCellRunning) return 1.0f;
        return static_cast<float>(task.taskFinishCount) / kVideoRowFullCount;
    }
    // Also keeps the division below from dividing by zero.
    if (task.target.targetCount <= 0) return 0.0f;
    // Without the casts, 3 of 5 would be an integer division giving 0 instead of 0.6.
    return static_cast<float>(task.target.targetFinishCount) / static_cast<float>(task.target.targetCount);
}

std::string UITaskCell::Title(const RedPacketTaskModel& task) {
    if (task.taskId != kInviteShareTaskId) return RedPacketData::GetTaskName(task.target.targetId, RedPacketData::FINISH_COUNT);
    // A finish count of 0 or 1 picks the first or second text; any other count picks the third.
    const char* key = task.taskFinishCount == 0   ? "Text_task_share_1"
                      : task.taskFinishCount == 1 ? "Text_task_share_2"
                                                  : "Text_task_share_3";
    return Format(LocalizeUtil::GetText(key), std::to_string(task.target.targetExtra));
}

void UITaskCell::InitView() {
    auto set = [](const engine::Ref<engine::Text>& t, const std::string& text) {
        if (engine::Text* label = t.Get()) label->SetText(text);
    };
    set(textName, Title(data));
    bool done = false;
    if (data.target.targetId == RedPacketData::WATCH_VIDIO_COUNT) {
        set(textReward, Format(LocalizeUtil::GetText("Task_count_ap"), static_cast<float>(data.prizeTotal) / 10000.0f));
        set(textCount, std::to_string(data.taskFinishCount));
        // A merged row without a running task is a chain finished for the day.
        done = data.taskFinishCount >= kVideoRowFullCount || data.status != kTaskCellRunning;
    } else {
        // The Chinese mode shows the prize in points; the other mode shows it as money, so 2500
        // becomes 0.25.
        if (RedPacketData::IsChineseRedPacket())
            set(textReward, Format(LocalizeUtil::GetText("Text_exchange_tip_ap"), data.prize, ""));
        else
            set(textReward, Format(LocalizeUtil::GetText("Text_exchange_tip_ap1"), static_cast<float>(data.prize) / 10000.0f, ""));
        set(textCount, Format("{0}/{1}", data.target.targetFinishCount, data.target.targetCount));
        // Status alone decides here: a row at 5/5 gets its mark only when its status is finished.
        done = data.status == kTaskCellFinished;
    }
    if (engine::Image* bar = progress.Get()) bar->SetFillAmount(ProgressFill(data));
    if (engine::GameObject* mark = imageOver.Get()) mark->SetActive(done);
}
