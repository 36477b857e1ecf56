#pragma once
// WeChat: binds the player's account (login through the publisher's Java bridge, then the
// reward server's bind request), shares the invite link or a text, and tells whether the
// app is installed. The app id and secret are settings ("wechat.appId", "wechat.secret");
// without them, or without a Java runtime (the desktop), the bridge is never initialised:
// WeChat reports not installed and bind and share do nothing.
//
// Every login request carries a fresh random OAuth state and an answer is taken only with
// that state, once. The bind callback runs only after the bind reply succeeds. The bridge's
// listener calls are handed to the main thread.
//
// The second login path (an authorisation code by message) exchanges the code for the token
// here with the app secret, as the bridge protocol has it; a phone build must make that
// exchange on its own server instead, so that the secret never ships in the app.
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "sdk/JavaBridge.h"

enum class ShareScene { session = 0, timeline = 1, favorite = 2, specified = 3 };
enum class ShareType { text = 0, webPage = 1 };

struct WechatShareMessage {
    ShareType _type = ShareType::text;
    int _sceneCode = 0;
    bool _bText = true;
    std::string _content, _title, _description, _thumbDataPath, _webpageUrl;

    WechatShareMessage(ShareScene scene, std::string content);
    WechatShareMessage(ShareType type, ShareScene scene, std::string webpageUrl, std::string title,
                       std::string description, std::string thumbDataPath);
    static int GetShareSceneCode(ShareScene scene);
    static int GetShareTypeCode(ShareType type);
};

// The Java-side proxy: one bridge object of the publisher's package and this game as its
// listener.
class WechatAndroid {
public:
    static constexpr const char* BridgeClass = "com.tamblewick.wechat.WechatBridge";
    static constexpr const char* ListenerInterface = "com.tamblewick.wechat.WechatListener";

    static WechatAndroid& Instance();

    // Throws sdk::JavaException when there is no runtime or bridge.
    void Initialize(const std::string& appId, const std::string& secret);
    bool IsInitialized() const { return _androidWechat != nullptr; }
    void SetDebug(bool value);
    void Login(const std::string& state);
    void ShareWebpage(int scene, const std::string& webpageUrl, const std::string& title,
                      const std::string& description);
    void ShareText(int scene, const std::string& text, const std::string& description);
    bool IsWXAppInstalled();
    // True only when all four members are present.
    static bool RetrieveInfoFromLoginInfo(const std::string& info, std::string& unionId, std::string& nickname,
                                          std::string& headImageUrl, std::string& opendId);

    // Raised on the main thread: success and the login info, or failure and the reason.
    std::function<void(bool success, const std::string& info)> OnLoginCallback;
    void Reset();

private:
    sdk::JavaObjectPtr _androidWechat;
    sdk::JavaProxyPtr listener_;
};

class WechatManager : public engine::Behaviour {
public:
    static inline std::string appid;
    static inline std::string secret;
    static inline bool isWechatInstalled = false;
    static inline std::string userName;
    static inline std::string headimgurl;
    static inline std::string openid;
    static inline std::string unionid;
    static inline bool isWechatInit = false;
    // The share page address; the reward-server login reply sets it.
    static inline std::string openPublicUrlString;
    static inline std::string access_token;
    static inline std::string refresh_token;
    static inline std::function<void()> Callback;
    static inline engine::Ref<WechatManager> Instance;

    // The reward server's bind request, installed by the red-packet code: the reply's
    // reply goes to `done`: whether it bound the account, and its status (-5: refused).
    static inline std::function<void(const std::string& unionId, const std::string& name, const std::string& head,
                                     const std::string& openId, std::function<void(bool ok, int status)> done)>
        sendBindRequest;

    static std::string TokenUrl();
    static std::string RefreshUrl();
    static std::string UserInfoUrl();

    static bool IsWXAppInstalled();
    static void CheckBind(std::function<void()> callback);
    static bool WechatIsEffect();
    static void SetUserInfo(const std::string& uid, const std::string& name, const std::string& headurl,
                            const std::string& openId);
    static const std::string& GetUnionID() { return unionid; }
    static const std::string& GetUserName() { return userName; }
    static const std::string& GetHeadImgUrl() { return headimgurl; }
    static const std::string& GetWXOpenid() { return openid; }

    static void RequestShareInviteCode();
    static void RequestForShareText(int scene, const std::string& content);
    static void RequestForShareWebPage(int scene, const std::string& webpageUrl, const std::string& title,
                                       const std::string& description, const std::string& thumbDataPath);
    static void RequestShareWebWithPublic();
    static void RequestForLogin();

    // The state of the login request waiting for its answer ("" none).
    static const std::string& PendingState() { return pendingState_; }

    void RequestForAccessToken(const std::string& code);
    void RequestForRefesh();
    void RequestForUserInfo();

    // Messages the Java side sends by name.
    void OnCheckInstalled(const std::string& result);
    void OnLoginRequestSuccess(const std::string& result);
    void OnLoginRequestFail(const std::string& result);
    void OnShareRequestSuccess(const std::string& result);
    void OnShareRequestFail(const std::string& result);
    void OnSubscribeRequestResult(const std::string& result);
    // Routes a message by its method name; false for an unknown one.
    bool ReceiveMessage(const std::string& method, const std::string& text);

    // Clears the account, the tokens and the pending callback (a new run, tests).
    static void ResetState();

protected:
    void Awake() override;

private:
    static void OnLoginCallback(bool success, const std::string& info);
    static std::string NewState();
    static void Bind();
    static inline std::string pendingState_;
};
