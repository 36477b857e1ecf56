// The scratch cards' five requests: the activity data, one card, the prize's claim, the
// scratch-cash withdrawal and its records.
#include "activities/ScratchCardData.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"
#include "engine/platform/PlayerPrefs.h"

// Sends the scratch-card requests, each refused while isBanLogin is set, and hands the replies to
// ScratchCardData. A card and a claim each have a pending flag there, raised before sending and
// lowered by both the reply and the failure callback. A claim is also written to PlayerPrefs
// before it is sent and removed once answered. The requests without a failure callback leave the
// stored data untouched when they fail.
void RedPacketData::SendGetScratchDataRequest() {
    if (isBanLogin) return;
    HttpRequest(ScratchDataUrl, BuildLoginJson(engine::Json::object()),
                [](const ReplyMap& r) { ScratchCardData::AnalysisData(r, false); }, nullptr);
}

// True means that the request was handed over, not that a card was won; the outcome arrives later
// through the ScratchCardData hooks.
bool RedPacketData::SendScratchCardRequest(int scratchId, int type, const std::string& timeKey) {
    if (isBanLogin || ScratchCardData::cardPending_) return false;
    engine::Json extra = engine::Json::object();
    extra["type"] = type;
    extra["scratchId"] = scratchId;
    ScratchCardData::cardPending_ = true;
    // Used by both callbacks, so neither ending can leave the flag up or the loading indicator
    // running.
    auto settle = [] {
        ScratchCardData::cardPending_ = false;
        if (ScratchCardData::hooks.stopLoading) ScratchCardData::hooks.stopLoading();
    };
    HttpRequest(
        ScratchCardUrl, BuildLoginJson(extra),
        [settle, scratchId, type, timeKey](const ReplyMap& r) {
            settle();
            // A reply to an earlier request, or one that came after the main view was hidden,
            // opens nothing; its prize is kept and shown when the play view opens next.
            const bool current = ScratchCardData::TIME_KEY && *ScratchCardData::TIME_KEY == timeKey;
            // Called for an outdated reply as well, with current false, because the prize it
            // carries must still be recorded.
            ScratchCardData::ShowScratchViewReward(r, scratchId, type, current);
            if (current && ScratchCardData::hooks.refreshMain) ScratchCardData::hooks.refreshMain();
        },
        [settle](const ReplyMap&) {
            settle();
            engine::Log::Info("ScratchCardData: the card request failed");
            if (ScratchCardData::hooks.showMessage) ScratchCardData::hooks.showMessage("scratch_card_error");
        });
    return true;
}

bool RedPacketData::SendClaimScratchRewardRequest(int scratchId, bool isDouble) {
    if (isBanLogin || ScratchCardData::claimPending_) return false;
    // Kept until a reply says what the server did: a lost one is sent again after a login.
    engine::Json kept = engine::Json::object();
    kept["scratchId"] = scratchId;
    kept["isDouble"] = isDouble;
    // Saved before the request goes out, so a claim survives the game closing while the reply is
    // awaited.
    engine::PlayerPrefs::SetString(ScratchCardData::KeptClaimKey, engine::WriteJson(kept));
    engine::PlayerPrefs::Save();
    engine::Json extra = engine::Json::object();
    extra["isDouble"] = isDouble;
    extra["scratchId"] = scratchId;
    ScratchCardData::claimPending_ = true;
    HttpRequest(
        ClaimScratchUrl, BuildLoginJson(extra),
        [this](const ReplyMap& r) {
            ScratchCardData::claimPending_ = false;
            // Removed before the result is applied, so an answered claim is not sent again.
            engine::PlayerPrefs::DeleteKey(ScratchCardData::KeptClaimKey);
            engine::PlayerPrefs::Save();
            ScratchCardData::AnalysisClaim(*this, r);
        },
        [](const ReplyMap&) {
            // Lowers only the flag. The saved claim stays, which is what makes a later resend
            // possible.
            ScratchCardData::claimPending_ = false;
            engine::Log::Info("ScratchCardData: the claim had no reply; it goes again after the next login");
        });
    return true;
}

bool RedPacketData::SendExchangeScratchMoneyRequest(int type) {
    if (isBanLogin) return false;
    engine::Json extra = engine::Json::object();
    extra["type"] = type;
    HttpRequest(
        ExchangeScratchUrl, BuildLoginJson(extra),
        [](const ReplyMap& r) {
            if (!r.Has("amount")) return;
            // This is the scratch cash, a Float amount held by ScratchCardData, and not the
            // balance that RedPacketData::UpdateScore changes. The withdrawal view is refreshed
            // after it, so it shows the new amount.
            ScratchCardData::UpdateScore(r.Float("amount"), r.Int("msgId"),
                                         r.Has("changeAmountList") ? r.List("changeAmountList") : engine::Json::array(),
                                         true);
            if (ScratchCardData::hooks.refreshWithdrawal) ScratchCardData::hooks.refreshWithdrawal();
        },
        nullptr);
    return true;
}

void RedPacketData::SendExchangeRecordScratchMoneyRequest() {
    if (isBanLogin) return;
    HttpRequest(ExchangeRecordScratchUrl, BuildLoginJson(engine::Json::object()),
                [](const ReplyMap& r) { ScratchCardData::AnalysisRecord(r); }, nullptr);
}
