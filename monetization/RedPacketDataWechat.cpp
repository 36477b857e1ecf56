// The reward-server client's bind of the player's WeChat account.
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"
#include "monetization/WechatManager.h"
#include "ui/ENUM_VIEWS.h"
#include "ui/ViewContoller.h"

std::string RedPacketData::BuildWechatBindJson(const std::string& appId, const std::string& deviceId,
                                               const std::string& sessionId, const std::string& wxUnionId,
                                               const std::string& nickname, const std::string& headImgUrl,
                                               const std::string& openId) {
    return BuildSessionJson(appId, deviceId, sessionId,
                            engine::Json::object({{"unionId", wxUnionId},
                                                  {"nickname", nickname},
                                                  {"headImgUrl", headImgUrl},
                                                  {"openId", openId}}));
}

// Allows one bind at a time. A call made while requests are banned or a bind is pending returns
// without calling done, so a caller must not count on an answer.
void RedPacketData::SendWechatBindRequest(const std::string& wxUnionId, const std::string& nickname,
                                          const std::string& headImgUrl, const std::string& openId,
                                          std::function<void(bool ok, int status)> done) {
    if (BanSendHttp() || wechatBindPending_) return;
    // The flag takes PostRequest's result: false leaves it clear, and a later call may try again.
    wechatBindPending_ =
        PostRequest(GetUrl(WechatBindUrl), BuildWechatBindJson(AppID, deviceID, sid, wxUnionId, nickname, headImgUrl, openId),
                    [this, done = std::move(done)](const std::string& text) { OnWechatBindReply(text, done); });
}

void RedPacketData::OnWechatBindReply(const std::string& text, const std::function<void(bool ok, int status)>& done) {
    // Cleared before done runs, so a new bind started from inside the callback is not turned away.
    wechatBindPending_ = false;
    // Set by the handler below. It stays false if the handler never ran, and the last line then
    // reports the failure, so done is called once per reply.
    bool answered = false;
    HandleReply("绑定微信 jsonString:", text, "RedPacketData wechat bind", [&](const ReplyMap& r) {
        const std::string result = r.Has("result") ? r.Text("result") : "";
        // There is no return here: after the login restart, done still hears of the failure.
        if (result == "error") RestartLogin(r);
        const int status = r.Has("status") ? r.Int("status") : 0;
        answered = true;
        // -5: the server refused the account, which the bind callback forgets.
        if (status != -5) ViewContoller::CloseView(ENUM_VIEWS::RedGuide);
        // Success with status 0 gives done(true, 0), while success with status -5 gives
        // done(false, -5). The status is passed on so that the callback can tell a refusal from
        // other failures.
        if (done) done(result == "success" && status != -5, status);
    });
    // A reply that did not read binds nothing: the player's callback stays pending.
    if (!answered && done) done(false, 0);
}

bool RedPacketData::GetIsBindAccount() { return WechatManager::WechatIsEffect(); }

// Starts the account check. With WeChat installed, CheckBind leads to OnGetUnionIdCallback, which
// sends the union id to the server, and OnCheckIsAuthCallback runs after a successful answer.
// Without the app the player just gets a message to install it.
void RedPacketData::SetPlayerWork() {
    if (WechatManager::IsWXAppInstalled()) {
        WechatManager::CheckBind([] { OnGetUnionIdCallback(); });
        return;
    }
    ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("Text_install_wechat"),
                                 30);
}

void RedPacketData::OnGetUnionIdCallback() {
    // The client is looked up when the callback runs, and if there is none by then, nothing is
    // sent.
    if (RedPacketData* client = Instance.Get()) client->SendCheckRequest(WechatManager::unionid, [] { OnCheckIsAuthCallback(); });
}

// Carries only the app and union ids, without the device and session ids that the bind request
// sends.
std::string RedPacketData::BuildCheckJson(const std::string& appId, const std::string& wxUnionId) {
    return engine::Json::object({{"appId", appId}, {"unionId", wxUnionId}}).dump();
}

void RedPacketData::SendCheckRequest(const std::string& wxUnionId, std::function<void()> callback) {
    RequestHandlers on;
    on.prefix = "查询认证 jsonString:";
    on.handler = "RedPacketData authentication check";
    // An error is only logged: isAuth keeps its earlier value and the callback does not run.
    on.error = [](const ReplyMap&) { engine::Log::Info("Check Error"); };
    on.success = [this, callback = std::move(callback)](const ReplyMap& r) {
        // Stored before the callback runs, so the callback already sees the new answer.
        isAuth = r.Bool("isAuth");
        if (callback) callback();
    };
    SendRequest(CheckUrl, BuildCheckJson(AppID, wxUnionId), std::move(on));
}

