// Sample screens of the bonus drops: the bonus reward view's item and doubled forms, and the
// in-level bubble panel with its bubbles down.
#include <string>

#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "core/ServerItemIndex.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/Gallery.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/PopupGallery.h"
#include "gallery/ViewGallery.h"
#include "monetization/FunctionLimitData.h"
#include "redpacket/RainRedpackRewardView.h"
#include "screens/hud/CPanelGameUI.h"
#include "screens/hud/PanelBubble.h"
#include "screens/popups/PopupDailySpinReward.h"
#include "ui/PopupManager.h"
#include "engine/platform/DateTime.h"
#include "ui/ViewContoller.h"

namespace {

// A reward client with the bubble, surprise and rain tasks; its session stays closed, so
// nothing is sent.
RedPacketData* BonusAccount() {
    RedPacketData* data = viewgallery::ClosedRewardClient();
    data->score = 123456;
    // The list is emptied first so that it holds just the three tasks below, however often the
    // account is prepared in one process.
    data->taskLisk.clear();
    // Sets only what the samples differ in; the other fields of a task keep their defaults.
    auto task = [data](int id, int prize, int count, int target) {
        RedPacketTaskModel t;
        t.taskId = id;
        t.prize = prize;
        t.taskCount = count;
        t.target.targetId = target;
        data->taskLisk.push_back(t);
    };
    // Read as id, prize, count and target id: task 52003 pays 1000, has a count of 20 and aims at
    // target 2005.
    task(52003, 1000, 20, 2005);
    task(52009, 1000, 5, 2010);
    task(52011, 500, 10, 2011);
    return data;
}

RainRedpackRewardView* BonusRewardOverLobby(const ViewParams& params) {
    // The account comes before the lobby and the view, so that both are built with its score and
    // tasks in place.
    BonusAccount();
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    // With no layer to hold the view, the lobby is not shown either; the account set above stays
    // changed.
    if (!layer) return nullptr;
    lobbygallery::ShowLobbyAt(40);
    layer->CreateView(ENUM_VIEWS::RainRedpackRewardView, params);
    // A new view goes to the end of the list, so the last one is taken. The result is null when
    // the list is empty or its last view is of another kind.
    return layer->views.empty() ? nullptr : layer->views.back()->GetComponent<RainRedpackRewardView>();
}

}  // namespace

VEX_GALLERY_ENTRY(ShowBonusRewardItem, "view:41:item", "the bonus reward view of a coin bubble: one coin, doubling offered") {
    BonusRewardOverLobby(ViewParams{{"rewardVideoKey", std::string("FlyResBox")},
                                    {"rewardKey", static_cast<int>(ServerItemIndex::Coin)},
                                    {"rewardNumScore", 1},
                                    {"isDouble", true}});
}

VEX_GALLERY_ENTRY(ShowBonusRewardDouble, "view:41:double", "the bonus reward view of a timed rain: 240 points, doubling offered, the second close button") {
    // Set before the view is created, so that it comes up with this rate. The value is static and
    // stays 0 for entries shown later in the same process.
    FunctionLimitData::normalCloseRate = 0;
    BonusRewardOverLobby(ViewParams{{"rewardNumScore", 240}, {"isDouble", true}});
}

VEX_GALLERY_ENTRY(ShowBubblePanel, "hud:bubbles", "a level with the bubble panel released: four reward bubbles and the surprise pack") {
    BonusAccount();
    popupgallery::ShowOverBackdrop(true, [] {
        CPanelGameUI* hud = CPanelGameUI::Instance.Get();
        // The HUD, its panel object and the panel's component may each be absent; then the
        // backdrop stays as it is and no bubbles are released.
        engine::GameObject* go = hud ? hud->panelBubble.Get() : nullptr;
        if (PanelBubble* panel = go ? go->GetComponent<PanelBubble>() : nullptr) panel->InitWork();
    });
}

VEX_GALLERY_ENTRY(ShowDailySpinTurning, "popup:40:turning", "the daily spin part-way through a paid turn: no close button") {
    popupgallery::ShowOverBackdrop(false, [] {
        // The daily bonus is stamped as received just now, before the popup opens, so the turn it
        // shows is a paid one.
        if (PlayerDataManager* player = PlayerDataManager::instance.Get()) player->lastRecvDailyBonusDateTime = engine::DateTime::Now();
        // Open hands back a general popup, so the cast picks out the spin and gives null for
        // anything else, in which case no turn is shown.
        if (auto* spin = dynamic_cast<PopupDailySpinReward*>(PopupManager::Instance()->Open(PopupType::PopupEventDailySpinReward)))
            spin->ShowTurning(100);
    });
}

VEX_GALLERY_ENTRY(ShowTimedRainShower, "lobby:timedrain", "the timed rain's shower of red packets falling over the lobby") {
    popupgallery::ShowOverBackdrop(false, [] {
        if (engine::GameObject* shower = PopupManager::Instance()->hongbaoyu.Get()) shower->SetActive(true);
    });
}
