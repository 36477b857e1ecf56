// Gallery entries of the points centre: its main panel in both modes, the red-packet dial,
// the dial's two windows, the lucky-wheel view and the rule panel.
#include <string>

#include "activities/QuizData.h"
#include "activities/RaidersData.h"
#include "activities/ScoreCenterManager.h"
#include "activities/WheelData.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/ui/Gallery.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/ViewGallery.h"
#include "screens/views/CommonWindowManager.h"
#include "screens/views/WheelRuleTipManager.h"
#include "ui/ViewContoller.h"

namespace {

// A reward client of 123456 points whose session stays closed (nothing is sent), the wheel
// switched on, the six prizes of the local server and a few spins today.
void WheelAccount() {
    // Without a published client this makes one, so the fields below can be set directly.
    RedPacketData* data = viewgallery::ClosedRewardClient();
    data->score = 123456;
    data->wheelEnable = true;
    engine::Json prizes = engine::Json::array();
    // Matched by index with the points table below: index 4 gives 70005, "3000 points" and 3000.
    // The last row is cash, where $5.00 stands beside 50000, or 10000 points to the dollar.
    const std::pair<int, const char*> rows[] = {{70001, "100 points"}, {70002, "300 points"},   {70003, "500 points"},
                                                {70004, "1000 points"}, {70005, "3000 points"}, {70000, "$5.00 cash"}};
    const int points[] = {100, 300, 500, 1000, 3000, 50000};
    // The bound is written out, so both tables must keep at least six entries; a seventh would be
    // left out until this is raised.
    for (int i = 0; i < 6; ++i)
        prizes.push_back({{"prizeId", rows[i].first}, {"descr", rows[i].second}, {"prize", points[i]}});
    // The 3 and the 12873 are the spins today and the spins by all players that the entries
    // describe.
    WheelData::UpdateData(prizes, 27, 3, 12873);
    WheelData::SetMaxLotteryTime(20);
}

// The points centre over the lobby, as the view layer creates it once the feature is open.
ScoreCenterManager* PointsCentre() {
    // The account is filled before the centre is made, so a newly created centre already finds the
    // prizes and points.
    WheelAccount();
    return viewgallery::PointsCentreOverLobby();
}

VEX_GALLERY_ENTRY(ShowPointsCentre, "view:points",
                  "the points centre: 123456 points, the lucky wheel with 3 spins today and 12873 by all players") {
    // A null centre means the layer or the centre could not be made; the entry then shows nothing.
    if (ScoreCenterManager* host = PointsCentre()) host->OpenMainView();
}

VEX_GALLERY_ENTRY(ShowPointsCentreChinese, "view:points:chinese",
                  "the Chinese points centre: the Chinese wheel title, the quiz and the number lottery shown") {
    // The mode and the two activities are set before PointsCentre runs, so the centre is created
    // with them in place. They are static values and stay set after this entry.
    RedPacketData::SetChineseRedPacket(true);
    QuizData::activityStatus = 1;
    QuizData::limitCount = 5;
    QuizData::allPlayerQuizTimes = 4821;
    RaidersData::activityStatus = 1;
    // Together with the limit below this gives a number lottery part way through: 640 of 1000.
    RaidersData::allPlayersCatchCount = 640;
    RaidersData::catchNumberLimit = 1000;
    if (ScoreCenterManager* host = PointsCentre()) host->OpenMainView();
}

VEX_GALLERY_ENTRY(ShowRedpackDial, "view:dial", "the red-packet dial at rest: six prizes, 3 spins today, 123456 points") {
    if (ScoreCenterManager* host = PointsCentre()) host->OpenRedpackDial();
}

VEX_GALLERY_ENTRY(ShowWheelRewardWindow, "view:windows:wheelreward", "the dial's reward window: 3000 points to claim") {
    // The centre is only tested here; the window is opened by the published CommonWindowManager,
    // and without one nothing is shown.
    if (!PointsCentre()) return;
    if (CommonWindowManager* host = CommonWindowManager::Instance.Get()) {
        // "X3000" is written by hand to match prize 70005, not read from WheelData, so a change to
        // the prize table must be repeated here.
        host->OpenWindow(WindowEnums::WheelGetReward, LocalizeUtil::GetText("wheel_label_4"), "X3000",
                         LocalizeUtil::GetText("sign_label_1"));
        host->SetCloseActive(false);
    }
}

VEX_GALLERY_ENTRY(ShowWheelAdTipWindow, "view:windows:wheeladtip", "the dial's window asking for a video before the next spin") {
    if (!PointsCentre()) return;
    if (CommonWindowManager* host = CommonWindowManager::Instance.Get()) {
        host->OpenWindow(WindowEnums::WheelAdTipWin, LocalizeUtil::GetText("wheel_label_6"),
                         LocalizeUtil::GetText("wheel_label_7"), LocalizeUtil::GetText("wheel_label_8"));
        // Follows OpenWindow, as in the reward entry, so that it applies with the window already
        // open.
        host->SetCloseActive(false);
    }
}

VEX_GALLERY_ENTRY(ShowWheelLuckyView, "view:12", "the lucky-wheel view: six prizes, 3 spins today, 123456 points") {
    // Runs before the layer check, so the account is changed even when no layer can be made and no
    // view appears.
    WheelAccount();
    if (ViewContoller* layer = viewgallery::EnsureViewLayer()) {
        lobbygallery::ShowLobbyAt(40);
        layer->CreateView(ENUM_VIEWS::WheelLuckyView);
    }
}

VEX_GALLERY_ENTRY(ShowWheelRules, "view:13", "the rule panel with the dial's six prizes") {
    WheelAccount();
    if (!viewgallery::EnsureViewLayer()) return;
    lobbygallery::ShowLobbyAt(40);
    // Hands over the function that fills the panel instead of calling it. The layer must exist by
    // now, though its pointer is not passed on.
    WheelRuleTipManager::Open(&WheelRuleTipManager::UpdateDialRuleView);
}

}  // namespace
