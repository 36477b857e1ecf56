// The number quiz's four requests: the period data, a guess, the winning records and the
// settlement of the previous period. The server decides the period, the winning number and
// every prize; the client only chooses its guess.
#include "activities/QuizData.h"
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Log.h"

#include <memory>

std::string RedPacketData::BuildSubmitNumberJson(const std::string& appId, const std::string& deviceId,
                                                 const std::string& sessionid, int number) {
    return BuildSessionJson(appId, deviceId, sessionid, engine::Json{{"number", number}});
}

std::string RedPacketData::BuildGetHistoryJson(const std::string& appId, const std::string& deviceId,
                                               const std::string& sessionid, bool isSelf) {
    return BuildSessionJson(appId, deviceId, sessionid, engine::Json{{"isSelf", isSelf}});
}

namespace {
// The positive changes the money tip shows; a reply may leave the list out.
engine::Json QuizScoreChanges(const ReplyMap& r) { return r.Has("changeScoreList") ? r.List("changeScoreList") : engine::Json::array(); }

void QuizAfterPeriodReply(const ReplyMap& r) {
    if (RedPacketData* data = RedPacketData::Instance.Get()) {
        data->requestSettlePreGuess = r.Bool("requestSettlePreGuess");
        QuizData::UpdateQuizData(r);
        // The local server adds the balance, so a guess whose reply was lost shows its charge.
        if (r.Has("score")) data->UpdateScore(r.Int("score"), r.Int("msgId"), engine::Json::array(), false);
    }
    if (QuizData::hooks.updateQuiz) QuizData::hooks.updateQuiz();
}
}  // namespace

bool RedPacketData::SendQuizPeriodRequest(std::function<void()> done) {
    RequestHandlers on;
    on.prefix = "请求竞猜 jsonString:";
    on.handler = "RedPacketData quiz data";
    on.success = [](const ReplyMap& r) { QuizAfterPeriodReply(r); };
    on.after = [done] {
        if (done) done();
    };
    return SendRequest(GetQuizUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}

bool RedPacketData::SendGetQuizRequest() { return SendQuizPeriodRequest(nullptr); }

void RedPacketData::EndQuizMoneyRequest(bool& pending) {
    pending = false;
    if (QuizData::hooks.moneyRequestEnded) QuizData::hooks.moneyRequestEnded();
}

bool RedPacketData::SendSubmitNumberRequest(int number) {
    if (quizSubmitPending_) return false;
    // A lost reply may hide an accepted guess: the period data show what the server did, and
    // the guess is not sent again.
    auto recovering = std::make_shared<bool>(false);
    RequestHandlers on;
    on.prefix = "请求提交竞猜 jsonString:";
    on.handler = "RedPacketData quiz guess";
    on.success = [this](const ReplyMap& r) {
        if (r.Has("score")) UpdateScore(r.Int("score"), r.Int("msgId"), QuizScoreChanges(r), true);
        QuizData::UpdateQuizData(r);
        if (QuizData::hooks.quizUpdateView) QuizData::hooks.quizUpdateView();
    };
    on.unreadable = [this, recovering] {
        *recovering = SendQuizPeriodRequest([this] {
            if (QuizData::hooks.quizUpdateView) QuizData::hooks.quizUpdateView();
            EndQuizMoneyRequest(quizSubmitPending_);
        });
    };
    on.after = [this, recovering] {
        if (!*recovering) EndQuizMoneyRequest(quizSubmitPending_);
    };
    quizSubmitPending_ = true;
    if (!SendRequest(SubmitNumberUrl, BuildSubmitNumberJson(AppID, deviceID, sid, number), std::move(on))) {
        quizSubmitPending_ = false;
        return false;
    }
    return true;
}

bool RedPacketData::SendGetQuizHistoryRequest(bool isSelf) {
    RequestHandlers on;
    on.prefix = "请求竞猜历史 jsonString:";
    on.handler = "RedPacketData quiz records";
    if (isSelf)
        on.readable = [](const ReplyMap&) {
            if (hooks.stopLoading) hooks.stopLoading();
        };
    on.success = [isSelf](const ReplyMap& r) {
        if (isSelf) QuizData::UpdateMyHistory(r);
        else QuizData::UpdateHistory(r);
        if (QuizData::hooks.historyUpdated) QuizData::hooks.historyUpdated(isSelf);
    };
    return SendRequest(GetQuizHistoryUrl, BuildGetHistoryJson(AppID, deviceID, sid, isSelf), std::move(on));
}

bool RedPacketData::SendSettlepreguessRequest() {
    if (!requestSettlePreGuess || quizSettlePending_) return false;
    auto recovering = std::make_shared<bool>(false);
    RequestHandlers on;
    on.prefix = "请求竞猜结果 jsonString:";
    on.handler = "RedPacketData quiz settlement";
    on.error = [](const ReplyMap&) { engine::Log::Info("Settlepreguess Error"); };
    on.success = [this](const ReplyMap& r) {
        QuizData::UpdateSetlepreData(r);
        // A won prize reaches the balance with the reply that paid it; the server's own flag
        // says whether another period waits.
        if (r.Has("score")) UpdateScore(r.Int("score"), r.Int("msgId"), QuizScoreChanges(r), true);
        if (r.Has("requestSettlePreGuess")) requestSettlePreGuess = r.Bool("requestSettlePreGuess");
        if (QuizData::hooks.openLotteryResult) QuizData::hooks.openLotteryResult();
    };
    on.unreadable = [this, recovering] {
        *recovering = SendQuizPeriodRequest([this] { EndQuizMoneyRequest(quizSettlePending_); });
    };
    on.after = [this, recovering] {
        if (!*recovering) EndQuizMoneyRequest(quizSettlePending_);
    };
    quizSettlePending_ = true;
    if (!SendRequest(SettlepreguessUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on))) {
        quizSettlePending_ = false;
        return false;
    }
    return true;
}
