#pragma once
// The reward-server client: one component on an object kept for the whole run
// (`RedPacketData::Instance`). It holds the session with the reward server (server list,
// maintenance test, the server's switch of the cash features, the wait for attribution data,
// login, heartbeat, server clock, notices, version offer) and carries every request of every
// feature the same way: a JSON body with the common keys, RC4-enciphered with the request
// password as upper-case hex in the one form field "data", POSTed to the server's URL prefix
// plus an endpoint file name; the plain JSON reply is read through ReplyMap, and "error"
// replies go through the shared recovery RestartLogin by "status".
//
// Settings ("reward.*"):
//   encryptPassword          the request password shared with the server
//   isOfficial, isPrintLog   official or test server list; traffic logging (both off by default)
//   officialServerListHost,  host[:port] of the server list; the list is fetched over https,
//   testServerListHost       plain http only for a host named in testHosts
//   testHosts                host names (no port) that may be spoken to over plain http
// The URL prefix a server list hands out is used only when it is https, or http on a
// loopback or test host. Session secrets ("sid", "openId", "unionId", tokens) never reach the
// log: logged replies are redacted.
//
// The request groups of the ad rules (monetization/), the cash economy (redpacket/) and the
// activities (activities/) are methods of this class defined in those folders.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ReplyMap.h"
#include "core/model/ModelRedPacketItem.h"
#include "core/model/RankItem.h"
#include "core/model/RecordItem.h"
#include "core/model/RedPacketTaskModel.h"
#include "core/model/SignInfo.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Json.h"

// Parameterless refresh callback of the data stores' change events.
using RefreshViewHandle = std::function<void()>;

class RedPacketData;

// What the session needs of the subsystems around it: the request groups it starts (defined
// in monetization/, redpacket/ and activities/), the attribution wait, analytics and the
// red-packet views. The game installs these at start-up; unset, each does nothing (and the
// attribution wait ends at once).
struct RedPacketDataHooks {
    // ---- request groups ----
    // RedPacketData.SetDefaultAdsList, when the client wakes.
    std::function<void()> setDefaultAdsList;
    // The withdrawal options changed (SetRedpacketData): the red-packet hub redraws its buttons.
    std::function<void()> redpacketDataChanged;
    // RedPacketData.SendLoginEvent, at once after a login reply.
    std::function<void(RedPacketData&)> sendLoginEvent;
    // RedPacketData.SendSignDataRequest(false), at the end of a login reply.
    std::function<void(RedPacketData&)> sendSignDataRequest;
    // RedPacketData.SendGetTaskListRequest, when a heartbeat asks for it.
    std::function<void(RedPacketData&)> sendGetTaskListRequest;
    // RedPacketData.SendClaimInvitePrizeRequest, when a heartbeat of the Chinese mode asks for it.
    std::function<void(RedPacketData&)> sendClaimInvitePrize;

    // ---- around the session ----
    // AppsFlyerTrackerCallbacks.HasChannelData / GetMediaSource: the attribution data login waits for.
    std::function<bool()> hasChannelData;
    std::function<std::string()> getMediaSource;
    // AppsflyerMgr.TrackEvent.
    std::function<void(const std::string& eventName, const std::string& eventValues)> trackEvent;
    // WechatManager.SetUserInfo and WechatManager.openPublicUrlString, from a login reply.
    std::function<void(const std::string& unionId, const std::string& nickname, const std::string& headImgUrl,
                       const std::string& openId)>
        setWechatUserInfo;
    std::function<void(const std::string& shareUrl)> setWechatShareUrl;
    // ScratchCardData.FilterStratch: the notices the marquee shows.
    std::function<engine::Json(const engine::Json& notices)> filterNotices;
    // ButtonRedPacket.SetActiveButton.
    std::function<void(bool flag)> setActiveButton;
    // ViewContoller.ShowMessageUI with the given title and text.
    std::function<void(const std::string& title, const std::string& content)> showMessageUI;
    // The red-packet layer's loading indicator stops.
    std::function<void()> stopLoading;
    // The version-update view with the download link and its text.
    std::function<void(const std::string& url, const std::string& content)> showUpdateVersion;
    // MoneyPopTip.ShowAddMoney: the points a reply added, while the red-packet entry is open.
    std::function<void(int score)> showAddMoney;
    // MoneyPopTip.ShowAddCatchTip: the lottery tickets a reply added, while the entry is open.
    std::function<void(int tickets)> showAddCatchTip;
    // What starts once a login reply has been taken, in order, beside the sign-in request;
    // the activities that hang on a login add theirs here (core never names them).
    std::vector<std::function<void(RedPacketData&)>> afterLogin;

    // ---- the host's answers (the red-packet launcher's) ----
    // Unset: no coins (0), no coin label to update, no sound.
    std::function<int()> getPlayerCoins;
    std::function<void(int charge)> exchangeUpdateCoin;
    std::function<void(const std::string& effectClip)> playSoundEffect;
};

// What a gated economy or activity request does with its reply (SendRequest).
struct RequestHandlers {
    // "result" "success".
    std::function<void(const ReplyMap&)> success;
    // "result" "error", before the shared recovery.
    std::function<void(const ReplyMap&)> error;
    // Every reply that parses, before anything else.
    std::function<void(const ReplyMap&)> readable;
    // Every reply, a transport failure or an unreadable one included, before all of these.
    std::function<void()> answered;
    // The print switch's prefix of the reply text, and the handler's name in the log.
    std::string prefix = "jsonString:";
    std::string handler = "RedPacketData request";
    // Every result but "success" goes to the recovery, not "error" alone.
    bool recoverEveryFailure = false;
    // "error" runs the shared recovery (the rebirth's reply recovers nothing).
    bool recover = true;
    // The reply goes to `readable` alone, which reads its outcome itself (the withdrawal's
    // "retCode"); nothing is dispatched by "result".
    bool readableOnly = false;
    // A reply that does not parse, the transport's "error" included, after its log line.
    std::function<void()> unreadable;
    // After every reply, whatever it held.
    std::function<void()> after;
};

class RedPacketData : public engine::Behaviour {
public:
    using ReplyAction = std::function<void(const ReplyMap&)>;

    static inline engine::Ref<RedPacketData> Instance;
    static inline RedPacketDataHooks hooks;

    // ---- fields ----
    engine::Event<> TaskRefresh;
    engine::Event<> SignRefresh;
    std::string GetServerListUrl;
    std::string AppID;
    std::string Version = "1.0";
    bool isOfficial = false;
    bool isPrintLog = false;
    std::string deviceID;
    std::string sid;
    int score = 0;
    int ScoreSessionIndex = 0;
    int playerExchangeTimes = 1;
    std::string unionId;
    int playerId = 0;
    int requestCount = 0;
    bool isLogin = false;
    std::string EncryptPWD;
    bool isAuth = false;
    bool isBan = true;
    int initScore = 0;
    bool isFirstLogin = false;
    std::vector<RecordItem> recordList;
    int AdsTotalTimesEveryDay = 50;
    int AdsLeftTimesEveryDay = 0;
    int AdsTimeInterval = 20;
    bool isBanWatchAds = false;
    std::string serverTime;
    bool isBanLogin = true;
    std::string inviteCode;
    std::string parentInviteCode;
    std::string wxshareLink;
    bool isPromptUpdate = false;
    bool IsLimitCond = false;
    bool IsTaskDataRec = false;
    int _intPlayerTicket = 0;
    bool requestSettlePreGuess = false;
    bool _isSendLogin = false;
    int _intWebStatus = 0;
    bool _bIsWebStatus = false;
    bool isAdsClick = false;
    std::string _urlPrefix;
    bool _isWhite = false;
    float interstitialAdRate = 0.4f;
    float advInterstitialRate = 0.3f;
    float marqueeSpeed = 1.0f;
    int marqueeInterval = 180;
    std::vector<std::string> noticeList;
    bool wheelEnable = false;
    int scoreLimit = 65000;
    bool bannerReplaceNative = false;
    bool isTodaySigned = false;
    std::map<int, float> scoreProbability;
    std::vector<RedPacketTaskModel> taskLisk;
    std::map<int, SignInfo> signList;
    std::map<int, ModelRedPacketItem> redpacketData;
    int _serverTime = 0;
    bool _bIsServerUpdate = false;
    static constexpr int MAX_TIME = 86400;
    // Why the reply being handled failed in transport ("" when it came through).
    std::string lastFailureCause;
    // Offline: before the login, the start-up chain ran out of its quick retries; after it, a
    // request failed in transport. Said once as a warning; the step (or, after the login, a
    // heartbeat) is tried again after offlineRetryDelay seconds, doubling up to
    // OfflineRetryMaxSeconds, until a reply comes through, which is said once too. While
    // offline the money requests are closed (MoneyRequestsOpen) and nothing else changes.
    bool rewardOffline = false;
    float offlineRetryDelay = 0;
    static constexpr float OfflineRetryFirstSeconds = 30.0f;
    static constexpr float OfflineRetryMaxSeconds = 300.0f;
    // Transport failures in a row, logged at a falling rate rather than once each.
    engine::LogBackoff requestFailures{64, engine::LogLevel::Info};
    // What the generic senders hand the fail action when no readable reply came: "result"
    // TransportFailureResult, "status" TransportFailureStatus, "cause" the reason.
    static constexpr const char* TransportFailureResult = "transportError";
    static constexpr int TransportFailureStatus = -100;
    // Reply bodies in the log and in tracking events are cut to this many bytes.
    static constexpr size_t ReplyPrefixBytes = 256;

    // Ad-source orders (set by the ad rules).
    static inline std::vector<std::string> _adsShowSortList;
    static inline std::vector<std::string> _bannerShowSortList;
    static inline std::vector<std::string> _nativeShowSortList;
    static inline std::vector<std::string> _interstitialShowSortList;

    // ---- constants ----
    static constexpr const char* OfficialChannelId = "quorvanegame";
    static constexpr const char* TestChannelId = "quorvanegametest";
    static constexpr const char* ServerListPath = "/usercenter/getserverlist.php";

    // Endpoint templates: "{0}" is replaced by the URL prefix as the server sent it.
    static constexpr const char* LoginUrl = "{0}login.php";
    static constexpr const char* EventUrl = "{0}event.php";
    static constexpr const char* RedeemUrl = "{0}redeem.php";
    static constexpr const char* GetRecordListUrl = "{0}getredeemrecord.php";
    static constexpr const char* HeartBeatUrl = "{0}heartbeat.php";
    static constexpr const char* QueryBanUrl = "{0}queryredeemban.php";
    static constexpr const char* CheckUrl = "{0}queryauthentication.php";
    static constexpr const char* SignUrl = "{0}sign.php";
    static constexpr const char* SignDataUrl = "{0}getsigndata.php";
    static constexpr const char* GetWheelDataUrl = "{0}getwheeldata.php";
    static constexpr const char* WheelUrl = "{0}rotatewheel.php";
    static constexpr const char* GetLevePrizeUrl = "{0}getlevelprizedata.php";
    static constexpr const char* ClaimLevelPrizeUrl = "{0}claimlevelprize.php";
    static constexpr const char* GetQuizUrl = "{0}getguessdata.php";
    static constexpr const char* SubmitNumberUrl = "{0}submitnumber.php";
    static constexpr const char* GetQuizHistoryUrl = "{0}getguesswinningrecord.php";
    static constexpr const char* GetLimitedCondUrl = "{0}getlimitedcond.php";
    static constexpr const char* WechatBindUrl = "{0}bindweixin.php";
    static constexpr const char* GetInviteUrl = "{0}getinvitedata.php";
    static constexpr const char* GetInvitePrizeUrl = "{0}getcommissionprizerecord.php";
    static constexpr const char* BindInviteCodeUrl = "{0}bindinvitecode.php";
    static constexpr const char* ClaimInvitePrizeUrl = "{0}claimcommissionprize.php";
    static constexpr const char* WatchVideoUrl = "{0}watchvideo.php";
    static constexpr const char* GetVideoBuffUrl = "{0}getvideobuffdata.php";
    static constexpr const char* SettlepreguessUrl = "{0}settlepreguess.php";
    static constexpr const char* UpdateEventUrl = "{0}updateevent.php";
    static constexpr const char* GetTreasureDataUrl = "{0}getcatchdata.php";
    static constexpr const char* ExchangerChatchNumUrl = "{0}exchangecatchnumber.php";
    static constexpr const char* SetTlepreCatchUrl = "{0}settleprecatch.php";
    static constexpr const char* GetCatchWinRecordUrl = "{0}getcatchwinningrecord.php";
    static constexpr const char* GetPreCatchUrl = "{0}getprecatch.php";
    static constexpr const char* AnnouncementUrl = "{0}/getnoticelist.php";
    static constexpr const char* GetVersionUpdateUrl = "{0}/queryversionupdate.php";
    static constexpr const char* RebornScoreUrl = "{0}/rebornscore.php";
    static constexpr const char* GetBonusUrl = "{0}/getbonusdata.php";
    static constexpr const char* GetRankingUrl = "{0}/getrankinglist.php";
    static constexpr const char* CompoundPieceUrl = "{0}/createbonuspiece.php";
    static constexpr const char* ClaimDailyBonusUrl = "{0}/claimdailybonusprize.php";
    static constexpr const char* RedeemBonusUrl = "{0}/redeembonus.php";
    static constexpr const char* ClainPointUrl = "{0}/claimpoint.php";
    static constexpr const char* ScratchDataUrl = "{0}/getscratchdata.php";
    static constexpr const char* ScratchCardUrl = "{0}/scratchcard.php";
    static constexpr const char* ClaimScratchUrl = "{0}/claimscratchprize.php";
    static constexpr const char* ExchangeScratchUrl = "{0}/redeemscratch.php";
    static constexpr const char* ExchangeRecordScratchUrl = "{0}/getredeemscratchrecord.php";
    static constexpr const char* CashSignDataUrl = "{0}/getcashsigndata.php";
    static constexpr const char* CashSignUrl = "{0}/cashsign.php";
    static constexpr const char* ChallengeDataUrl = "{0}/getchallengedata.php";
    static constexpr const char* SignUpChallengeUrl = "{0}/signupchallenge.php";
    static constexpr const char* FightCardChallengeUrl = "{0}/checkinchallenge.php";
    static constexpr const char* ClaimChallengeRewardUrl = "{0}/claimchallengeprize.php";
    static constexpr const char* ExchangeChallengeRewardUrl = "{0}/redeemchallenge.php";
    static constexpr const char* ChallengeExchangeRecordUrl = "{0}/getredeemchallengerecord.php";
    static constexpr const char* GetPieceCollectData = "{0}/getpiececollectdata.php";
    static constexpr const char* GetPieceFromPool = "{0}/getpiecefrompool.php";
    static constexpr const char* RotateCollectWheel = "{0}/rotatecollectwheel.php";
    static constexpr const char* RedeemPiecePrize = "{0}/redeempieceprize.php";
    static constexpr const char* PhoneSign = "{0}/phonesign.php";
    static constexpr const char* PhoneWheel = "{0}/rotatephonewheel.php";
    static constexpr const char* HeadImgUrl = "{0}";

    // ---- session ----
    void Init();
    void SendGetServerListRequest();
    void SendQueryBanRequest();
    void InitLogin(bool isPopUpdate);
    void ReInitLogin();
    void SendHeartBbeatRequest();
    void HeartBeat();
    void SendGetdAnnouncement();
    void SendGetVersionUpdate();
    engine::Routine WaitAFTrackerCallback();
    void StartServerceTime(const std::string& time);
    engine::Routine UpdateServeceTime();

    std::string BuildGetServerListJson(const std::string& appId, const std::string& deviceId) const;
    static std::string BuildQueryBanJson(const std::string& appId, const std::string& version);
    static std::string BuildLoginJson(const std::string& appId, const std::string& deviceId,
                                      const std::string& version, const std::string& channel);
    std::string GetChannelId() const;

    int GetServerTime() const { return _serverTime; }
    bool IsLogin() const { return isLogin; }
    bool IsFirstLogin() const { return isFirstLogin; }
    void SetFirstLogin(bool state) { isFirstLogin = state; }
    int GetPalyerId() const { return playerId; }
    void SetRedPacketEntry(bool _isBan) { isBan = _isBan; }

    // The server-list address from the settings ("" when its host is not set or unusable).
    static std::string BuildServerListUrl(bool official);
    // A URL prefix of the server list is used only when this holds.
    static bool IsAllowedUrlPrefix(std::string_view prefix);
    // Plain http is allowed to this host name: a host named in "reward.testHosts".
    static bool IsTestHost(std::string_view hostName);

    // ---- transport ----
    // The body of a request of a logged-in session: the three common keys, then the pairs of
    // fields (an object, or null); a field that repeats a common key is dropped, logged.
    static std::string BuildSessionJson(const std::string& appId, const std::string& deviceId,
                                        const std::string& sid, const engine::Json& fields);
    static std::string BuildCommonJson(const std::string& appId, const std::string& deviceId,
                                       const std::string& sessionid);
    static std::string BuildHearBeatJson(const std::string& appId, const std::string& deviceId,
                                         const std::string& sid);
    // The three common keys of this session, then the pairs of dict1 (an object, or null).
    std::string BuildLoginJson(const engine::Json& dict1) const;
    void HttpRequest(const std::string& url, const std::string& loginJson, ReplyAction successAction,
                     ReplyAction failAction);
    void PhoneHttpRequest(const std::string& url, const std::string& loginJson, ReplyAction successAction,
                          ReplyAction failAction);
    // Shared recovery by "status": -6 maintenance, -5 the server's message, -4 a new login.
    void RestartLogin(const ReplyMap& dict);
    void SystemMaintenance();
    void CloseRedPacked();
    std::string GetUrl(std::string_view url) const;
    std::string GetHeadImgUrl(const std::string& headUrl) const;
    bool BanSendHttp() const { return isBanLogin || _bIsWebStatus; }
    bool GetRedPacketEntry() const { return !isBan && !isBanLogin && !_bIsWebStatus; }
    bool IsRewardOffline() const { return rewardOffline; }
    // A money button (withdrawal, claim, sign, spin, settlement) is enabled only while this holds.
    bool MoneyRequestsOpen() const { return isLogin && GetRedPacketEntry() && !rewardOffline; }
    bool GetIsBanLogin() const { return isBanLogin; }
    bool WebMaintenanceStatus() const { return _bIsWebStatus; }
    // The reward layer's mode: the setting reward.redPacketMode, "overseas" (the default) or
    // "chinese", read when the client starts; SetChineseRedPacket for tests and the gallery.
    static bool IsChineseRedPacket() { return chineseRedPacket_; }
    static void SetChineseRedPacket(bool chinese) { chineseRedPacket_ = chinese; }
    // Reads the setting; an unknown value runs the overseas mode, with one log line.
    static void ReadRedPacketMode();
    static constexpr const char* RedPacketModeKey = "reward.redPacketMode";

    // The inline sender's path: enciphers the body, POSTs it as "data" to the address and
    // hands the reply text (or "error") to onReply while the client exists. False, with one
    // log line, when the body cannot be enciphered.
    bool PostRequest(const std::string& address, const std::string& body,
                     std::function<void(const std::string&)> onReply);
    // The one shape of a gated request: nothing at all while BanSendHttp; the body posted to
    // the endpoint template; the reply printed and parsed ("Http Request None" when it does
    // not); no "result": ignored; "success" to its handler; "error" to its handler and then
    // RestartLogin; any other result ignored. False when nothing was sent.
    bool SendRequest(std::string_view urlFormat, const std::string& body, RequestHandlers handlers);
    // Reply logging: LogReply always, PrintReply only with the print switch on; both redact.
    void LogReply(std::string_view prefix, std::string_view text) const;
    void PrintReply(std::string_view prefix, std::string_view text) const;
    // The opening every reply handler shares: the text printed under prefix and parsed; one
    // that parses goes to body under ReplyMap::Handle's guard, named handler. False, with
    // LogRequestNone's line, when it does not parse.
    bool HandleReply(std::string_view prefix, std::string_view text, std::string_view handler,
                     const std::function<void(const ReplyMap&)>& body) const;
    // A reply as the log and tracking get it: redacted, then cut to ReplyPrefixBytes (at a
    // character boundary) with "..." when longer.
    static std::string ReplyPrefix(std::string_view text);
    static ReplyMap TransportFailure(const std::string& cause);
    static bool IsTransportFailure(const ReplyMap& reply);
    // "Http Request None" with the cause of the reply being handled.
    std::string RequestNoneLine() const;
    // A handler's line for a reply it cannot read: an error for a reply that came through but
    // is no JSON object; nothing for a transport failure, which the offline state accounts for.
    void LogRequestNone() const;
    // The text with the values of secret keys ("sid", "openId", "unionId", tokens, passwords)
    // replaced by "***".
    static std::string RedactSecrets(std::string_view text);

    // ---- ad rules (monetization/) ----
    // The budget's date of the last rules reply (the server's day), apart from "LastLoginTime".
    static constexpr const char* AdBudgetDateKey = "AdBudgetDate";
    static constexpr const char* AdsLeftTimesKey = "AdsLeftTimesEveryDay";
    static void SetDefaultAdsList();
    // A rules reply: fields applied in order, stopping at the first missing or unreadable
    // required one; IsLimitCond only once all of it is applied.
    void OnLimitedCondReply(const std::string& text);
    // The day check of the daily budget against the server date-time text.
    void InitAdsTimes(const std::string& server);
    void UpdateAdsTimes(const std::string& channel);
    // Today's count below the budget and watching not banned; a new server day restarts the
    // count first, also inside one run.
    bool IsCanWatchAds();
    void SendWatchVideoRequest(const std::string& adPlace, const std::string& adsName);
    void SendWatchVideoUrlRequest(const std::string& adPlace, const std::string& adsName, bool clicked);
    static std::string BuildWatchVideoJson(const std::string& appId, const std::string& deviceId,
                                           const std::string& sessionId, const std::string& adPlace,
                                           const std::string& adsName, bool clicked);
    void OnWatchVideoReply(const std::string& text);
    void AdsRewardedClick();
    static std::vector<std::string>& GetAdsShowSort() { return _adsShowSortList; }
    static std::vector<std::string>& GetBannerShowSort() { return _bannerShowSortList; }
    static std::vector<std::string>& GetNativeShowSort() { return _nativeShowSortList; }
    static std::vector<std::string>& GetInterstitialShowSort() { return _interstitialShowSortList; }
    static bool IsCheckNativePlace(std::string_view key);
    // The server's clock as the last rules reply gave it, followed by the local clock.
    engine::DateTime ServerNow() const;
    int64_t adBudgetClockOffsetMs = 0;

    // ---- WeChat (monetization/) ----
    // The bind of the player's WeChat account; skipped while banned or in maintenance. done
    // gets whether the reply bound it and the reply's status (-5: the server refused it).
    void SendWechatBindRequest(const std::string& wxUnionId, const std::string& nickname,
                               const std::string& headImgUrl, const std::string& openId,
                               std::function<void(bool ok, int status)> done);
    void OnWechatBindReply(const std::string& text, const std::function<void(bool ok, int status)>& done);
    // From the send of a bind until its reply: the bind button is inert meanwhile.
    bool WechatBindPending() const { return wechatBindPending_; }
    static std::string BuildWechatBindJson(const std::string& appId, const std::string& deviceId,
                                           const std::string& sessionId, const std::string& wxUnionId,
                                           const std::string& nickname, const std::string& headImgUrl,
                                           const std::string& openId);
    // The account counts as bound: the WeChat manager's four texts are all non-empty.
    static bool GetIsBindAccount();
    // Starts a binding: the WeChat login (then the check and the bind) when WeChat is
    // installed, else the message that asks to install it.
    static void SetPlayerWork();
    static void OnGetUnionIdCallback();
    // The authentication check of a WeChat account: "appId" and "unionId" only, no session.
    // A "success" reply sets isAuth and runs callback; "error" runs the shared recovery.
    void SendCheckRequest(const std::string& wxUnionId, std::function<void()> callback);
    static std::string BuildCheckJson(const std::string& appId, const std::string& wxUnionId);
    static void OnCheckIsAuthCallback() {}

    // ---- cash economy (redpacket/) ----
    void ScoreEvent();
    void SetRedpacketData(const engine::Json& list);
    // The balance guard: a balance with a greater "msgId" is taken; the first positive entry
    // of list is returned (-1 without one) and, with isflag while the entry is open, popped up.
    int UpdateScore(int newAp, int index, const engine::Json& list, bool isflag);
    // A reply that sets the balance (the login event, a withdrawal): taken when its "msgId" is
    // at least the stored one, so a late reply never lowers it. True when taken.
    bool TakeBalance(int newScore, int msgId);

    // ---- invites and commission (redpacket/) ----
    // The player's own code, the entered one, the share link and the binding prize.
    void SendGetInviteRequest();
    // The commission records (ShareData).
    void SendGetInvitePrizeRequest();
    // The claim of the commission earned so far; its tips follow one a second.
    void SendClaimInvitePrizeRequest();
    // The entry of the inviter's code; its reply pays the binding prize once.
    void SendBindInviteCodeRequest(const std::string& code);
    static std::string BuildBindCodeJson(const std::string& appId, const std::string& deviceId,
                                         const std::string& sid, const std::string& inviteCode);
    // From the send of a bind or a claim until its reply: the submit is inert meanwhile and a
    // second claim is not sent.
    bool InviteBindPending() const { return inviteBindPending_; }
    bool CommissionClaimPending() const { return commissionClaimPending_; }
    engine::Event<> InviteRefresh;

    // ---- withdrawals (redpacket/) ----
    // A withdrawal of option `index` to redeem.php ("unionId" uid, "openId" openid, "way").
    // One at a time: while one is on its way (WithdrawalPending) a second is refused.
    void GetRedPacket(const std::string& uid, int index, const std::string& openid, int way);
    // The Chinese-mode withdrawal: the WeChat ids, way 1 with an open id, else 2.
    void SendPlayerExchangeRequest(int index);
    // The withdrawal body; "extType" 20 only for option 2 while the options hold 20.
    std::string BuildPlayerExchangeJson(const std::string& appId, const std::string& deviceId,
                                        const std::string& sessionId, int type, const std::string& uid,
                                        const std::string& openid, int way) const;
    // A successful withdrawal asks for the records again.
    void OnExchangeSuccessedEvent();
    // The balance rebirth; its reply opens the rebirth view with the amount.
    void SendRebornRequest();
    // From the send of a withdrawal until its reply, or, when that reply is lost, until the
    // records and the task list asked for in its place are back: the cash-out buttons are
    // inert meanwhile. WithdrawalRefresh is raised when it starts and when it ends.
    bool WithdrawalPending() const { return withdrawalPending_; }
    engine::Event<> WithdrawalRefresh;

    // ---- the account ----
    int GetAP() const { return score; }
    float GetRMB() const { return GetRMB(score); }
    static float GetRMB(int points) { return static_cast<float>(points) / 10000.0f; }
    int GetInitScore() const { return initScore; }
    const std::vector<RecordItem>& GetRecordList() const { return recordList; }
    const std::map<int, ModelRedPacketItem>& GetRedpacketData() const { return redpacketData; }
    // The option of that id, or null.
    const ModelRedPacketItem* GetRedPacketData(int type) const;
    bool IsRedpacketDataContainKey(int type) const { return redpacketData.count(type) > 0; }
    // The option exists and the balance covers its points.
    bool CheckAPIsEnough(int type) const;
    // The Chinese exchange views stop here. The one test seam: tests switch it on to reach
    // the WeChat withdrawal behind it.
    static bool CheckExchangeCondition() { return exchangeConditionForTests; }
    static inline bool exchangeConditionForTests = false;
    static std::string GetCharge() { return ""; }
    static int GetPlayerCoins();

    // ---- the host's hooks ----
    static void TrackEvent(const std::string& eventName, const std::string& eventValues);
    // No video is shown: the call and its key are kept and the call runs at once.
    static void ShowRewardedAd(std::function<void()> rewardFinishCall, const std::string& key);
    static void ExchangeUpdateCoin(int charge);
    static void PlaySoundEffect(const std::string& effectClip);
    // The launcher's list "UnitInfoList" (Config/), read on the first call only; a missing
    // list is said once and stays empty.
    static const std::vector<std::map<std::string, std::string>>& UnitInfoList();
    // The last rewarded-video request of ShowRewardedAd.
    static inline std::function<void()> OnCompletedRewardVideo;
    static inline std::string eventKey;

    // ---- activities (activities/) ----
    // Target types of a task and of a player event; every event the client sends is 100.
    enum TargetType : int { FINISH_COUNT = 100, EVENT_LEVEL = 101 };
    // Target ids of the tasks, which are also the event ids of "event.php".
    enum FinshCountID : int {
        LOGIN_COUNT = 1000,
        ROTATE_WHEEL_COUNT = 1001,
        WATCH_VIDIO_COUNT = 1003,
        SHARE_WXSHARELINK_COUNT = 1005,
        USE_ITEM = 2000,
        REACH_LEVEL = 2001,
        REMOVE_GEM = 2002,
        SIGN = 2004,
        RANDOM_RED = 2005,
        DOUBLE_SCORE = 2006,
        ONE_REDPACKET = 2007,
        GET_SIGNCASH_COUNT = 2008,
        GET_SIGNREWARD_COUNT = 2009,
        PACK_RAIN = 2010,
        TIME_PACK_REAIN = 2011,
        FLY_BOX = 2012,
    };
    // Fixed task ids named in code.
    enum class EventTaskID : int { SEVENT_SIGN = 52008, MONEY_PAGE = 52007, PACK_RAIN = 52009 };
    // "buffStatus" of the video-buff reply.
    enum class VideoBuffStatus : int { NORMAL = 0, INBUFF = 1, INDEBUFF = 2 };
    enum class SignStatus : int { LOCKED = 0, PENDING = 1, TIMEOUT = 2, COMPLETED = 3, REPCOMPLETED = 4 };
    enum class SignMode : int { ROUTINE = 0, REPLACEMENT = 1 };

    static void SendPlayerEvent(int targetType, int finshCountID, int targetExtra, int finishCount);
    // Fire and forget, except a reward event (points in targetExtra, or a sign-in claim): that
    // one is kept in the outbox (PlayerEventOutbox) until the server has answered it.
    void SendPlayerEventRequest(int targetType, int finshCountID, int targetExtra, int finishCount);
    void SendLoginEvent();
    // The body in its key order, the numbers as integers; "eventKey" last when given.
    static std::string BuildPlayerEventJson(const std::string& appId, const std::string& deviceId,
                                            const std::string& sid, int targetType, int targetId, int targetExtra,
                                            int finishCount, const std::string& outboxKey = "");
    // One kept reward event on its way (the outbox sends them one at a time); done gets
    // whether the server settled it (a success, or a refusal that no resend can change). False
    // when nothing was sent (done then never runs).
    bool SendKeptPlayerEvent(int targetType, int finshCountID, int targetExtra, int finishCount,
                             const std::string& outboxKey, std::function<void(bool settled)> done);
    // done as for the records.
    void SendGetTaskListRequest(std::function<void()> done = nullptr);
    // The task list itself.
    const std::vector<RedPacketTaskModel>& GetTaskList() const { return taskLisk; }
    // The first task of that id in list order, or null.
    const RedPacketTaskModel* GetTaskData(int taskId) const;
    // The prize of the first task whose target id is finshCountID; 0 when none.
    int GetTaskPrize(int finshCountID) const;
    // For the first task whose target id is finshCountID: its own taskFinishCount below its
    // taskCount; false when none.
    bool IsTaskCountNotFinish(int finshCountID) const;
    // The localized title of a target id ("Task_" + id) for type 100 and the ids that have
    // one; "" for every other id or type.
    static std::string GetTaskName(int task, int type);
    // "changeTicketList": the first entry above 0 is announced by the ticket tip while the
    // entry is open; the count itself comes from "ticket".
    void UpdateTicket(const engine::Json& list);
    int GetTicketCount() const { return _intPlayerTicket; }
    // The video-buff state; the reply is read and nothing changes.
    void SendGetVideoBuffRequest(bool isInbuff);

    // ---- polls of the view layer: least senders, completed with their features ----
    // Level prizes of a type (0 level-up packet, 1 level balls, 2 achievements) (redpacket/).
    void SendGetLevePrizeRequest(int type);
    // The claim of a level prize after its video (redpacket/): kept on the device until the
    // server has answered it, and sent again after a lost reply or a restart.
    void SendClaimLevelPrizeRequest(int prizeId, int type);
    std::string BuildClaimLevelPrizeJson(int prizeId, int type) const;
    // The prize-centre pieces (redpacket/).
    void SendGetPieceColloectDataRequest();
    // The prize centre's bubble, wheel and redeem requests (redpacket/). Each answers whether
    // it was sent; `settled` runs once its reply has been handled, whatever it said. A reply
    // lost in transport asks for the collect data again; nothing is sent a second time.
    bool SendGetPieceFromPoolRequest(int poolid, std::function<void()> settled = nullptr);
    bool SendRotateCollectWheelRequest(std::function<void()> settled = nullptr);
    bool SendRedeemPiecePrizeRequest(int typeid_, std::function<void()> settled = nullptr);
    // The phone dial's sign-in and spin (activities/): false when nothing was sent; `settled`
    // runs once the reply has been handled, whatever it said. A spin is never sent again.
    bool SendPhoneSignRequest(std::function<void()> settled = nullptr);
    bool SendPhoneWheelRequest(std::function<void()> settled = nullptr);
    static std::string BuildGetPieceFromPoolJson(const std::string& appId, const std::string& deviceId,
                                                 const std::string& sid, int poolid);
    static std::string BuildRedeemPiecePrizeJson(const std::string& appId, const std::string& deviceId,
                                                 const std::string& sid, int typeid_);
    // The player's withdrawal records (redpacket/); done runs once its reply is handled, or
    // at once when nothing was sent.
    void SendGetExchangeRecordListRequest(std::function<void()> done = nullptr);
    // The limited conditions, the ad rules among them (monetization/).
    void SendGetLimitedCondRequest();
    void SetTaskList(const engine::Json& taskData);
    void SendSignDataRequest(bool bIsUpdate);
    // The lobby rain (activities/): drops left today (task 52009's count less its finishes)
    // and a drop's prize; 0 when the task is not in the list.
    int GetRainPackCount() const;
    int GetRainPackPrize() const;
    // Signs a timed slot in time (ROUTINE) or late after a video (REPLACEMENT); the server's
    // new list refills the slots.
    void SendSignRequest(int signid, int module);
    static std::string BuildSignJson(const std::string& appId, const std::string& deviceId,
                                     const std::string& sessionid, int signid, int module);
    // The cash sign-in: the slot table and today's flag.
    void SendCashSignDataRequest();
    void SendCashSignRequest(int signID);
    void AnalysisSignData(const ReplyMap& resultDict);

    // ---- the points wheel (activities/) ----
    // The wheel data; isUpdate is not sent, it chooses how WheelData reads the reply.
    void SendGetWheelDataRequest(bool isUpdate);
    // One spin with its check value; false when nothing was sent (the ban or maintenance gate).
    bool SendWheelRequest(int seccode);
    static std::string BuildWheelJson(const std::string& appId, const std::string& deviceId, const std::string& sid,
                                      int seccode);
    const SignInfo* GetSignInfoByID(int signId) const;

    // ---- the scratch cards (activities/) ----
    // Sent only while the login is not banned; a reply other than "success" reaches no store
    // handler. The card, claim and withdrawal senders return false when nothing was sent (the
    // gate, or one of theirs still on its way).
    void SendGetScratchDataRequest();
    // One card of a kind from a section; timeKey is the main view's key of this request.
    bool SendScratchCardRequest(int scratchId, int type, const std::string& timeKey);
    // The claim of the card's prize, doubled after a video; kept on the device until its reply.
    bool SendClaimScratchRewardRequest(int scratchId, bool isDouble);
    bool SendExchangeScratchMoneyRequest(int type);
    void SendExchangeRecordScratchMoneyRequest();

    // ---- profit (redpacket/) ----
    // The profit data; its reply sends the daily claim first when it asks for it, then is
    // read, then asks for the point ranking (places 0 to 29).
    void SendGetBonusRequest();
    void SendGetRankingRequest(RankingType type, int start, int stop, bool reverse);
    // The fragment merge, only in the Chinese mode; with show, its reply's "type" opens the
    // fragment-gained view.
    void SendCompoundRequest(bool createPiece, bool show);
    void SendClaimBonusRequest();
    void SendClainPointRequest();
    void SendRedeemBonusRequest(RedeemBonusType type);
    // The automatic point claim of a profit reply: sent once for each state the server
    // reports, never while one is on its way.
    void ClaimDuePoint();
    // From the send of a merge, a profit withdrawal, a daily or a point claim until its reply
    // (a lost reply: until the profit data asked in its place is back). ProfitPendingRefresh
    // is raised whenever one starts or ends.
    bool CompoundPending() const { return compoundPending_; }
    bool RedeemBonusPending() const { return redeemBonusPending_; }
    bool ClaimBonusPending() const { return claimBonusPending_; }
    bool ClaimPointPending() const { return claimPointPending_; }
    engine::Event<> ProfitPendingRefresh;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnServerListReply(const std::string& text);
    void OnQueryBanReply(const std::string& text);
    void OnLoginReply(const std::string& text, bool isPopUpdate);
    void OnAnnouncementReply(const std::string& text);
    void OnVersionUpdateReply(const std::string& text);
    // One more unreadable reply of the start-up chain: the step again in 10 s, four times in
    // a row; after that the reward layer is offline (said once) and the step is tried again
    // with a growing delay. `cause` says why (else the transport's cause).
    void RetryChainStep(const std::string& name, std::function<void()> step, const std::string& cause = "");
    std::optional<ReplyMap> OpenChainReply(std::string_view prefix, std::string_view text, const std::string& failEvent,
                                           const std::string& step, std::function<void()> retry);
    // A readable reply of the start-up chain: the failure run ends.
    void ChainReplyReadable();
    // Every request's transport outcome, before its handler runs ("" when the reply came
    // through): failures are counted; after the login the first takes the layer offline and
    // the first reply that comes through brings it back.
    void NoteTransport(const std::string& cause);
    void GoOffline(const std::string& cause);
    void ComeBack();
    // While offline after the login: a heartbeat on the growing delay.
    void ProbeWhileOffline();

    // A withdrawal's reply: by "retCode" (redpacket/).
    void OnWithdrawalReply(const ReplyMap& reply);
    // Its reply is lost: the records and the task list show what the server did.
    void RecoverLostWithdrawal();
    void FinishWithdrawal();

    static inline bool chineseRedPacket_ = false;
    bool withdrawalPending_ = false;
    bool compoundPending_ = false, redeemBonusPending_ = false, claimBonusPending_ = false, claimPointPending_ = false;
    // The profit values the last automatic point claim was sent for.
    std::string claimedPointState_;
    // Ends one pending profit request; a lost reply asks for the profit data first.
    void EndProfitRequest(bool& pending, const ReplyMap& reply);
    // The profit data request; done runs once its reply (whatever it held) is handled.
    void SendBonusData(std::function<void()> done);
    bool wechatBindPending_ = false;
    bool inviteBindPending_ = false;
    bool commissionClaimPending_ = false;
    // Replies still awaited before a lost withdrawal's form is usable again.
    int withdrawalRecoveries_ = 0;
};
