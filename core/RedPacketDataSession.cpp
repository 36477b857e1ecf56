// The reward-server session: start-up chain, login, heartbeat, notices, version offer and
// the server clock.
#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

#include "core/DataManager.h"
#include "core/LocalSaveMgr.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"

VEX_REGISTER_COMPONENT(RedPacketData);

namespace {

constexpr float kRetryDelay = 10.0f;
// Counted across the whole start-up chain, not per step, until a usable reply resets requestCount.
constexpr int kMaxRetries = 4;
constexpr float kHeartBeatFirst = 1.0f;
constexpr float kHeartBeatRate = 360.0f;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The host name of "host[:port]" or "[v6]:port", without brackets and port.
std::string HostNameOf(std::string_view authority) {
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        // For "[::1]:8080" the bracket closes at index 4, so three characters from index 1 give
        // "::1". An unclosed bracket gives an empty name, which IsPlainAuthority refuses.
        return close == std::string_view::npos ? std::string() : std::string(authority.substr(1, close - 1));
    }
    size_t colon = authority.find(':');
    if (colon != std::string_view::npos && authority.find(':', colon + 1) != std::string_view::npos)
        return std::string(authority);  // a bare IPv6 address
    return std::string(authority.substr(0, colon));
}

// Judges the text alone and looks no name up: "localhost" in any letter case, an IPv4 address in
// 127.x.x.x, or the IPv6 loopback address.
bool IsLoopback(const std::string& host) {
    if (Lower(host) == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

// host[:port] as the settings give it: no scheme, path, query, user part or blanks.
bool IsPlainAuthority(std::string_view authority) {
    if (authority.empty()) return false;
    for (char c : authority)
        if (c == '/' || c == '?' || c == '#' || c == '@' || c == '\\' || c <= ' ' || c == 0x7f) return false;
    // Catches what the character check lets through, such as ":8080", which has a port but no host
    // name.
    return !HostNameOf(authority).empty();
}

}  // namespace

// ---- creation ----

void RedPacketData::Awake() {
    // The order of this method matters: the last call sends a request, so the app ID, version,
    // channel choice, password and device ID must be in place before it.
    AppID = engine::Device::AppId();
    Version = engine::Device::AppVersion();
    Instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    isOfficial = engine::Settings::GetBool("reward.isOfficial", false);
    isPrintLog = engine::Settings::GetBool("reward.isPrintLog", false);
    EncryptPWD = engine::Settings::GetString("reward.encryptPassword", "");
    // Start-up goes on after this line; a request that cannot be enciphered is then dropped in
    // PostRequest.
    if (EncryptPWD.empty()) engine::Log::Error("RedPacketData: the setting reward.encryptPassword is not set");
    ReadRedPacketMode();
    UnitInfoList();
    // Sets the device ID that the server list request carries, so it must run before the send
    // below.
    Init();
    if (hooks.setDefaultAdsList) hooks.setDefaultAdsList();
    SendGetServerListRequest();
}

void RedPacketData::OnDestroy() {
    // Another object may have taken over Instance in its own Awake; only the one still registered
    // clears it.
    if (Instance.Get() == this) Instance = nullptr;
}

void RedPacketData::ReadRedPacketMode() {
    const std::optional<engine::Json> value = engine::Settings::Get(RedPacketModeKey);
    // A missing setting means overseas without a warning. A string is taken without its JSON
    // quotes, since a dumped one would not equal "chinese"; other types are dumped, so true
    // becomes "true" and is warned about.
    const std::string mode = !value ? "overseas" : value->is_string() ? value->get<std::string>() : value->dump();
    chineseRedPacket_ = mode == "chinese";
    if (mode != "chinese" && mode != "overseas")
        engine::Log::Warning(std::string("RedPacketData: the setting ") + RedPacketModeKey +
                             " is neither \"overseas\" nor \"chinese\"; the overseas mode runs");
}

// Clears what a login fills in again, and puts the exchange count back to 1 until the login reply
// brings the server's number.
void RedPacketData::Init() {
    deviceID = engine::Device::UniqueDeviceId();
    playerExchangeTimes = 1;
    recordList.clear();
    taskLisk.clear();
    redpacketData.clear();
}

// ---- addresses ----

bool RedPacketData::IsTestHost(std::string_view hostName) {
    // Compares whole names without regard to letter case, so callers must strip the port first. A
    // missing or malformed setting means no host counts as a test host, and plain http is then
    // left to loopback prefixes.
    std::optional<engine::Json> hosts = engine::Settings::Get("reward.testHosts");
    if (!hosts || !hosts->is_array()) return false;
    const std::string wanted = Lower(hostName);
    for (const engine::Json& h : *hosts)
        if (h.is_string() && Lower(h.get<std::string>()) == wanted) return true;
    return false;
}

// Returns an empty string when the setting is missing or malformed, which ends the chain before
// its first request. A host listed as a test host gets http, any other https; "test.local:8080" is
// looked up as "test.local", but the port stays in the address.
std::string RedPacketData::BuildServerListUrl(bool official) {
    const char* key = official ? "reward.officialServerListHost" : "reward.testServerListHost";
    std::string authority = engine::Settings::GetString(key, "");
    if (!IsPlainAuthority(authority)) {
        engine::Log::Error(std::string("RedPacketData: the setting ") + key +
                           (authority.empty() ? " is not set" : " is not a host[:port]") +
                           "; no server list is requested");
        return "";
    }
    const bool plain = IsTestHost(HostNameOf(authority));
    return std::string(plain ? "http://" : "https://") + authority + ServerListPath;
}

bool RedPacketData::IsAllowedUrlPrefix(std::string_view prefix) {
    std::string lower = Lower(prefix.substr(0, 8));
    bool https = lower.rfind("https://", 0) == 0;
    bool http = !https && lower.rfind("http://", 0) == 0;
    if (!https && !http) return false;
    std::string_view rest = prefix.substr(https ? 8 : 7);
    // The authority ends at the first path, query or fragment sign; without one, find_first_of
    // returns npos and substr takes the rest.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (!IsPlainAuthority(authority)) return false;
    if (https) return true;
    std::string host = HostNameOf(authority);
    return IsLoopback(host) || IsTestHost(host);
}

std::string RedPacketData::GetChannelId() const {
    return isOfficial ? OfficialChannelId : TestChannelId;
}

// ---- bodies ----

std::string RedPacketData::BuildGetServerListJson(const std::string& appId, const std::string& deviceId) const {
    engine::Json body = engine::Json::object();
    body["appId"] = appId;
    body["deviceId"] = deviceId;
    body["serviceId"] = "scorecenter";
    // The channel here depends on the official or test build, whereas the login sends the media
    // source the host reports.
    body["channelId"] = GetChannelId();
    body["version"] = Version;
    return engine::WriteJson(body);
}

// Carries no session ID because the ban query goes out before the login; the version request uses
// the same body.
std::string RedPacketData::BuildQueryBanJson(const std::string& appId, const std::string& version) {
    engine::Json body = engine::Json::object();
    body["appId"] = appId;
    body["version"] = version;
    return engine::WriteJson(body);
}

std::string RedPacketData::BuildLoginJson(const std::string& appId, const std::string& deviceId,
                                          const std::string& version, const std::string& channel) {
    // The session ID is absent because the reply to this very request supplies it.
    engine::Json body = engine::Json::object();
    body["appId"] = appId;
    body["deviceId"] = deviceId;
    body["version"] = version;
    body["channel"] = channel;
    return engine::WriteJson(body);
}

// ---- start-up chain ----

void RedPacketData::RetryChainStep(const std::string& name, std::function<void()> step, const std::string& cause) {
    // Failures 1 to 4 are each tried again after 10 seconds. The fifth declares the layer offline
    // and waits the first offline delay; each further failure doubles that delay up to the cap,
    // and the tries go on without end.
    ++requestCount;
    if (requestCount <= kMaxRetries) {
        Invoke(name, kRetryDelay, std::move(step));
        return;
    }
    // A server that comes up later is still reached, without a line per try.
    if (!rewardOffline) {
        // The caller's cause comes first, for a reply that was readable but useless. Otherwise the
        // transport cause is used, which PostRequest keeps set while its reply callback runs.
        const std::string why = !cause.empty()            ? cause
                                : !lastFailureCause.empty() ? lastFailureCause
                                                            : std::string("no readable reply");
        GoOffline(why);
    } else {
        offlineRetryDelay = std::min(offlineRetryDelay * 2, OfflineRetryMaxSeconds);
    }
    Invoke(name, offlineRetryDelay, std::move(step));
}

// Must be called only once a reply is really usable, because it resets both the quick retries and
// the offline state. Before the login it is what ends an outage, as NoteTransport does so only
// afterwards.
void RedPacketData::ChainReplyReadable() {
    requestCount = 0;
    if (rewardOffline) ComeBack();
}

void RedPacketData::SendGetServerListRequest() {
    GetServerListUrl = BuildServerListUrl(isOfficial);
    // No retry is planned here: a wrong setting would give the same empty address again.
    if (GetServerListUrl.empty()) return;
    PostRequest(GetServerListUrl, BuildGetServerListJson(AppID, deviceID),
                [this](const std::string& text) { OnServerListReply(text); });
}

// A reply of the login chain: logged, then read; an unreadable one is reported under failEvent
// and its step is tried again.
std::optional<ReplyMap> RedPacketData::OpenChainReply(std::string_view prefix, std::string_view text,
                                                      const std::string& failEvent, const std::string& step,
                                                      std::function<void()> retry) {
    LogReply(prefix, text);
    std::optional<ReplyMap> reply = ReplyMap::Parse(text);
    if (!reply) {
        LogRequestNone();
        // The event carries the shortened text with its secrets masked, not the raw reply.
        TrackEvent(failEvent, ReplyPrefix(text));
        // An empty result tells the caller that the retry is already planned, so the caller must
        // only return.
        RetryChainStep(step, std::move(retry));
    }
    return reply;
}

void RedPacketData::OnServerListReply(const std::string& text) {
    std::optional<ReplyMap> reply =
        OpenChainReply("服务器列表 jsonString:", text, "请求服务器列表失败1", "SendGetServerListRequest",
                       [this] { SendGetServerListRequest(); });
    if (!reply) return;
    ReplyMap::Handle("RedPacketData server list", *reply, [this](const ReplyMap& r) {
        const bool success = r.Has("result") && r.Text("result") == "success";
        // Without a list there is no URL prefix for the requests that follow.
        const auto list = r.Raw().find("serverList");
        // This test must stay ahead of ChainReplyReadable. Otherwise each empty list would reset
        // the count, and the retries would stay at 10 seconds instead of slowing down.
        if (success && (list == r.Raw().end() || !list->is_array() || list->empty())) {
            engine::Log::Error("RedPacketData: the server list reply holds no server; it is asked again");
            RetryChainStep(
                "SendGetServerListRequest", [this] { SendGetServerListRequest(); },
                "the server list reply holds no server");
            return;
        }
        ChainReplyReadable();
        // A readable refusal ends the chain here without a retry.
        if (!success) return;
        // The check above guarantees a first element; further servers in the list are not used.
        ReplyMap first(r.List("serverList").front());
        _intWebStatus = first.Int("status");
        std::string prefix = first.Text("urlPrefix");
        // Checked before it is stored, since GetUrl puts this prefix in front of the later
        // requests, which carry the session ID.
        if (!IsAllowedUrlPrefix(prefix)) {
            engine::Log::Error(
                "RedPacketData: the server list's URL prefix is refused (only https, or http on a loopback "
                "or test host); the session stops");
            return;
        }
        _urlPrefix = prefix;
        _isWhite = r.Bool("isWhite");
        // Status 2 means maintenance, but a white-listed player passes: status 2 with isWhite set
        // goes on to the ban query.
        _bIsWebStatus = _intWebStatus == 2 && !_isWhite;
        if (_bIsWebStatus) {
            if (hooks.showMessageUI)
                hooks.showMessageUI(LocalizeUtil::GetText("Text_option_title"),
                                    LocalizeUtil::GetText("Text_webMaintance"));
        } else {
            engine::Log::Info("server is nomal or is white");
            SendQueryBanRequest();
        }
        // Sent during maintenance as well, so a new version can still be offered; it has to follow
        // the storing of the prefix it is sent to.
        SendGetVersionUpdate();
    });
}

void RedPacketData::SendQueryBanRequest() {
    PostRequest(GetUrl(QueryBanUrl), BuildQueryBanJson(AppID, Version),
                [this](const std::string& text) { OnQueryBanReply(text); });
}

void RedPacketData::OnQueryBanReply(const std::string& text) {
    std::optional<ReplyMap> reply = OpenChainReply("请求红包开关", text, "请求红包开关失败1",
                                                   "SendQueryBanRequest", [this] { SendQueryBanRequest(); });
    if (!reply) return;
    ChainReplyReadable();
    ReplyMap::Handle("RedPacketData ban query", *reply, [this](const ReplyMap& r) {
        if (!r.Has("result")) return;
        std::string result = r.Text("result");
        if (result == "success") {
            isBan = r.JsonBool("isBan");
            // A banned player's chain ends here, with no login and so no heartbeat.
            if (!isBan) StartCoroutine(WaitAFTrackerCallback());
        } else if (result == "error") {
            engine::Log::Info("QueryBan Error");
            if (r.Has("status")) TrackEvent("请求红包开关失败2", r.Text("status"));
            // The status decides what follows: maintenance, a message from the server, or a login.
            RestartLogin(r);
        }
    });
}

engine::Routine RedPacketData::WaitAFTrackerCallback() {
    // The login reports the media source as its channel, so it waits until the host says the data
    // are there. Without the hook the wait ends at once.
    co_await engine::WaitUntil{[] { return !hooks.hasChannelData || hooks.hasChannelData(); }};
    InitLogin(true);
}

// isPopUpdate is true only from the start-up chain; the retry and the recovery pass false, so a
// repeated login does not raise the update prompt again.
void RedPacketData::InitLogin(bool isPopUpdate) {
    _isSendLogin = true;
    const std::string channel = hooks.getMediaSource ? hooks.getMediaSource() : std::string();
    const std::string body = BuildLoginJson(AppID, deviceID, Version, channel);
    // When nothing was sent, no reply will come to clear the flag, so it is cleared here.
    if (!PostRequest(GetUrl(LoginUrl), body,
                     [this, isPopUpdate](const std::string& text) { OnLoginReply(text, isPopUpdate); }))
        _isSendLogin = false;
}

void RedPacketData::ReInitLogin() { InitLogin(false); }

void RedPacketData::OnLoginReply(const std::string& text, bool isPopUpdate) {
    // Cleared before the reply is read, so that an unreadable one does not leave a login marked as
    // pending.
    _isSendLogin = false;
    std::optional<ReplyMap> reply = OpenChainReply("请求登录红包返回", text, "请求登录红包失败1",
                                                   "ReInitLogin", [this] { ReInitLogin(); });
    if (!reply) return;
    ChainReplyReadable();
    ReplyMap::Handle("RedPacketData login", *reply, [this, isPopUpdate](const ReplyMap& r) {
        if (!r.Has("result")) return;
        // Handled here and not through RestartLogin, whose -4 case would send the login again at
        // once and repeat for as long as the server answers -4.
        if (r.Text("result") != "success") {
            const int status = r.Int("status");
            // Set for these two codes and cleared for other failures; while it is set, no notices
            // are asked for.
            isBanLogin = status == -5 || status == -4;
            engine::Log::Info("loginFailed");
            TrackEvent("请求登录红包失败2", r.Text("status"));
            if (status == -6) SystemMaintenance();
            return;
        }
        // From here on NoteTransport, and no longer the start-up chain alone, decides when the
        // layer goes offline.
        isLogin = true;
        isBanLogin = false;
        serverTime = r.JsonText("serverTime");
        DataManager::UpdateServerTime(serverTime);
        sid = r.Text("sid");
        playerId = r.Int("playerId");
        score = r.Int("score");
        // Taken without comparison, unlike in TakeBalance: the login sets the starting point, so a
        // new session may begin with a lower id than the one held.
        ScoreSessionIndex = r.Int("msgId");
        ScoreEvent();
        playerExchangeTimes = r.Int("redeemCount");
        // SetRedpacketData clears the old options even for an empty list, so a reply without this
        // key must not reach it.
        if (r.Has("redpacketList")) SetRedpacketData(r.List("redpacketList"));
        // Sent before the pending invocations are cancelled below, so it is never dropped.
        if (hooks.sendLoginEvent) hooks.sendLoginEvent(*this);
        initScore = r.Int("initScore");
        isFirstLogin = r.Bool("firstLogin");
        StartServerceTime(serverTime);
        unionId = r.Text("unionId");
        const std::string nickname = r.Text("nickname");
        const std::string headImgUrl = r.Text("headImgUrl");
        LocalSaveMgr::UpdateFirstLogin(isFirstLogin);
        // The server's ID wins; the one saved on the device fills in only when the reply has none.
        if (unionId.empty() && engine::PlayerPrefs::HasKey("wx_unionid"))
            unionId = engine::PlayerPrefs::GetString("wx_unionid");
        const std::string openId = r.Has("openId") ? r.Text("openId") : std::string();
        if (hooks.setWechatUserInfo) hooks.setWechatUserInfo(unionId, nickname, headImgUrl, openId);
        const std::string shareUrl = r.Text("wxshareUrl");
        if (hooks.setWechatShareUrl) hooks.setWechatShareUrl(shareUrl);
        isPromptUpdate = isPopUpdate && r.Bool("promptUpdate");
        // A reply without a ticket leaves the earlier count standing.
        if (r.Has("ticket")) _intPlayerTicket = r.Int("ticket");
        TrackEvent("请求登录红包成功", "1");
        // Drops pending retries, an offline probe and the heartbeat of an earlier login. It must
        // come before InvokeRepeating, or it would cancel the new heartbeat; without it, a second
        // login would leave two running.
        CancelInvoke();
        InvokeRepeating("HeartBeat", kHeartBeatFirst, kHeartBeatRate, [this] { HeartBeat(); });
        if (hooks.setActiveButton) hooks.setActiveButton(true);
        if (hooks.sendSignDataRequest) hooks.sendSignDataRequest(*this);
        // A copy: a call may log in again, and a test may install other calls meanwhile.
        const std::vector<std::function<void(RedPacketData&)>> after = hooks.afterLogin;
        for (const auto& call : after)
            if (call) call(*this);
    });
}

// ---- heartbeat, notices, version ----

void RedPacketData::SendHeartBbeatRequest() {
    RequestHandlers on;
    on.handler = "RedPacketData heartbeat";
    // A result that is neither "success" nor "error" then takes the error path too.
    on.recoverEveryFailure = true;
    on.error = [](const ReplyMap&) { engine::Log::Info("loginFailed"); };
    on.success = [this](const ReplyMap& r) {
        const bool claimCommission = r.Bool("requestClaimCommissionPrize");
        // The three flags are independent, so one heartbeat can start several requests.
        if (claimCommission && IsChineseRedPacket() && hooks.sendClaimInvitePrize) hooks.sendClaimInvitePrize(*this);
        if (r.Bool("requestGetNoticeList")) SendGetdAnnouncement();
        if (r.Bool("requestUpdateEvent") && hooks.sendGetTaskListRequest) hooks.sendGetTaskListRequest(*this);
    };
    SendRequest(HeartBeatUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}

void RedPacketData::HeartBeat() { SendHeartBbeatRequest(); }

void RedPacketData::SendGetdAnnouncement() {
    if (isBanLogin) return;
    // An unreadable reply is not retried; a later heartbeat that carries the flag asks again.
    PostRequest(GetUrl(AnnouncementUrl), BuildCommonJson(AppID, deviceID, sid),
                [this](const std::string& text) { OnAnnouncementReply(text); });
}

void RedPacketData::OnAnnouncementReply(const std::string& text) {
    HandleReply("jsonString:", text, "RedPacketData notice list", [this](const ReplyMap& r) {
        if (!r.Has("result")) return;
        const std::string result = r.Text("result");
        if (result == "error") {
            engine::Log::Info("QueryBan Error");
            return;
        }
        if (result != "success") return;
        // Both marquee values keep their present setting when the reply leaves them out.
        if (r.Has("marqueeSpeed")) marqueeSpeed = r.Float("marqueeSpeed");
        if (r.Has("marqueeInterval")) marqueeInterval = r.Int("marqueeInterval");
        // Its "msgId" comes without a balance: taken, it would refuse the balance of that id.
        noticeList.clear();
        engine::Json notices = r.List("noticeList");
        // The host's filter returns the list to use, so it can drop or change notices before their
        // texts are stored.
        if (!notices.empty() && hooks.filterNotices) notices = hooks.filterNotices(notices);
        for (const engine::Json& notice : notices) noticeList.push_back(ReplyMap(notice).Text("content"));
    });
}

void RedPacketData::SendGetVersionUpdate() {
    PostRequest(GetUrl(GetVersionUpdateUrl), BuildQueryBanJson(AppID, Version),
                [this](const std::string& text) { OnVersionUpdateReply(text); });
}

void RedPacketData::OnVersionUpdateReply(const std::string& text) {
    HandleReply("jsonString:", text, "RedPacketData version offer", [](const ReplyMap& r) {
        // An offer needs both the flag and the address; a reply lacking either is passed over
        // silently.
        if (!r.Has("result") || r.Text("result") != "success" || !r.Has("isUpdate") || !r.Has("downloadUrl"))
            return;
        const std::string content = r.Text("content");
        if (!r.Bool("isUpdate")) return;
        if (hooks.showUpdateVersion) hooks.showUpdateVersion(r.Text("downloadUrl"), content);
    });
}

// ---- server clock ----

void RedPacketData::StartServerceTime(const std::string& time) {
    std::optional<engine::DateTime> when = engine::DateTime::Parse(time);
    // The check comes before any change, so a malformed time does not disturb a clock that already
    // runs.
    if (!when) {
        engine::Log::Error("RedPacketData: the server time is not a date and time; the clock is left as it is");
        return;
    }
    // Seconds since midnight: 13:05:09 gives 46800 + 300 + 9 = 47109. The date is dropped.
    _serverTime = when->Hour() * 3600 + when->Minute() * 60 + when->Second();
    // A later login only corrects the time; starting a second coroutine would make the clock run
    // at double speed.
    if (_bIsServerUpdate) return;
    _bIsServerUpdate = true;
    StartCoroutine(UpdateServeceTime());
}

engine::Routine RedPacketData::UpdateServeceTime() {
    while (_bIsServerUpdate && GetRedPacketEntry()) {
        ++_serverTime;
        // Wraps at the end of the range, so a value that reaches MAX_TIME becomes 0.
        if (_serverTime >= MAX_TIME) _serverTime -= MAX_TIME;
        co_await engine::WaitSeconds{1.0f};
    }
}
