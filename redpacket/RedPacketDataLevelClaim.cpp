// The claim of a level prize and what its reply does: the prize list of its type, the
// achievement view, the balance and, for the level-up packet, the result view overseas or the
// money pop-up in the Chinese mode.
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Log.h"
#include "redpacket/AchievementView.h"
#include "redpacket/LevelPrizeClaims.h"
#include "redpacket/LevelRedData.h"
#include "ui/ViewContoller.h"

namespace {

constexpr int kStatusLoginAgain = -4;
constexpr int kStatusMaintenance = -6;

}  // namespace

std::string RedPacketData::BuildClaimLevelPrizeJson(int prizeId, int type) const {
    return BuildLoginJson(engine::Json::object({{"prizeId", prizeId}, {"type", type}}));
}

void RedPacketData::SendClaimLevelPrizeRequest(int prizeId, int type) {
    // Kept before it is sent: the video is paid for, so the claim must survive a lost reply.
    LevelPrizeClaims::Keep(prizeId, type);
    RequestHandlers on;
    on.prefix = "请求领取红包 jsonString:";
    on.handler = "RedPacketData level-prize claim";
    on.answered = [prizeId, type] { LevelPrizeClaims::MarkAnswered(prizeId, type); };
    on.readable = [prizeId, type](const ReplyMap& r) {
        if (ViewContoller* views = ViewContoller::_instance.Get()) views->StopLoading();
        // Answered, paid or not: forgotten. A new login or maintenance did not carry it out,
        // so it stays for the next try.
        const bool settled = r.Has("result") && (r.Text("result") == "success" ||
                                                 (r.Has("status") && r.Int("status") != kStatusLoginAgain &&
                                                  r.Int("status") != kStatusMaintenance));
        if (settled) LevelPrizeClaims::Settle(prizeId, type);
    };
    on.error = [](const ReplyMap&) { engine::Log::Info("QueryBan Error"); };
    on.success = [this, prizeId, type](const ReplyMap& r) {
        if (r.Has("prizeList")) {
            LevelRedData::UpdateLevelRedData(r.List("prizeList"));
            AchievementView::UpdateItemList(type, prizeId);
        }
        // A claim the server had paid already answers without a balance.
        if (!r.Has("score")) return;
        const bool overseasLevelUp = type == 0 && !IsChineseRedPacket();
        // The balance first, so that the result view's balance holds the prize.
        const int gained = UpdateScore(r.Int("score"), r.Int("msgId"),
                                       r.Has("changeScoreList") ? r.List("changeScoreList") : engine::Json::array(),
                                       !overseasLevelUp);
        if (overseasLevelUp && gained > 0)
            if (ViewContoller* views = ViewContoller::_instance.Get())
                views->CreateView(ENUM_VIEWS::OverSeasLvRewardResultView, ViewParams{{"rewardNum", std::to_string(gained)}});
    };
    const bool sent = SendRequest(ClaimLevelPrizeUrl, BuildClaimLevelPrizeJson(prizeId, type), std::move(on));
    if (sent) LevelPrizeClaims::MarkSent(prizeId, type);
}
