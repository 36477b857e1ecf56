// The people challenge's six requests. Their "error" replies go through the shared recovery
// (-6 maintenance, -5 the server's message, -4 a new login), so repeated errors never log in
// again and again.
#include "activities/ChallengeMgr.h"
#include "core/RedPacketData.h"

namespace {

// A money request of the challenge: its pending flag from the send until any reply (a lost
// one included), and the view redrawn once it is free again.
RequestHandlers ChallengeMoneyHandlers(bool& pending, const char* handler, std::function<void(const ReplyMap&)> success) {
    RequestHandlers on;
    on.handler = handler;
    // Holds the flag by reference until the reply, so the flag must outlive this call. The callers
    // pass static members of ChallengeMgr, not locals.
    on.answered = [&pending] { pending = false; };
    on.success = std::move(success);
    on.after = [] {
        // The hook may be unset, so it is tested before the redraw.
        if (ChallengeMgr::hooks.refreshMainView) ChallengeMgr::hooks.refreshMainView();
    };
    return on;
}

}  // namespace

// Success replies go to ChallengeMgr::AnalysisData; errors are left to the shared recovery, as
// on.recover keeps its default.
void RedPacketData::SendGetChallengeData() {
    RequestHandlers on;
    on.handler = "RedPacketData challenge data";
    on.success = [](const ReplyMap& r) { ChallengeMgr::AnalysisData(r); };
    SendRequest(ChallengeDataUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}

void RedPacketData::SendGetChallengeDataAfterLogin() {
    RequestHandlers on;
    on.handler = "RedPacketData challenge data";
    on.success = [](const ReplyMap& r) { ChallengeMgr::AnalysisData(r); };
    // Turns the shared recovery off for this request, so the error handler below alone decides
    // what follows.
    on.recover = false;
    on.error = [this](const ReplyMap& r) {
        // Right after a login, answering -4 with another login could go round forever, so that
        // status ends here. Any other status, or a reply without one, goes to RestartLogin.
        if (r.Has("status") && r.Int("status") == -4) return;
        RestartLogin(r);
    };
    SendRequest(ChallengeDataUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}

// False means that nothing was sent by this call, either because a sign-up is still pending or
// because SendRequest declined. True says only that the request left; the outcome arrives through
// AnalysisSignUp.
bool RedPacketData::SendSignUpChallenge(int activityId) {
    if (ChallengeMgr::signUpPending) return false;
    // Raised before the send, so a handler that lowers it can never be overwritten by a late true.
    ChallengeMgr::signUpPending = true;
    const bool sent = SendRequest(
        SignUpChallengeUrl, BuildSessionJson(AppID, deviceID, sid, engine::Json::object({{"activityId", activityId}})),
        ChallengeMoneyHandlers(ChallengeMgr::signUpPending, "RedPacketData challenge sign-up",
                               [](const ReplyMap& r) { ChallengeMgr::AnalysisSignUp(r); }));
    // An unsent request gets no reply to lower the flag, so it is lowered here; otherwise each
    // later sign-up would be turned away.
    if (!sent) ChallengeMgr::signUpPending = false;
    return sent;
}

// Follows the same steps as the sign-up but with its own flag, so a pending sign-up does not hold
// back a check-in.
bool RedPacketData::FightCardChallenge(int activityId) {
    if (ChallengeMgr::checkInPending) return false;
    ChallengeMgr::checkInPending = true;
    const bool sent = SendRequest(
        FightCardChallengeUrl, BuildSessionJson(AppID, deviceID, sid, engine::Json::object({{"activityId", activityId}})),
        ChallengeMoneyHandlers(ChallengeMgr::checkInPending, "RedPacketData challenge check-in",
                               [](const ReplyMap& r) { ChallengeMgr::AnalysisCheckIn(r); }));
    if (!sent) ChallengeMgr::checkInPending = false;
    return sent;
}

// Carries no activity id, only the common session fields. Its separate flag holds off a second
// claim until the first is answered.
bool RedPacketData::ClaimChallengeReward() {
    if (ChallengeMgr::claimPending) return false;
    ChallengeMgr::claimPending = true;
    const bool sent = SendRequest(ClaimChallengeRewardUrl, BuildCommonJson(AppID, deviceID, sid),
                                  ChallengeMoneyHandlers(ChallengeMgr::claimPending, "RedPacketData challenge claim",
                                                         [](const ReplyMap& r) { ChallengeMgr::AnalysisClaim(r); }));
    if (!sent) ChallengeMgr::claimPending = false;
    return sent;
}

// The type goes to the server unchecked by this method. The caller gets no result back; a success
// is reported through AnalysisExchange.
void RedPacketData::SendExchangeChallengeRewardUrl(int type) {
    RequestHandlers on;
    on.handler = "RedPacketData challenge withdrawal";
    on.success = [](const ReplyMap& r) { ChallengeMgr::AnalysisExchange(r); };
    SendRequest(ExchangeChallengeRewardUrl, BuildSessionJson(AppID, deviceID, sid, engine::Json::object({{"type", type}})),
                std::move(on));
}

// Reads the records only, so it needs neither a pending flag nor the redraw of the money requests.
void RedPacketData::SendChallengeExchangeRecord() {
    RequestHandlers on;
    on.handler = "RedPacketData challenge records";
    on.success = [](const ReplyMap& r) { ChallengeMgr::AnalysisRecord(r); };
    SendRequest(ChallengeExchangeRecordUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}
