// The number lottery's five requests: the period data, the exchange of tickets for numbers,
// the settlement of the previous period, the player's previous period and the recent winners.
#include <memory>

#include "activities/RaidersData.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"

// Runs the lottery's requests and passes their replies to RaidersData, whose hooks then redraw the
// views. A period reply is the hub: it refreshes tickets and period data and may start the
// settlement, and an exchange whose reply cannot be read falls back on it. The period, exchange
// and settlement requests each have a flag in RaidersData that refuses a second send while one is
// waiting; the flag is raised after a successful send and lowered by the answered handler. The two
// history requests have no such flag.
std::string RedPacketData::BuildExchangerChatchJson(const std::string& appId, const std::string& deviceId,
                                                    const std::string& sessionid, int count) {
    engine::Json body = engine::Json::object();
    body["appId"] = appId;
    body["deviceId"] = deviceId;
    body["sid"] = sessionid;
    body["count"] = count;
    return engine::WriteJson(body);
}

namespace {

void LotteryStopLoading() {
    if (RedPacketData::hooks.stopLoading) RedPacketData::hooks.stopLoading();
}

// An unset hook counts as a hidden panel, so no settlement starts from a period reply then.
bool LotteryPanelShown() { return RaidersData::hooks.isTlepre && RaidersData::hooks.isTlepre(); }

}  // namespace

bool RedPacketData::SendGetTreasureDataRequest() {
    if (RaidersData::periodInFlight_) return false;
    RequestHandlers on;
    on.prefix = "获得夺宝数据 jsonString:";
    on.handler = "RedPacketData lottery period";
    on.answered = [] { RaidersData::periodInFlight_ = false; };
    on.success = [this](const ReplyMap& r) {
        // The period reply carries the device's tickets too, so a lost exchange reply is
        // made good by the next period reply.
        if (r.Has("ticket")) _intPlayerTicket = r.Int("ticket");
        // The data is updated before updateView, so the view draws the new period and not the last
        // one.
        RaidersData::UpdateRaidersData(r);
        if (RaidersData::hooks.updateView) RaidersData::hooks.updateView();
        const bool asked = r.Has("requestSettlePreCatch") && r.Bool("requestSettlePreCatch");
        // Settles when the server asks for it or when an earlier settlement had no readable reply.
        // With the panel hidden nothing is sent, and settleOwed_ stays up for a later period reply
        // to act on.
        if ((asked || RaidersData::settleOwed_) && LotteryPanelShown()) SendSetTlepreCatchRequest();
    };
    // Any readable reply ends the loading indicator, after it was applied.
    auto readable = std::make_shared<bool>(false);
    on.readable = [readable](const ReplyMap&) { *readable = true; };
    on.after = [readable] {
        if (*readable) LotteryStopLoading();
    };
    const bool sent = SendRequest(GetTreasureDataUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
    // Stores the send's result, so a failed send does not block the next attempt.
    RaidersData::periodInFlight_ = sent;
    return sent;
}

bool RedPacketData::SendExchangerChatchNumRequest(int count) {
    if (RaidersData::exchangePending_) return false;
    RequestHandlers on;
    on.prefix = "兑换夺宝号 jsonString:";
    on.handler = "RedPacketData lottery exchange";
    on.answered = [] { RaidersData::exchangePending_ = false; };
    on.success = [this](const ReplyMap& r) {
        if (r.Has("ticket")) _intPlayerTicket = r.Int("ticket");
        RaidersData::UpdateRaidersData(r);
        if (RaidersData::hooks.updateView) RaidersData::hooks.updateView();
        // Tickets and period data are already applied here; without a number list only the
        // announcement of the new number is skipped.
        if (!r.Has("numberList")) return;
        const engine::Json& list = r.List("numberList");
        if (!list.is_array() || list.empty()) return;
        // Just the last run is announced. For runs of number 10 with count 2 and number 40 with
        // count 3, the hook gets 40 and 3.
        const ReplyMap run(list.back());
        const int number = run.Int("number");
        const int more = run.Int("count");
        if (RaidersData::hooks.exchangeNumber) RaidersData::hooks.exchangeNumber(number, more);
    };
    // Recovery is switched off here; the error handler below calls RestartLogin itself, after the
    // loading indicator has stopped.
    on.recover = false;
    on.error = [this](const ReplyMap& r) {
        LotteryStopLoading();
        RestartLogin(r);
        // A refusal without "retCode" is an error with no code: nothing more to show.
        if (!r.Has("retCode") || !r.Has("retMsg")) return;
        const int code = r.Int("retCode");
        const std::string retMsg = r.Text("retMsg");
        // Shows the server's text for codes from -5 to -1: -3 with a message is shown, while -6, 0
        // or an empty message is not.
        if (code >= -5 && code <= -1 && !retMsg.empty() && RaidersData::hooks.showRefusal)
            RaidersData::hooks.showRefusal(retMsg);
    };
    // A lost reply: the server may have spent the tickets; the period data says what it did.
    on.unreadable = [] { RaidersData::SendGetTreasureDataRequest(); };
    const bool sent = SendRequest(ExchangerChatchNumUrl, BuildExchangerChatchJson(AppID, deviceID, sid, count),
                                  std::move(on));
    RaidersData::exchangePending_ = sent;
    return sent;
}

bool RedPacketData::SendSetTlepreCatchRequest() {
    if (RaidersData::settlePending_) return false;
    RequestHandlers on;
    on.prefix = "结算上一期夺宝活动 jsonString:";
    on.handler = "RedPacketData lottery settlement";
    on.answered = [] { RaidersData::settlePending_ = false; };
    // Any readable reply clears the debt, a refusal included. Only an unreadable one leaves the
    // settlement owed, to be tried again after a later period reply.
    on.readable = [](const ReplyMap&) { RaidersData::settleOwed_ = false; };
    on.unreadable = [] { RaidersData::settleOwed_ = true; };
    on.success = [this](const ReplyMap& r) {
        if (r.Has("score")) {
            const engine::Json empty = engine::Json::array();
            UpdateScore(r.Int("score"), r.Int("msgId"), r.Has("changeScoreList") ? r.List("changeScoreList") : empty,
                        true);
        }
        // The score is applied first and the result stored next, so the lottery view opens on
        // finished data.
        RaidersData::UpdateSetlepreData(r);
        if (RaidersData::hooks.openLotteryView) RaidersData::hooks.openLotteryView();
    };
    const bool sent = SendRequest(SetTlepreCatchUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
    // The debt is recorded as soon as the request is out and holds until a readable reply clears
    // it. If the send fails, both flags keep their values, so a settlement owed from before is not
    // forgotten.
    if (sent) {
        RaidersData::settlePending_ = true;
        RaidersData::settleOwed_ = true;
    }
    return sent;
}

bool RedPacketData::SendGetPreCatchRequest(bool isSelf) {
    RequestHandlers on;
    on.prefix = "获取玩家上一期的数据 jsonString:";
    on.handler = "RedPacketData lottery own period";
    on.success = [](const ReplyMap& r) {
        if (!r.Has("recordList")) return;
        RaidersData::UpdateMyHistory(r);
        LotteryStopLoading();
        if (RaidersData::hooks.updateMyList) RaidersData::hooks.updateMyList();
    };
    on.recover = false;
    on.error = [this](const ReplyMap& r) {
        LotteryStopLoading();
        // The list is refreshed on an error too, from the history already held, since
        // UpdateMyHistory runs only on success.
        if (RaidersData::hooks.updateMyList) RaidersData::hooks.updateMyList();
        RestartLogin(r);
    };
    return SendRequest(GetPreCatchUrl, BuildGetHistoryJson(AppID, deviceID, sid, isSelf), std::move(on));
}

// isSelf goes to the server in the body and does not change how the reply is read: the records go
// to the all-player history. A reply without "recordList" leaves that history as it was.
bool RedPacketData::SendGetCatchWinRecordRequest(bool isSelf) {
    RequestHandlers on;
    on.prefix = "获取用户夺宝中奖记录 jsonString:";
    on.handler = "RedPacketData lottery winners";
    on.success = [](const ReplyMap& r) {
        if (r.Has("recordList")) RaidersData::UpdateAllPlayerHistory(r.List("recordList"));
    };
    return SendRequest(GetCatchWinRecordUrl, BuildGetHistoryJson(AppID, deviceID, sid, isSelf), std::move(on));
}
