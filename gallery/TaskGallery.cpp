// Gallery entries of the task list (a day under way, and a day with every task done) and of
// the lottery-ticket tip over the lobby.
#include <vector>

#include "core/RedPacketData.h"
#include "core/SceneControlManager.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gallery.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/ViewGallery.h"
#include "redpacket/MoneyPopTip.h"
#include "ui/ViewContoller.h"

namespace {

// Feeds hand-made data to the task list and freezes a ticket tip, so that each screen shows a
// known state. A task entry hands its table to OpenTaskView, which gets the view layer, then
// copies the rows into the shared reward client, and creates the view last so that it finds them.
// The ticket entry works over time instead: it adds a behaviour that polls each frame until the
// lobby is up, asks for the tip, and pauses it once fully visible.
struct TaskRowSample {
    // The tables below fill these by position, so a reordered field shifts values without an
    // error. {50010, 0, 10000, 3, 1, 0, 1005, 10} is a prize of 10000 with 1 of 3 done, status 0,
    // target 1005 and extra 10.
    int taskId, preTaskId, prize, taskCount, taskFinishCount, status, targetId, targetExtra;
};

// A client that never starts its session, holding these tasks and a balance of 12.3456.
void TaskGallerySample(const std::vector<TaskRowSample>& rows) {
    RedPacketData* data = viewgallery::ClosedRewardClient();
    data->score = 123456;
    // The client may be one that was published earlier, so its old tasks go first; otherwise a
    // second entry would append to them.
    data->taskLisk.clear();
    for (const TaskRowSample& r : rows) {
        RedPacketTaskModel t;
        t.taskId = r.taskId;
        t.preTaskId = r.preTaskId;
        t.prize = r.prize;
        t.taskCount = r.taskCount;
        t.taskFinishCount = r.taskFinishCount;
        t.status = r.status;
        t.target.targetType = RedPacketData::FINISH_COUNT;
        t.target.targetId = r.targetId;
        t.target.targetExtra = r.targetExtra;
        t.target.targetCount = r.taskCount;
        t.target.targetFinishCount = r.taskFinishCount;
        // Rows keep the finished count at or below the full count, so this never goes negative:
        // 200 - 120 leaves 80, and a done task leaves 0.
        t.target.leftFinishCount = r.taskCount - r.taskFinishCount;
        data->taskLisk.push_back(t);
    }
}

void OpenTaskView(const std::vector<TaskRowSample>& rows) {
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return;
    TaskGallerySample(rows);
    layer->CreateView(ENUM_VIEWS::TASK_VIEW);
}

VEX_GALLERY_ENTRY(ShowTaskView, "view:5",
                  "the task list of a day under way: shares and the invite, levels, boosters, gems, the merged "
                  "video chain at 35 and the login last") {
    // The 51001 to 51003 rows form a chain, two of them naming the row before as preTaskId; their
    // finished counts add up to the merged 10 + 20 + 5 = 35.
    OpenTaskView({{50001, 0, 500, 1, 0, 0, 1000, 0},
                  {50002, 0, 1000, 1, 1, 1, 1005, 0},
                  {50010, 0, 10000, 3, 1, 0, 1005, 10},
                  {50003, 0, 2000, 5, 3, 0, 2001, 0},
                  {50004, 0, 1000, 3, 3, 1, 2000, 0},
                  {50005, 0, 1500, 200, 120, 0, 2002, 0},
                  {50006, 0, 500, 5, 2, 0, 1001, 0},
                  {51001, 0, 100, 10, 10, 1, 1003, 0},
                  {51002, 51001, 100, 20, 20, 1, 1003, 0},
                  {51003, 51002, 100, 30, 5, 0, 1003, 0},
                  {52003, 0, 1000, 20, 4, 0, 2005, 0},
                  {52009, 0, 300, 10, 2, 2, 2010, 0}});
}

VEX_GALLERY_ENTRY(ShowTaskViewDone, "view:5:done",
                  "the task list with every task of the day done, the video chain at 60") {
    // Here the chain gives 10 + 20 + 30 = 60, and each row has its finished count equal to its
    // full count and status 1.
    OpenTaskView({{50001, 0, 500, 1, 1, 1, 1000, 0},
                  {50002, 0, 1000, 1, 1, 1, 1005, 0},
                  {50010, 0, 10000, 3, 3, 1, 1005, 10},
                  {50003, 0, 2000, 5, 5, 1, 2001, 0},
                  {50004, 0, 1000, 3, 3, 1, 2000, 0},
                  {50005, 0, 1500, 200, 200, 1, 2002, 0},
                  {51001, 0, 100, 10, 10, 1, 1003, 0},
                  {51002, 51001, 100, 20, 20, 1, 1003, 0},
                  {51003, 51002, 100, 30, 30, 1, 1003, 0}});
}

// Once the lobby is shown: the tip of three new tickets, held where its rise ends.
class TicketTipOverLobby : public engine::Behaviour {
protected:
    void Update() override {
        SceneControlManager* scenes = SceneControlManager::instance.Get();
        if (!ViewContoller::_instance || !scenes || scenes->IsLoadingScene || scenes->CurrentSceneType != SceneType::Lobby)
            return;
        // The flag keeps later frames from asking for a second tip; the return leaves the alpha
        // test to the next frame.
        if (!shown_) {
            shown_ = true;
            tip_ = MoneyPopTip::ShowAddCatchTip(3);
            return;
        }
        MoneyPopTip* tip = tip_.Get();
        // No tip was made, or it is already gone: there is nothing left to hold, so the polling
        // ends.
        if (!tip) {
            SetEnabled(false);
            return;
        }
        const engine::CanvasGroup* g = tip->GetComponent<engine::CanvasGroup>();
        if (!g || g->alpha < 1.0f) return;
        // Full alpha marks the end of the rise; pausing here keeps the sequence from going on to
        // its later steps.
        tip->tipSequence.Pause();
        SetEnabled(false);
    }

private:
    engine::Ref<MoneyPopTip> tip_;
    bool shown_ = false;
};

VEX_GALLERY_ENTRY(ShowTicketTip, "lobby:tickettip", "the tip of three new lottery tickets over the lobby, held shown") {
    if (!viewgallery::EnsureViewLayer()) return;
    lobbygallery::ShowLobbyAt(40);
    engine::GameObject::Create("TicketTipOverLobby")->AddComponent<TicketTipOverLobby>();
}

}  // namespace
