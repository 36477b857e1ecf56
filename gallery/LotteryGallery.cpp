// Gallery entries of the number lottery: its main panel while catching, the numbers just
// bought, the records panel, a record's detail, the result of the settled previous period
// and the window host's ticket tip.
#include <string>

#include "activities/RaidersData.h"
#include "activities/ScoreCenterManager.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/Gallery.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/ViewGallery.h"
#include "monetization/WechatManager.h"
#include "screens/views/CommonWindowManager.h"
#include "screens/views/RaidersDetailManager.h"
#include "screens/views/RaidersHistoryManager.h"
#include "screens/views/RaidersViewaManager.h"
#include "ui/ViewContoller.h"

namespace {

using engine::Json;

Json LotteryRuns(std::initializer_list<std::pair<int, int>> runs) {
    Json list = Json::array();
    for (auto [number, count] : runs) list.push_back({{"number", number}, {"count", count}});
    return list;
}

Json LotteryRecord(int period, const char* first, const char* end, int number, int winner, const char* name) {
    return {{"activityId", period}, {"displayActivityId", "20261228" + std::string(period < 10 ? "00" : "0") + std::to_string(period)},
            {"beginTime", "2026-12-28 07:58:00"}, {"endTime", end}, {"firstCatchTime", first}, {"catchNumber", number},
            {"prize", 50000}, {"playerId", winner}, {"catchCount", 6}, {"nickname", name}, {"headImgUrl", ""}};
}

// A reward client in the Chinese mode whose session stays closed (nothing is sent), bound to
// WeChat, with 3 tickets and a period of which 640 of 1000 numbers are taken.
void LotteryAccount() {
    RedPacketData* data = viewgallery::ClosedRewardClient();
    RedPacketData::SetChineseRedPacket(true);
    data->score = 123456;
    data->playerId = 4021;
    data->_intPlayerTicket = 3;
    data->_serverTime = 10 * 3600 + 24 * 60 + 36;
    WechatManager::userName = "Lucky Lin";
    RaidersData::UpdateRaidersData(ReplyMap(Json{{"activityId", 12}, {"firstCatchTime", "2026-12-28 09:12:44"},
                                                 {"activityStatus", 1}, {"catchNumberLimit", 1000}, {"prize", 50000},
                                                 {"countLimit", 10}, {"allPlayersCatchCount", 640},
                                                 {"displayActivityId", "20261228012"},
                                                 {"numberList", LotteryRuns({{5, 2}, {120, 0}, {311, 1}})}}));
}

// The points centre over the lobby, as the view layer creates it once the feature is open.
ScoreCenterManager* LotteryCentre() {
    LotteryAccount();
    // The lottery's panels over the lobby, as the dial's entries show theirs (the main panel
    // behind them would only be dimmed).
    return viewgallery::PointsCentreOverLobby();
}

engine::GameObject* LotteryPart(ScoreCenterManager* host, const char* path) {
    engine::Transform* t = host ? host->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// The main panel shown; the loading cover it raises is taken down for the picture.
RaidersViewaManager* LotteryMain() {
    engine::GameObject* panel = LotteryPart(LotteryCentre(), "Lottery/Raiders");
    if (!panel) return nullptr;
    panel->SetActive(true);
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->StopLoading();
    return RaidersViewaManager::Instance.Get();
}

void LotteryHistory() {
    RaidersData::UpdateMyHistory(ReplyMap(
        LotteryRecord(11, "2026-12-28 08:05:09", "2026-12-28 08:15:00", 483, 877, "Sunny Wu")));
    RaidersData::_MyHistoryList.back().preNumberList = {{40, 3}, {611, 1}};
    Json recent = Json::array({LotteryRecord(11, "2026-12-28 08:05:09", "2026-12-28 08:15:00", 483, 877, "Sunny Wu"),
                               LotteryRecord(10, "2026-12-28 06:41:27", "2026-12-28 07:02:13", 170, 4021, "Lucky Lin"),
                               LotteryRecord(9, "2026-12-28 05:10:02", "2026-12-28 05:33:48", 906, 1533, "Moonlit Fox")});
    RaidersData::UpdateAllPlayerHistory(recent);
}

VEX_GALLERY_ENTRY(ShowLottery, "view:lottery",
                  "the number lottery while catching: round 20261228012, 640 of 1000 numbers taken, 3 tickets, 4 numbers held") {
    LotteryMain();
}

VEX_GALLERY_ENTRY(ShowLotteryNumbers, "view:lottery:numbers", "the numbers just bought: 120 to 124, the draw in about 6 minutes") {
    if (RaidersViewaManager* view = LotteryMain()) {
        view->_openTime = 360;
        view->ExchangeNumber(120, 4);
    }
}

VEX_GALLERY_ENTRY(ShowLotteryRecords, "view:lottery:records", "the records panel on its recent tab: three settled rounds") {
    if (!LotteryMain()) return;
    LotteryHistory();
    engine::GameObject* records = LotteryPart(ScoreCenterManager::Instance.Get(), "Lottery/History");
    if (!records) return;
    records->SetActive(true);
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->StopLoading();
    if (RaidersHistoryManager* history = RaidersHistoryManager::Instance.Get()) history->RecentEvents();
}

VEX_GALLERY_ENTRY(ShowLotteryDetail, "view:lottery:detail",
                  "a record's detail: round 11 drawn 483 from 08:05:09 and 08:15:00, the player's six numbers") {
    if (!LotteryMain()) return;
    LotteryHistory();
    if (RaidersDetailManager* detail = RaidersDetailManager::Instance.Get()) detail->OpenDetailView(RaidersData::GetMyHistoryData().back());
}

VEX_GALLERY_ENTRY(ShowLotteryResult, "view:lottery:result",
                  "the result of the settled round the player won: number 483, the player's name, 50000 points") {
    if (!LotteryMain()) return;
    Json record = LotteryRecord(11, "2026-12-28 08:05:09", "2026-12-28 08:15:00", 483, 4021, "Lucky Lin");
    record["preNumberList"] = LotteryRuns({{480, 5}});
    RaidersData::UpdateSetlepreData(ReplyMap(record));
    if (RaidersViewaManager* view = RaidersViewaManager::Instance.Get()) view->OpenRaidersLotteryView();
}

VEX_GALLERY_ENTRY(ShowRaidersTip, "view:windows:raiderstip", "the window host's ticket tip: how to get lottery tickets") {
    if (RaidersViewaManager* view = LotteryMain()) view->GotoGetCoupon();
}

}  // namespace
