// The invite requests of the Chinese mode: the player's invite data, the commission records,
// the commission claim (asked for by the heartbeat) and the entry of the inviter's code.
#include <memory>

#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "redpacket/MoneyPopTip.h"
#include "redpacket/ShareData.h"
#include "redpacket/UIInviteCodeView.h"

namespace {

// The claim's tips, one a second, the first after a second.
engine::Routine ShowInviteTips(std::shared_ptr<std::vector<std::string>> tips) {
    // The coroutine holds its own shared_ptr to the list, so the tips stay alive through the
    // waits, long after the reply handler that made them has returned. Three tips appear after
    // about 1, 2 and 3 seconds.
    for (const std::string& tip : *tips) {
        co_await engine::WaitSeconds{1.0f};
        engine::Log::Info("获取佣金奖励 jsonString:" + tip);
        MoneyPopTip* shown = MoneyPopTip::ShowAddMoney(tip);
        // The server's text, names in it included: plain text, whole in the CJK face.
        if (engine::Text* label = shown ? shown->labReward.Get() : nullptr) {
            label->supportRichText = false;
            label->font = "CJK";
            label->SetText(tip);
        }
    }
}

}  // namespace

std::string RedPacketData::BuildBindCodeJson(const std::string& appId, const std::string& deviceId,
                                             const std::string& sid, const std::string& inviteCode) {
    return BuildSessionJson(appId, deviceId, sid, engine::Json{{"inviteCode", inviteCode}});
}

void RedPacketData::SendGetInviteRequest() {
    RequestHandlers on;
    on.prefix = "分享数据 jsonString:";
    on.handler = "RedPacketData invite data";
    // Logged whatever the print switch says.
    on.readable = [this](const ReplyMap& r) {
        // Acts only while the switch is off, so that a reply already printed under the same prefix
        // is not logged twice.
        if (!isPrintLog) LogReply("分享数据 jsonString:", r.Raw().dump());
    };
    on.success = [this](const ReplyMap& r) {
        inviteCode = r.Text("inviteCode");
        parentInviteCode = r.Text("parentInviteCode");
        wxshareLink = r.Text("wxshareLink");
        ShareData::SetBingInvitePrize(r.Int("bindInvitePrize"));
        // Raised last, so listeners that read the codes, the link or the prize find the new
        // values.
        InviteRefresh.Invoke();
    };
    SendRequest(GetInviteUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}

void RedPacketData::SendGetInvitePrizeRequest() {
    RequestHandlers on;
    on.prefix = "分享奖励数据 jsonString:";
    on.handler = "RedPacketData commission records";
    on.success = [this](const ReplyMap& r) {
        ShareData::SetShareData(r.List("recordList"));
        InviteRefresh.Invoke();
    };
    SendRequest(GetInvitePrizeUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}

void RedPacketData::SendClaimInvitePrizeRequest() {
    // The heartbeat can ask again before the last answer is in; a second claim is dropped while
    // one is on its way.
    if (commissionClaimPending_) return;
    RequestHandlers on;
    on.prefix = "获取佣金奖励 jsonString:";
    on.handler = "RedPacketData commission claim";
    on.answered = [this] { commissionClaimPending_ = false; };
    on.success = [this](const ReplyMap& r) {
        // Without a balance in the reply nothing was paid, so the tips are skipped as well.
        if (!r.Has("score")) return;
        UpdateScore(r.Int("score"), r.Int("msgId"), r.List("changeScoreList"), false);
        auto tips = std::make_shared<std::vector<std::string>>();
        if (r.Has("gotTipList"))
            for (const engine::Json& tip : r.List("gotTipList"))
                if (std::optional<std::string> text = ReplyMap::TextForm(tip)) tips->push_back(*text);
        if (!tips->empty()) StartCoroutine(ShowInviteTips(tips));
    };
    // The flag takes the result of the send, so a request that was not sent does not block the
    // next try. This relies on the answer arriving after SendRequest has returned.
    commissionClaimPending_ = SendRequest(ClaimInvitePrizeUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}

void RedPacketData::SendBindInviteCodeRequest(const std::string& code) {
    if (inviteBindPending_) return;
    RequestHandlers on;
    on.prefix = "绑定邀请码 jsonString:";
    on.handler = "RedPacketData invite code";
    on.answered = [this] {
        // Cleared before the refresh, so listeners see the entry as free again. This runs for
        // failed answers too, where the success handler does not.
        inviteBindPending_ = false;
        InviteRefresh.Invoke();
    };
    on.success = [this](const ReplyMap& r) {
        parentInviteCode = r.Text("parentInviteCode");
        int gained = 0;
        // Without a "score" the gain stays 0, and the success window still opens.
        if (r.Has("score")) gained = UpdateScore(r.Int("score"), r.Int("msgId"), r.List("changeScoreList"), true);
        // No positive change (a code bound before): the gain is 0, never -1.
        UIInviteCodeView::SubmitSuccessWin(gained < 0 ? 0 : gained);
    };
    inviteBindPending_ = SendRequest(BindInviteCodeUrl, BuildBindCodeJson(AppID, deviceID, sid, code), std::move(on));
    // Raised a second time, at the start, so listeners can show that the code is being checked. A
    // request that was not sent changes nothing and raises nothing.
    if (inviteBindPending_) InviteRefresh.Invoke();
}
