// The profit requests: the profit data, the daily and the point claims, the fragment merge,
// the profit withdrawal and the rankings. The merge, the withdrawal and the two claims are
// each on their way at most once; a lost reply asks for the profit data, whose reply shows
// what the server did, before the request counts as ended.
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"
#include "redpacket/ProfitDataMgr.h"
#include "ui/ViewContoller.h"

namespace {

// Without a "retMsg" nothing is shown, so a refusal that gives no reason stays silent.
void ShowProfitRetMsg(const ReplyMap& reply) {
    if (reply.Has("retMsg"))
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), reply.Text("retMsg"), 30);
}

// The values a point claim is sent for: the same values again send no second claim.
std::string ProfitClaimState(const ProfitDataMgr& p) {
    // The separators keep neighbouring numbers apart: 1 and 23 give "1|23", 12 and 3 give "12|3",
    // so two different states never make the same text.
    return Format("{0}|{1}|{2}|{3}|{4}", p.activeProgress, p.totalPoint, p.todayProduceCount, p.preProduceCount,
                  p.point);
}

}  // namespace

// The callback runs when sending is banned, after a good reply and after a failed one.
// EndProfitRequest relies on this: it clears its pending flag only in that callback, and a path
// that skipped it would leave the request blocked.
void RedPacketData::SendBonusData(std::function<void()> done) {
    auto finish = [done] {
        if (done) done();
    };
    if (BanSendHttp()) return finish();
    HttpRequest(
        GetBonusUrl, BuildLoginJson(engine::Json(nullptr)),
        [this, finish](const ReplyMap& reply) {
            // While a lost daily claim is being checked its flag is still set, so the claim asked
            // for here returns at once. Only a later profit reply can start it again.
            ReplyMap::Handle("RedPacketData profit data", reply, [this](const ReplyMap& r) {
                if (r.Has("requestClaimDailyBonusPrize") && r.Bool("requestClaimDailyBonusPrize"))
                    SendClaimBonusRequest();
            });
            ProfitDataMgr::getInstance().AnalysisData(reply, true);
            SendGetRankingRequest(RANKINGTYPE_POINT, 0, 29, true);
            finish();
        },
        [finish](const ReplyMap&) { finish(); });
}

void RedPacketData::SendGetBonusRequest() { SendBonusData(nullptr); }

// Shared end of the two claims, the merge and the withdrawal. Any reply that is not a transport
// failure, a refusal included, clears the flag at once; a transport failure keeps it set until the
// profit data have been asked for. The flag is held by reference across that request, so it must
// be a member of this object, never a local.
void RedPacketData::EndProfitRequest(bool& pending, const ReplyMap& reply) {
    if (!IsTransportFailure(reply)) {
        pending = false;
        ProfitPendingRefresh.Raise();
        return;
    }
    // The server may have carried it out: its state decides before anything is sent again.
    engine::Ref<RedPacketData> self(this);
    SendBonusData([self, &pending] {
        // This test has to come before the flag is touched: the reference points into the object
        // and dangles once the object is gone.
        if (!self) return;
        pending = false;
        self->ProfitPendingRefresh.Raise();
    });
}

// The flag goes up before the request leaves, so a second call returns at the first line.
// Listeners are told at both ends, here and in EndProfitRequest.
void RedPacketData::SendClaimBonusRequest() {
    if (BanSendHttp() || claimBonusPending_) return;
    claimBonusPending_ = true;
    ProfitPendingRefresh.Raise();
    HttpRequest(
        ClaimDailyBonusUrl, BuildLoginJson(engine::Json(nullptr)),
        [this](const ReplyMap& reply) {
            // The values are taken in before the request ends, so listeners woken by
            // ProfitPendingRefresh already read the new ones.
            ProfitDataMgr::getInstance().AnalysisData(reply, true);
            EndProfitRequest(claimBonusPending_, reply);
        },
        [this](const ReplyMap& reply) { EndProfitRequest(claimBonusPending_, reply); });
}

void RedPacketData::ClaimDuePoint() {
    const std::string state = ProfitClaimState(ProfitDataMgr::getInstance());
    // With a claim on its way the state is not recorded, so values that change meanwhile can still
    // be claimed by a later call.
    if (claimPointPending_ || state == claimedPointState_) return;
    // Recorded before sending: if this method is entered again with unchanged values, the
    // comparison above already stops it.
    claimedPointState_ = state;
    SendClainPointRequest();
}

void RedPacketData::SendClainPointRequest() {
    if (BanSendHttp() || claimPointPending_) return;
    claimPointPending_ = true;
    ProfitPendingRefresh.Raise();
    HttpRequest(
        ClainPointUrl, BuildLoginJson(engine::Json(nullptr)),
        [this](const ReplyMap& reply) {
            // Its own reply never claims again.
            ProfitDataMgr::getInstance().AnalysisData(reply, false);
            EndProfitRequest(claimPointPending_, reply);
        },
        [this](const ReplyMap& reply) { EndProfitRequest(claimPointPending_, reply); });
}

// One flag covers every type, so a withdrawal of one type also holds back the others until it has
// ended.
void RedPacketData::SendRedeemBonusRequest(RedeemBonusType type) {
    if (BanSendHttp() || redeemBonusPending_) return;
    redeemBonusPending_ = true;
    ProfitPendingRefresh.Raise();
    HttpRequest(
        RedeemBonusUrl, BuildLoginJson(engine::Json::object({{"type", static_cast<int>(type)}})),
        [this](const ReplyMap& reply) {
            ProfitDataMgr::getInstance().AnalysisData(reply, false);
            EndProfitRequest(redeemBonusPending_, reply);
        },
        [this](const ReplyMap& reply) {
            // After a transport failure the outcome is unknown, so no refusal is shown;
            // EndProfitRequest asks for the profit data instead.
            if (!IsTransportFailure(reply)) ShowProfitRetMsg(reply);
            EndProfitRequest(redeemBonusPending_, reply);
        });
}

// Does nothing outside the Chinese mode. The show argument only decides whether the gain view may
// open; the reply's values are taken in either way.
void RedPacketData::SendCompoundRequest(bool createPiece, bool show) {
    if (BanSendHttp() || !IsChineseRedPacket() || compoundPending_) return;
    compoundPending_ = true;
    ProfitPendingRefresh.Raise();
    HttpRequest(
        CompoundPieceUrl, BuildLoginJson(engine::Json::object({{"createPiece", createPiece}})),
        [this, show](const ReplyMap& reply) {
            const bool read = ProfitDataMgr::getInstance().AnalysisData(reply, false);
            // The view needs a reply that was read, a caller that wants it shown and a "type" to
            // display; if one is lacking, the merge ends without a view.
            if (read && show && reply.Has("type")) {
                ReplyMap::Handle("RedPacketData merge", reply, [](const ReplyMap& r) {
                    if (ViewContoller* layer = ViewContoller::_instance.Get())
                        layer->CreateView(ENUM_VIEWS::ProfitGain, ViewParams{{"type", r.Int("type")}});
                });
            }
            EndProfitRequest(compoundPending_, reply);
        },
        [this](const ReplyMap& reply) {
            if (!IsTransportFailure(reply)) {
                // Unlike a refused withdrawal, a refused merge also has its reply read for profit
                // data, before the message appears.
                ProfitDataMgr::getInstance().AnalysisData(reply, false);
                ShowProfitRetMsg(reply);
            }
            EndProfitRequest(compoundPending_, reply);
        });
}

// No pending flag guards this request, so several rankings can be on their way together. Each
// reply handler keeps the type it was asked with and files the rows under it, whatever order the
// replies come in.
void RedPacketData::SendGetRankingRequest(RankingType type, int start, int stop, bool reverse) {
    if (BanSendHttp()) return;
    engine::Json extra = engine::Json::object();
    extra["rankingType"] = static_cast<int>(type);
    extra["start"] = start;
    extra["stop"] = stop;
    extra["reverse"] = reverse;
    HttpRequest(
        GetRankingUrl, BuildLoginJson(extra),
        [type](const ReplyMap& reply) { ProfitDataMgr::getInstance().AnalysisRank(reply, static_cast<int>(type)); },
        nullptr);
}
