/*
 * Logs the player in through WeChat, hands the account to a bind request and sends shares. Two
 * login paths end in Bind: CheckBind uses the Java bridge, whose listener delivers a whole
 * profile, while OnLoginRequestSuccess receives a code, exchanges it over HTTP for tokens and then
 * fetches the profile. Profile, tokens, pending state and completion callback are static, so
 * replies can update them without an instance. Awake has to build the bridge before a login or
 * share can reach Java.
 */
#include "monetization/WechatManager.h"

#include <random>
#include <sstream>

#include "core/HttpHelper.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/Json.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(WechatManager);

// ---- share messages -----------------------------------------------------------------------

WechatShareMessage::WechatShareMessage(ShareScene scene, std::string content)
    : _type(ShareType::text), _sceneCode(static_cast<int>(scene)), _bText(true), _content(std::move(content)) {}

WechatShareMessage::WechatShareMessage(ShareType type, ShareScene scene, std::string webpageUrl, std::string title,
                                       std::string description, std::string thumbDataPath)
    : _type(type),
      _sceneCode(static_cast<int>(scene)),
      _bText(false),
      _title(std::move(title)),
      _description(std::move(description)),
      _thumbDataPath(std::move(thumbDataPath)),
      _webpageUrl(std::move(webpageUrl)) {}

// Scenes 0 to 3 are their own codes; a value cast from outside that range gives -1, so 2 stays 2
// and 7 becomes -1.
int WechatShareMessage::GetShareSceneCode(ShareScene scene) {
    const int v = static_cast<int>(scene);
    return v >= 0 && v <= 3 ? v : -1;
}

int WechatShareMessage::GetShareTypeCode(ShareType type) {
    if (type == ShareType::text) return 1;
    if (type == ShareType::webPage) return 2;
    return -1;
}

// ---- the Java-side proxy --------------------------------------------------------------------

WechatAndroid& WechatAndroid::Instance() {
    // Built on first use and shared from then on. The Java listener looks the proxy up here when
    // it delivers a result instead of capturing it.
    static WechatAndroid proxy;
    return proxy;
}

// Without the Java object the calls below do nothing, and with the callback cleared a login result
// still queued for the main thread is dropped.
void WechatAndroid::Reset() {
    _androidWechat.reset();
    listener_.reset();
    OnLoginCallback = nullptr;
}

// Builds the Java object and its listener in locals and stores them only after "initialize" has
// returned. A Java exception on the way therefore leaves the members as they were, and Awake
// catches it.
void WechatAndroid::Initialize(const std::string& appId, const std::string& secret) {
    sdk::JavaBridge& bridge = sdk::JavaBridge::Current();
    sdk::JavaObjectPtr activity = bridge.GetStatic<sdk::JavaObjectPtr>(sdk::JavaBridge::PlayerClass, "currentActivity");
    sdk::JavaObjectPtr object = bridge.New(BridgeClass, activity);
    auto listener = std::make_shared<sdk::JavaProxy>(ListenerInterface);
    // The Java side calls from its own thread; the game hears it on the main thread.
    auto raise = [](bool success) {
        return [success](const sdk::JavaArgs& args) -> sdk::JavaValue {
            std::string text;
            // The message is the first argument when that is a string; otherwise it stays empty
            // and the result is still delivered.
            if (!args.empty())
                if (auto* s = std::get_if<std::string>(&args[0])) text = *s;
            // The flag and text are copied into the task because the arguments belong to the Java
            // call. The callback is read when the task runs, so the one installed at that moment
            // hears the result.
            engine::MainThread::Post([success, text] {
                if (auto& cb = WechatAndroid::Instance().OnLoginCallback) cb(success, text);
            });
            return {};
        };
    };
    listener->On("onLoginSuccess", raise(true));
    listener->On("onLoginFailed", raise(false));
    object->Call<void>("initialize", appId, secret, sdk::JavaValue(listener));
    _androidWechat = std::move(object);
    // Keeps an owner of the listener on this side for as long as the bridge object is held.
    listener_ = std::move(listener);
}

void WechatAndroid::SetDebug(bool value) {
    if (_androidWechat) _androidWechat->Call<void>("setDebug", value);
}

// Does nothing without a bridge. A Java exception passes through to the caller, as it does from
// SetDebug and the share calls, which is why the manager wraps these calls in Bridge.
void WechatAndroid::Login(const std::string& state) {
    if (_androidWechat) _androidWechat->Call<void>("login", state);
}

void WechatAndroid::ShareWebpage(int scene, const std::string& webpageUrl, const std::string& title,
                                 const std::string& description) {
    if (_androidWechat) _androidWechat->Call<void>("shareWebpage", scene, webpageUrl, title, description);
}

void WechatAndroid::ShareText(int scene, const std::string& text, const std::string& description) {
    if (_androidWechat) _androidWechat->Call<void>("shareText", scene, text, description);
}

// Handles the Java exception itself, unlike the calls above, so a missing bridge and a failed call
// both read as "not installed".
bool WechatAndroid::IsWXAppInstalled() {
    if (!_androidWechat) return false;
    try {
        return _androidWechat->Call<bool>("isWXAppInstalled");
    } catch (const sdk::JavaException& e) {
        engine::Log::Error(std::string("WechatAndroid.IsWXAppInstalled: ") + e.what());
        return false;
    }
}

// Succeeds only when all four members are present as strings; an empty string counts as present.
// On false some outputs may already have been written, so the caller should use them only after
// true.
bool WechatAndroid::RetrieveInfoFromLoginInfo(const std::string& info, std::string& unionId, std::string& nickname,
                                              std::string& headImageUrl, std::string& opendId) {
    engine::Json doc = engine::ParseJsonQuiet(info);
    if (doc.is_discarded() || !doc.is_object()) return false;
    int found = 0;
    auto take = [&](const char* key, std::string& into) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_string()) return;
        into = it->get<std::string>();
        ++found;
    };
    take("name", nickname);
    take("unionId", unionId);
    take("headImageUrl", headImageUrl);
    take("openId", opendId);
    return found == 4;
}

// ---- the manager ----------------------------------------------------------------------------

namespace {

std::string ApiHost() { return engine::Settings::GetString("wechat.apiHost"); }

// Runs one bridge operation and logs a Java exception under the operation's name, so a failing
// Java call does not unwind into game code. Other exception types still pass through.
template <class F>
void Bridge(const char* what, F&& f) {
    try {
        f(WechatAndroid::Instance());
    } catch (const sdk::JavaException& e) {
        engine::Log::Error(std::string("WechatManager.") + what + ": " + e.what());
    }
}

// One reply of the open platform: the object, or none after the line the failure calls for.
std::optional<engine::Json> ApiReply(const HttpReply& reply) {
    // A reply can hold something other than text, and the text "error" also stands for a failed
    // request; both end here, before any parsing.
    const std::string* text = std::get_if<std::string>(&reply);
    if (!text || *text == "error") {
        engine::Log::Error("Http Request Error");
        return std::nullopt;
    }
    engine::Json doc = engine::ParseJsonQuiet(*text);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Http Request None");
        return std::nullopt;
    }
    // The presence of errcode alone makes the reply a failure, whatever its value. It is dumped as
    // JSON so that a number or a string can be logged alike, while errmsg is used only if it is a
    // string.
    if (doc.contains("errcode")) {
        engine::Log::Error("Error errcode:" + doc["errcode"].dump() + ", errmsg:" +
                           (doc.contains("errmsg") && doc["errmsg"].is_string() ? doc["errmsg"].get<std::string>()
                                                                                : std::string()));
        return std::nullopt;
    }
    return doc;
}

// A missing or non-string member reads as empty, so callers can assign the result directly and
// test it with empty().
std::string Text(const engine::Json& doc, const char* key) {
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void Get(const std::string& url, const HttpFormData& query, HttpCallback callback) {
    HttpHelper::Request(url, "GET", query, std::move(callback), "text");
}

}  // namespace

std::string WechatManager::TokenUrl() { return ApiHost() + "/sns/oauth2/access_token"; }
std::string WechatManager::RefreshUrl() { return ApiHost() + "/sns/oauth2/refresh_token"; }
std::string WechatManager::UserInfoUrl() { return ApiHost() + "/sns/userinfo"; }

// Clears the static login state and the proxy together. The bridge is gone afterwards, so Awake
// has to run again before a login or share can work.
void WechatManager::ResetState() {
    userName.clear();
    headimgurl.clear();
    openid.clear();
    unionid.clear();
    access_token.clear();
    refresh_token.clear();
    Callback = nullptr;
    pendingState_.clear();
    isWechatInit = false;
    isWechatInstalled = false;
    WechatAndroid::Instance().Reset();
}

void WechatManager::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    Instance = this;
    appid = engine::Settings::GetString("wechat.appId");
    secret = engine::Settings::GetString("wechat.secret");
    // An address already set on the component wins over the one in the settings.
    if (openPublicUrlString.empty()) openPublicUrlString = engine::Settings::GetString("wechat.publicAccountUrl");
    // Both credentials are needed for the bridge. Without them the instance is registered but no
    // bridge is built here.
    if (appid.empty() || secret.empty()) {
        engine::Log::Error("数据不可为空");
        return;
    }
    engine::Log::Info("WechatManager: initialising the bridge");
    try {
        WechatAndroid::Instance().Initialize(appid, secret);
        WechatAndroid::Instance().OnLoginCallback = &WechatManager::OnLoginCallback;
        // Set last, after the bridge exists and its login callback is installed; an exception
        // skips it.
        isWechatInit = true;
    } catch (const sdk::JavaException& e) {
        // No Java runtime: WeChat stays unavailable.
        engine::Log::Info(std::string("WechatManager: no bridge (") + e.what() + ")");
    }
    engine::Log::Info(std::string("WechatManager: isWechatInit = ") + (isWechatInit ? "true" : "false"));
}

bool WechatManager::IsWXAppInstalled() { return WechatAndroid::Instance().IsWXAppInstalled(); }

// A profile counts only when all four parts are filled in. The tokens play no role in this test.
bool WechatManager::WechatIsEffect() {
    return !unionid.empty() && !userName.empty() && !headimgurl.empty() && !openid.empty();
}

void WechatManager::SetUserInfo(const std::string& uid, const std::string& name, const std::string& headurl,
                                const std::string& openId) {
    unionid = uid;
    userName = name;
    headimgurl = headurl;
    openid = openId;
}

// Makes a 32-digit hexadecimal string from four random values. Each is padded to eight digits, so
// 0x1a2b becomes 00001a2b and the length stays fixed. The width has to be set inside the loop
// because the stream resets it after each number.
std::string WechatManager::NewState() {
    std::random_device rd;
    std::ostringstream out;
    out << std::hex;
    for (int i = 0; i < 4; ++i) {
        out.width(8);
        out.fill('0');
        out << rd();
    }
    return out.str();
}

// Runs the callback at once when the profile is complete. Otherwise it stays in Callback while the
// login runs, and Bind calls it after a successful bind request.
void WechatManager::CheckBind(std::function<void()> callback) {
    Callback = std::move(callback);
    if (WechatIsEffect()) {
        // The callback is moved out and cleared before it runs, so one that calls CheckBind again
        // can store a new callback without losing it on return.
        auto cb = std::move(Callback);
        Callback = nullptr;
        if (cb) cb();
        return;
    }
    if (!WechatAndroid::Instance().IsInitialized()) {
        engine::Log::Info("wechat not installed");
        return;
    }
    // Each login gets a fresh state that replaces the previous one, so OnLoginRequestSuccess
    // accepts an answer to the latest request only.
    pendingState_ = NewState();
    Bridge("CheckBind", [](WechatAndroid& w) { w.Login(pendingState_); });
}

// Receives the bridge's result on the main thread. On failure info is the error text; on success
// it is the JSON profile. The profile is read into locals first, so incomplete info leaves the
// stored one untouched.
void WechatManager::OnLoginCallback(bool success, const std::string& info) {
    if (!success) {
        engine::Log::Error(info);
        return;
    }
    std::string unionId, name, head, openId;
    if (!WechatAndroid::RetrieveInfoFromLoginInfo(info, unionId, name, head, openId)) {
        engine::Log::Error("WechatManager: the login info lacks a member");
        return;
    }
    engine::Log::Info("WechatManager: logged in as " + name);
    // This login has been answered, so a code arriving later with the same state is refused.
    pendingState_.clear();
    SetUserInfo(unionId, name, head, openId);
    Bind();
}

// Sends the stored profile through the installed request function. The reply handler captures
// nothing and works on the static members, so it does not need the manager to be alive.
void WechatManager::Bind() {
    if (!sendBindRequest) {
        engine::Log::Error("WechatManager: no bind request is installed");
        return;
    }
    sendBindRequest(unionid, userName, headimgurl, openid, [](bool ok, int status) {
        // Tested before ok, so this status drops the profile either way. WechatIsEffect is then
        // false, and the next CheckBind logs in again instead of calling back at once.
        if (status == -5) {
            SetUserInfo("", "", "", "");
            return;
        }
        if (!ok) {
            engine::Log::Error("WechatManager: the bind request failed (" + std::to_string(status) + ")");
            return;
        }
        auto cb = std::move(Callback);
        Callback = nullptr;
        if (cb) cb();
    });
}

// Needs a registered manager and an installed app, checked in that order, before it calls Java.
// The thumbnail path is not passed on.
void WechatManager::RequestForShareWebPage(int scene, const std::string& webpageUrl, const std::string& title,
                                           const std::string& description, const std::string& /*thumbDataPath*/) {
    if (!Instance.Get()) {
        engine::Log::Error("wechat error0");
        return;
    }
    if (!IsWXAppInstalled()) {
        engine::Log::Info("wechat not installed");
        return;
    }
    Bridge("RequestForShareWebPage", [&](WechatAndroid& w) { w.ShareWebpage(scene, webpageUrl, title, description); });
}

void WechatManager::RequestShareInviteCode() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // Without red packet data the link is empty, and the share is still requested.
    RequestForShareWebPage(0, data ? data->wxshareLink : std::string(), LocalizeUtil::GetText("Text_game_name"),
                           LocalizeUtil::GetText("Text_share_friend"), "");
}

// Sends two shares in a row: the text itself, then the invite page. The early returns above skip
// both.
void WechatManager::RequestForShareText(int scene, const std::string& content) {
    if (!Instance.Get()) {
        engine::Log::Error("wechat error0");
        return;
    }
    if (!IsWXAppInstalled()) {
        engine::Log::Info("wechat not installed");
        return;
    }
    Bridge("RequestForShareText", [&](WechatAndroid& w) { w.ShareText(scene, content, ""); });
    RequestShareInviteCode();
}

void WechatManager::RequestShareWebWithPublic() {
    RequestForShareWebPage(0, openPublicUrlString, LocalizeUtil::GetText("Text_game_name"),
                           LocalizeUtil::GetText("bind_announcement_tip"), "");
}

void WechatManager::RequestForLogin() {
    // No platform SDK wrapper exists beside the Java bridge.
    engine::Log::Error("wechat error");
}

void WechatManager::OnCheckInstalled(const std::string& result) {
    engine::Log::Info("OnCheckInstalled result:" + result);
    // Only the exact text "1" means installed. This flag is separate from IsWXAppInstalled, which
    // asks the bridge each time.
    isWechatInstalled = result == "1";
}

// Expects "code,state", split at the first comma: "abc,1f2e" gives the code "abc" and the state
// "1f2e". Without a comma the whole text is the code and the state is empty, which the check below
// refuses.
void WechatManager::OnLoginRequestSuccess(const std::string& result) {
    engine::Log::Info("OnLoginRequestSuccess result:" + result);
    const size_t comma = result.find(',');
    const std::string code = result.substr(0, comma);
    const std::string state = comma == std::string::npos ? std::string() : result.substr(comma + 1);
    // The answer must carry the state of our own pending request; it is good for one answer.
    if (pendingState_.empty() || state != pendingState_) {
        engine::Log::Error("Stste Error");
        return;
    }
    // Cleared before the code is examined, so even an answer with an empty code uses the state up.
    pendingState_.clear();
    if (code.empty()) {
        engine::Log::Error("Code Empty Error");
        return;
    }
    RequestForAccessToken(code);
}

// Exchanges the login code for tokens and then asks for the profile. The results go into static
// members, but the next step needs a live manager, so the handler tests its Ref before going on.
void WechatManager::RequestForAccessToken(const std::string& code) {
    engine::Ref<WechatManager> self(this);
    Get(TokenUrl(), {{"appid", appid}, {"secret", secret}, {"code", code}, {"grant_type", "authorization_code"}},
        [self](const HttpReply& reply) {
            auto doc = ApiReply(reply);
            if (!doc || !doc->contains("access_token")) return;
            access_token = Text(*doc, "access_token");
            refresh_token = Text(*doc, "refresh_token");
            openid = Text(*doc, "openid");
            const std::string newUnion = Text(*doc, "unionid");
            // If a union id is already known and the reply names another, the player gets a
            // message and the chain stops before the profile is fetched and bound. With "A"
            // stored, "B" is refused, while an empty id on either side passes.
            if (!newUnion.empty() && !unionid.empty() && newUnion != unionid) {
                ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"),
                                             LocalizeUtil::GetText("Text_wechat_diffrent_tip"), 30, "");
                return;
            }
            if (WechatManager* m = self.Get()) m->RequestForUserInfo();
        });
}

// Renews the login from the refresh token in the encrypted prefs, without a new code; with none
// stored it does nothing.
void WechatManager::RequestForRefesh() {
    const std::string stored = engine::EncryptedPrefs::GetString("wx_refresh_token");
    if (stored.empty()) return;
    engine::Ref<WechatManager> self(this);
    Get(RefreshUrl(), {{"appid", appid}, {"grant_type", "refresh_token"}, {"refresh_token", stored}},
        [self](const HttpReply& reply) {
            auto doc = ApiReply(reply);
            if (!doc) return;
            access_token = Text(*doc, "access_token");
            refresh_token = Text(*doc, "refresh_token");
            // Stored for the next refresh, which reads its token from the prefs and not from the
            // static member.
            engine::EncryptedPrefs::SetString("wx_refresh_token", refresh_token);
            openid = Text(*doc, "openid");
            if (WechatManager* m = self.Get()) m->RequestForUserInfo();
        });
}

// Last step of the HTTP path: it uses the token and open id that the previous reply stored, fills
// in the profile and hands it to Bind.
void WechatManager::RequestForUserInfo() {
    Get(UserInfoUrl(), {{"access_token", access_token}, {"openid", openid}}, [](const HttpReply& reply) {
        auto doc = ApiReply(reply);
        if (!doc) return;
        openid = Text(*doc, "openid");
        userName = Text(*doc, "nickname");
        headimgurl = Text(*doc, "headimgurl");
        // Replaced only when the reply has the member, so a union id learned from the token reply
        // is kept otherwise.
        if (doc->contains("unionid")) unionid = Text(*doc, "unionid");
        Bind();
    });
}

void WechatManager::OnLoginRequestFail(const std::string& result) {
    engine::Log::Info("OnLoginRequestFail result:" + result);
}
void WechatManager::OnShareRequestSuccess(const std::string& result) {
    engine::Log::Info("OnShareRequestSuccess result:" + result);
}
void WechatManager::OnShareRequestFail(const std::string& result) {
    engine::Log::Info("OnShareRequestFail result:" + result);
}
void WechatManager::OnSubscribeRequestResult(const std::string& result) {
    engine::Log::Info("OnSubscribeRequestResult result:" + result);
    const size_t comma = result.find(',');
    // The action is the second comma-separated part: "a,b,c" logs "b". Without a comma it is
    // logged as empty.
    const std::string rest = comma == std::string::npos ? std::string() : result.substr(comma + 1);
    engine::Log::Info("action =" + rest.substr(0, rest.find(',')));
}

// Routes a message to its handler by method name. False means that no handler has that name and
// nothing was done; true says only that a handler ran, not that it accepted the text.
bool WechatManager::ReceiveMessage(const std::string& method, const std::string& text) {
    if (method == "OnCheckInstalled") OnCheckInstalled(text);
    else if (method == "OnLoginRequestSuccess") OnLoginRequestSuccess(text);
    else if (method == "OnLoginRequestFail") OnLoginRequestFail(text);
    else if (method == "OnShareRequestSuccess") OnShareRequestSuccess(text);
    else if (method == "OnShareRequestFail") OnShareRequestFail(text);
    else if (method == "OnSubscribeRequestResult") OnSubscribeRequestResult(text);
    else return false;
    return true;
}
