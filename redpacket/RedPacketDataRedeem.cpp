// The withdrawal (redeem.php), the list of past withdrawals and the balance rebirth.
//
// A withdrawal is one request at a time. Its reply is read by "retCode"; one that is lost
// (the transport's "error", no JSON object, no "retCode" or "result") may still have been
// carried out, and redeem.php has no request id to send it again safely, so the records and
// the task list are asked for instead: their replies show the payout and the balance (the
// balance through the guard). The cash-out buttons stay inert until those replies are in.
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Log.h"
#include "monetization/WechatManager.h"
#include "ui/ViewContoller.h"

namespace {

constexpr int kTicketOption = 20;
constexpr int kTicketCarrier = 2;

void ShowExchangeMessage(const char* key) {
    ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_exchange_tip"), LocalizeUtil::GetText(key), 30);
}

}  // namespace

std::string RedPacketData::BuildPlayerExchangeJson(const std::string& appId, const std::string& deviceId,
                                                   const std::string& sessionId, int type, const std::string& uid,
                                                   const std::string& openid, int way) const {
    engine::Json fields = engine::Json::object();
    fields["type"] = type;
    fields["unionId"] = uid;
    fields["openId"] = openid;
    fields["way"] = way;
    if (type == kTicketCarrier && IsRedpacketDataContainKey(kTicketOption)) fields["extType"] = kTicketOption;
    return BuildSessionJson(appId, deviceId, sessionId, fields);
}

void RedPacketData::GetRedPacket(const std::string& uid, int index, const std::string& openid, int way) {
    if (withdrawalPending_) {
        engine::Log::Info("RedPacketData: a withdrawal is on its way; another is not sent until its reply is in");
        return;
    }
    RequestHandlers on;
    on.handler = "RedPacketData withdrawal";
    on.readableOnly = true;
    on.readable = [this](const ReplyMap& r) { OnWithdrawalReply(r); };
    on.unreadable = [this] { RecoverLostWithdrawal(); };
    on.after = [this] {
        if (withdrawalRecoveries_ == 0) FinishWithdrawal();
    };
    withdrawalPending_ = true;
    if (!SendRequest(RedeemUrl, BuildPlayerExchangeJson(AppID, deviceID, sid, index, uid, openid, way), std::move(on))) {
        withdrawalPending_ = false;
        return;
    }
    WithdrawalRefresh.Raise();
}

void RedPacketData::SendPlayerExchangeRequest(int index) {
    const std::string& openid = WechatManager::openid;
    GetRedPacket(WechatManager::unionid, index, openid, openid.empty() ? 2 : 1);
}

void RedPacketData::OnExchangeSuccessedEvent() { SendGetExchangeRecordListRequest(); }

void RedPacketData::OnWithdrawalReply(const ReplyMap& r) {
    if (!r.Has("retCode") || !r.Has("result")) {
        engine::Log::Error("RedPacketData withdrawal: the reply has no \"retCode\" or \"result\"; the records are asked for");
        RecoverLostWithdrawal();
        return;
    }
    switch (r.Int("retCode")) {
        case 0:
            OnExchangeSuccessedEvent();
            // A late reply never lowers a newer balance.
            TakeBalance(r.Int("score"), r.Int("msgId"));
            playerExchangeTimes = r.Int("redeemCount");
            ShowExchangeMessage("Text_exchange_success");
            if (r.Has("redpacketList")) SetRedpacketData(r.List("redpacketList"));
            ViewContoller::RefreshView(ENUM_VIEWS::WITH_DRAWAL);
            break;
        case -1: ShowExchangeMessage("Text_exchange_reason_type"); break;
        case -2: ShowExchangeMessage("Text_exchange_reason_enough"); break;
        case -3: ShowExchangeMessage("Text_exchange_reason_bind"); break;
        case -4: ShowExchangeMessage("Text_exchange_fail"); break;
        default:
            if (r.Text("result") == "error") RestartLogin(r);
            break;
    }
}

void RedPacketData::RecoverLostWithdrawal() {
    withdrawalRecoveries_ = 2;
    auto back = [this] {
        if (withdrawalRecoveries_ > 0 && --withdrawalRecoveries_ == 0) FinishWithdrawal();
    };
    SendGetExchangeRecordListRequest(back);
    SendGetTaskListRequest(back);
}

void RedPacketData::FinishWithdrawal() {
    if (!withdrawalPending_) return;
    withdrawalPending_ = false;
    withdrawalRecoveries_ = 0;
    WithdrawalRefresh.Raise();
}

void RedPacketData::SendGetExchangeRecordListRequest(std::function<void()> done) {
    RequestHandlers on;
    on.prefix = "提现记录 jsonString:";
    on.handler = "RedPacketData withdrawal records";
    on.after = done;
    // Emptied whatever the reply says: a failed reply leaves no stale records behind.
    on.readable = [this](const ReplyMap&) { recordList.clear(); };
    on.success = [this](const ReplyMap& r) {
        for (const auto& item : r.List("recordList")) {
            ReplyMap e(item);
            RecordItem record;
            if (e.Has("payTime")) record.time = e.Text("payTime");
            if (e.Has("amount")) record.amount = e.Float("amount");
            if (e.Has("resultCode")) record.resultCode = e.Text("resultCode");
            recordList.push_back(record);
        }
    };
    if (!SendRequest(GetRecordListUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on)) && done) done();
}

void RedPacketData::SendRebornRequest() {
    RequestHandlers on;
    on.handler = "RedPacketData rebirth";
    // Its "error" is not recovered from: the player asks again.
    on.recover = false;
    on.success = [this](const ReplyMap& r) {
        SendGetLevePrizeRequest(0);
        SendGetLevePrizeRequest(1);
        int amount = 0;
        if (r.Has("changeScoreList")) {
            const engine::Json& list = r.List("changeScoreList");
            if (!list.empty()) amount = ReplyMap(engine::Json{{"changeScoreList", list.front()}}).Int("changeScoreList");
        }
        // The rebirth changes no balance here: the next balance reply brings it.
        if (ViewContoller* layer = ViewContoller::_instance.Get())
            layer->CreateView(ENUM_VIEWS::RedpacketReborn, ViewParams{{"score", amount}});
        const std::string text = LocalizeUtil::GetText("Congratulation22");
        ViewContoller::ShowMessageUI(text, text, 24);
    };
    SendRequest(RebornScoreUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}
