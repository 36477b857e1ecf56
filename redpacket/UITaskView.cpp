/*
 * Turns the reward task list into visible rows and a balance line. InitView writes the balance,
 * has BuildRows filter, merge and reorder copies of the tasks, then instantiates the template for
 * each result and lets UITaskCell fill it. BuildRows is static and works from its argument alone.
 * Without a RedPacketData the view shows no task rows and a balance of 0.
 */
#include "redpacket/UITaskView.h"

#include <optional>

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "redpacket/UITaskCell.h"

VEX_REGISTER_COMPONENT(UITaskView);

namespace {

constexpr int kTaskRowHidden = 2;
constexpr int kTaskRowRunning = 0;

// Wheel spins, the sign-ins, the reported rewards, the voucher, rain and the flying box
// configure their features and are not listed.
bool IsUnlistedTarget(int targetId) {
    // The second test is a range, so any id placed between SIGN and FLY_BOX is left out as well.
    return targetId == RedPacketData::ROTATE_WHEEL_COUNT ||
           (targetId >= RedPacketData::SIGN && targetId <= RedPacketData::FLY_BOX);
}

}  // namespace

std::vector<RedPacketTaskModel> UITaskView::BuildRows(const std::vector<RedPacketTaskModel>& tasks) {
    std::vector<RedPacketTaskModel> rows;
    std::optional<RedPacketTaskModel> running, login;
    std::vector<RedPacketTaskModel> finishedVideos;
    for (const RedPacketTaskModel& task : tasks) {
        if (task.status == kTaskRowHidden) continue;
        const int target = task.target.targetId;
        // Runs before the unlisted test, so an unfinished login task is held back for the end of
        // the list whatever that test says. A finished one falls through and is treated like other
        // tasks.
        if (target == RedPacketData::LOGIN_COUNT && task.taskFinishCount < task.taskCount) {
            login = task;
            login->taskCount = 1;
            continue;
        }
        if (IsUnlistedTarget(target)) continue;
        if (target == RedPacketData::WATCH_VIDIO_COUNT) {
            RedPacketTaskModel video = task;
            // The prize is per video: 50 with 3 finished gives 150. UITaskCell shows this total,
            // not prize.
            video.prizeTotal = video.prize * video.taskFinishCount;
            if (video.status != kTaskRowRunning)
                finishedVideos.push_back(video);
            else
                running = video;  // several running: the last one wins
            continue;
        }
        rows.push_back(task);
    }
    // The merged row counts every video of the chain: finished tasks by their count, the
    // running one by its progress.
    std::optional<RedPacketTaskModel> merged = running;
    size_t first = 0;
    // With nothing running, the first finished task becomes the base; starting the loop at 1 keeps
    // it from being added twice.
    if (!merged && !finishedVideos.empty()) {
        merged = finishedVideos.front();
        first = 1;
    }
    if (merged) {
        for (size_t i = first; i < finishedVideos.size(); ++i) {
            // With a running task at 3 videos and finished tasks of 5 and 10, the row shows 3 + 5
            // + 10 = 18. The status stays that of the base task, which is how UITaskCell tells a
            // running chain from a finished one.
            merged->taskFinishCount += finishedVideos[i].taskCount;
            merged->prizeTotal += finishedVideos[i].prizeTotal;
        }
        rows.push_back(*merged);
    }
    if (login) rows.push_back(*login);
    return rows;
}

void UITaskView::InitView(ENUM_VIEWS id) {
    InitTitle(id);
    // A view marked as closed by the layer builds no rows.
    if (closedByLayer) return;
    UpdateApView();
    if (engine::Text* key = labMyScoreKey.Get()) key->SetText(LocalizeUtil::GetText("myscore"));
    engine::GameObject* cell = itemcell.Get();
    if (!cell) return;
    RedPacketData* data = RedPacketData::Instance.Get();
    const std::vector<RedPacketTaskModel> rows =
        BuildRows(data ? data->GetTaskList() : std::vector<RedPacketTaskModel>{});
    // Without a container the rows are placed beside the template, under the same parent.
    engine::Transform* parent = cellContainer ? static_cast<engine::Transform*>(cellContainer.Get()) : cell->transform()->parent();
    for (const RedPacketTaskModel& task : rows) {
        engine::GameObject* row = engine::Instantiate(cell, parent);
        if (!row) continue;
        row->SetActive(true);
        if (auto* filler = row->GetComponent<UITaskCell>()) filler->InitData(task);
    }
    // Left visible, the template would stand among the rows as an unfilled one.
    cell->SetActive(false);
}

void UITaskView::UpdateApView() {
    engine::Text* value = labMyScoreValue.Get();
    if (!value) return;
    RedPacketData* data = RedPacketData::Instance.Get();
    const int score = data ? data->score : 0;
    // A score of 12500 is worth 1.25.
    const float money = static_cast<float>(score) / 10000.0f;
    if (!RedPacketData::IsChineseRedPacket()) {
        value->SetText(Format(LocalizeUtil::GetText("about_money"), money));
        return;
    }
    // Built from the inside out: the money text is wrapped in a colour, then in a size, and
    // appended to the plain points.
    const std::string rmb = Format(LocalizeUtil::GetText("Text_exchange_rmb"), money);
    const std::string coloured = Format(LocalizeUtil::GetText("Text_color"), "#FFE30E", rmb);
    value->SetText(std::to_string(score) + Format(LocalizeUtil::GetText("Text_size"), 30, coloured));
}
