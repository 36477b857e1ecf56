// The reward-server client's ad rules: the rules reply, the daily budget of rewarded videos
// and the report of every finished video.
#include <algorithm>
#include <optional>

#include "core/DataManager.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AppsflyerMgr.h"
#include "monetization/GoogleNativeManager.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/FunctionLimitData.h"
#include "ui/PopupManager.h"
#include "ui/ViewContoller.h"

namespace {

// Limits of the server are per run: a new run starts from the defaults.
void ForgetLimitsOnReset() {
    // The static local registers the hook on the first call only, so both callers can run this as
    // often as they like without stacking hooks. The reset of autoRainScoreRate to -1 matters
    // most: the rules reply accepts a rain interval only while it holds that value.
    static const int hook = engine::Engine::AddResetHook([] {
        FunctionLimitData::autoRainScoreRate = -1;
        FunctionLimitData::normalCloseRate = 1;
        FunctionLimitData::adpWatchCountLimitDic.reset();
        FunctionLimitData::RedpackSignCooling = -1;
        FunctionLimitData::RedpackDialMaxTimes = -1;
        FunctionLimitData::MinLevelUpRedTime = 60;
        FunctionLimitData::MaxLevelUpRedTime = 60;
        FunctionLimitData::AutoSynthesisCooling = 0;
        FunctionLimitData::AutoSynthesisMax = 0;
        FunctionLimitData::SpeedUpCooling = 0;
        FunctionLimitData::SpeedUpMaxTime = 0;
        FunctionLimitData::IllustrationCooling = 0;
    });
    (void)hook;
}

// A non-empty server list replaces the current one whole; an empty one keeps it.
void ReplaceList(std::vector<std::string>& list, const engine::Json& values) {
    if (values.empty()) return;
    list.clear();
    for (const auto& v : values) {
        // A value with no plain text form is kept as its JSON text, so each server entry still
        // yields one list entry.
        std::optional<std::string> text = ReplyMap::TextForm(v);
        list.push_back(text ? *text : engine::WriteJson(v));
    }
}

// Tests year, month and day each on its own. With last 2024-01-31 and now 2024-02-01 the month
// test fails, so the result is false and the caller starts a new day; the same date on both sides
// gives true.
bool SameOrLaterDay(const engine::DateTime& last, const engine::DateTime& now) {
    return last.Year() >= now.Year() && last.Month() >= now.Month() && last.Day() >= now.Day();
}

}  // namespace

// Fills the four channel lists so they are usable before the rules reply arrives. ReplaceList
// keeps these entries for as long as the server sends an empty list.
void RedPacketData::SetDefaultAdsList() {
    ForgetLimitsOnReset();
    _adsShowSortList = {OrvikAdManager::AdsName_Ironsource};
    _bannerShowSortList = {OrvikAdManager::AdsName_Ironsource};
    _nativeShowSortList = {GameAdsChannel::Admob};
    _interstitialShowSortList = {OrvikAdManager::AdsName_Ironsource};
}

// Matches the exact channel name against the list in force now, either the default one or the one
// from the last rules reply.
bool RedPacketData::IsCheckNativePlace(std::string_view key) {
    return std::find(_nativeShowSortList.begin(), _nativeShowSortList.end(), key) != _nativeShowSortList.end();
}

void RedPacketData::SendGetLimitedCondRequest() {
    if (BanSendHttp()) return;
    PostRequest(GetUrl(GetLimitedCondUrl), BuildCommonJson(AppID, deviceID, sid),
                [this](const std::string& text) { OnLimitedCondReply(text); });
}

// Applies the rules only when result is "success"; "error" goes to RestartLogin and any other
// result changes nothing. Fields read behind Has keep their earlier value when the reply omits
// them, while those read without it are assigned on every successful reply.
void RedPacketData::OnLimitedCondReply(const std::string& text) {
    ForgetLimitsOnReset();
    HandleReply("限制条件 jsonString:", text, "RedPacketData ad rules", [this](const ReplyMap& r) {
        if (!r.Has("result")) return;
        const std::string result = r.Text("result");
        if (result == "error") {
            RestartLogin(r);
            return;
        }
        if (result != "success") return;

        if (r.Has("dispelTriggerRateList")) {
            for (const auto& item : r.List("dispelTriggerRateList")) {
                ReplyMap entry(item);
                // An entry without a score, or with score 0, is skipped. A score without a rate is
                // stored with rate 0, and scores the reply does not mention keep their earlier
                // rate.
                if (!entry.Has("score")) continue;
                int points = entry.Int("score");
                if (points == 0) continue;
                scoreProbability.erase(points);
                scoreProbability[points] = entry.Has("rate") ? entry.Float("rate") : 0.0f;
            }
        }
        if (r.Has("advInterstitialRate")) advInterstitialRate = r.Float("advInterstitialRate");
        // The interval is taken while the value is still -1, so once one has been set, a later
        // reply in the same run neither changes it nor calls InitShowHongBaoYu again.
        if (r.Has("redRainInterval") && FunctionLimitData::autoRainScoreRate == -1) {
            FunctionLimitData::autoRainScoreRate = r.Int("redRainInterval");
            if (PopupManager* popups = PopupManager::instance.Get())
                popups->InitShowHongBaoYu(FunctionLimitData::autoRainScoreRate);
        }
        if (r.Has("accidentalTouchRate1")) FunctionLimitData::normalCloseRate = r.Float("accidentalTouchRate1");
        if (r.Has("bannerReplaceNative")) bannerReplaceNative = r.Bool("bannerReplaceNative");
        isBanWatchAds = r.Bool("watchBan");
        AdsTotalTimesEveryDay = r.Int("watchCountLimit");
        AdsTimeInterval = r.Int("watchIntervalLimit");
        // The day check uses the serverTime the client holds at this point. It may set the count
        // of watched videos back to 0, but does not touch the limit read just above.
        InitAdsTimes(serverTime);
        DataManager::InitSignTimes(serverTime);

        std::map<std::string, int, std::less<>> limits;
        for (const auto& item : r.List("adpWatchCountLimit")) {
            ReplyMap entry(item);
            if (!entry.Has("adpId")) continue;
            std::string id = entry.Text("adpId");
            // The first entry for an adpId wins. With counts 5 and then 8 for the same id, 5 is
            // kept; an entry without a count is stored as -1.
            if (id.empty() || limits.count(id)) continue;
            limits[id] = entry.Has("count") ? entry.Int("count") : -1;
        }
        // Runs even when the reply lists no limits, so the map handed over may be empty.
        FunctionLimitData::SetAdWatchCountLimit(limits);

        if (r.Has("oneYuanScoreLimit")) scoreLimit = r.Int("oneYuanScoreLimit");
        if (r.Has("splash")) {
            const engine::Json& splash = r.Raw().at("splash");
            // Splash may be a plain value or a whole JSON object, and either is stored as one
            // string.
            std::optional<std::string> form = ReplyMap::TextForm(splash);
            engine::PlayerPrefs::SetString("SplashAd", form ? *form : engine::WriteJson(splash));
        }
        ReplaceList(_adsShowSortList, r.List("adpList"));
        ReplaceList(_bannerShowSortList, r.List("adpList2"));
        ReplaceList(_nativeShowSortList, r.List("adpList3"));
        // Must follow the replacement of the native list, so that the manager is told once the new
        // channels are in place.
        if (GoogleNativeManager* natives = GoogleNativeManager::instance.Get()) natives->OnNativeListChanged();
        ReplaceList(_interstitialShowSortList, r.List("adpList4"));
        interstitialAdRate = r.Float("advTriggerRate");

        if (r.Has("adpCode")) {
            for (const auto& item : r.List("adpCode")) {
                ReplyMap entry(item);
                if (!entry.Has("adpId")) continue;
                std::string id = entry.Text("adpId");
                // Missing or empty codes are skipped, which leaves a code stored by an earlier
                // reply as it was. The key is the adpId followed by a fixed suffix, so each
                // channel has its own pair.
                if (entry.Has("appkey") && !entry.Text("appkey").empty())
                    engine::PlayerPrefs::SetString(id + "Appkey", entry.Text("appkey"));
                if (entry.Has("id3") && !entry.Text("id3").empty())
                    engine::PlayerPrefs::SetString(id + "NativeID", entry.Text("id3"));
            }
            // Called once after the loop, when the codes of every entry have been stored.
            if (GoogleNativeManager* natives = GoogleNativeManager::instance.Get()) natives->ResetPlacementID();
        }
        // The entries have no names and are told apart by position: 0 sign cooling, 1 auto
        // synthesis, 2 speed-up, 3 illustration. A list of two sets the first two groups and
        // leaves the others as they were, so the order must match the server's.
        if (r.Has("systemLimit")) {
            const engine::Json& system = r.List("systemLimit");
            if (system.size() > 0) {
                ReplyMap e(system[0]);
                FunctionLimitData::SetRedpackSignCooling(e.Int("watchInterval"));
            }
            if (system.size() > 1) {
                ReplyMap e(system[1]);
                FunctionLimitData::AutoSynthesisCooling = e.Int("watchInterval");
                FunctionLimitData::AutoSynthesisMax = e.Int("cumulTime");
            }
            if (system.size() > 2) {
                ReplyMap e(system[2]);
                FunctionLimitData::SpeedUpCooling = e.Int("watchInterval");
                FunctionLimitData::SpeedUpMaxTime = e.Int("cumulTime");
            }
            if (system.size() > 3) {
                ReplyMap e(system[3]);
                FunctionLimitData::IllustrationCooling = e.Int("watchInterval");
            }
        }
        // Set last, so it marks a reply whose rules have all been applied.
        IsLimitCond = true;
    });
}

// ---- daily budget ----

engine::DateTime RedPacketData::ServerNow() const {
    // The device clock moved by the offset that InitAdsTimes measured. If the server said 10:00:30
    // when the device said 10:00:00, the offset is 30000 and this runs 30 seconds ahead of the
    // device.
    return engine::DateTime::Now().AddMilliseconds(static_cast<double>(adBudgetClockOffsetMs));
}

// Sets the clock offset and decides whether the stored count still belongs to the server's day.
// Despite its name, AdsLeftTimesEveryDay counts upward: it holds the videos already watched today,
// not those left. A server time that cannot be parsed leaves offset, count and stored date alone.
void RedPacketData::InitAdsTimes(const std::string& server) {
    std::optional<engine::DateTime> now = engine::DateTime::Parse(server);
    if (!now) {
        engine::Log::Error("RedPacketData: the server time is not a date and time; the ad budget keeps its day");
        return;
    }
    adBudgetClockOffsetMs =
        static_cast<int64_t>(now->ToUnixSeconds() - engine::DateTime::Now().ToUnixSeconds()) * 1000;
    AdsLeftTimesEveryDay = engine::PlayerPrefs::GetInt(AdsLeftTimesKey, 0);
    // The old date has to be read before the next write replaces it with the server's; read
    // afterwards, it would match today and the count would never start over.
    const std::string lastText = engine::PlayerPrefs::GetString(AdBudgetDateKey, "");
    std::optional<engine::DateTime> last = engine::DateTime::Parse(lastText);
    engine::PlayerPrefs::SetString(AdBudgetDateKey, now->ToString());
    if (lastText.empty() || !last) {
        AdsLeftTimesEveryDay = 0;
        return;
    }
    // Same day: the count just loaded from the prefs stands, so restarting the app does not renew
    // the budget.
    if (SameOrLaterDay(*last, *now)) return;
    AdsLeftTimesEveryDay = 0;
    engine::PlayerPrefs::SetInt(AdsLeftTimesKey, 0);
}

bool RedPacketData::IsCanWatchAds() {
    // A run that passes midnight starts the new day's count at once.
    const engine::DateTime now = ServerNow();
    std::optional<engine::DateTime> last = engine::DateTime::Parse(engine::PlayerPrefs::GetString(AdBudgetDateKey, ""));
    // Compares dates only, by the server-adjusted clock. Without a readable stored date there is
    // nothing to compare and the count stays.
    if (last && last->Date() != now.Date()) {
        AdsLeftTimesEveryDay = 0;
        engine::PlayerPrefs::SetInt(AdsLeftTimesKey, 0);
        engine::PlayerPrefs::SetString(AdBudgetDateKey, now.ToString());
    }
    // With a limit of 10, a count of 9 still allows a video and 10 does not. A ban from the server
    // refuses whatever the count.
    return AdsLeftTimesEveryDay < AdsTotalTimesEveryDay && !isBanWatchAds;
}

void RedPacketData::UpdateAdsTimes(const std::string& /*channel*/) {
    // Writes a date only when none is stored, so that IsCanWatchAds has a day to compare with. An
    // existing date is left for the day checks to move on.
    if (!engine::PlayerPrefs::HasKey(AdBudgetDateKey))
        engine::PlayerPrefs::SetString(AdBudgetDateKey, ServerNow().ToString());
    // The count stops at the limit, and further videos are not added to it.
    if (AdsLeftTimesEveryDay >= AdsTotalTimesEveryDay) return;
    ++AdsLeftTimesEveryDay;
    engine::PlayerPrefs::SetInt(AdsLeftTimesKey, AdsLeftTimesEveryDay);
}

// ---- watch-video report ----

void RedPacketData::AdsRewardedClick() {
    engine::Log::Info("ads rewarded click");
    // Stays set until SendWatchVideoRequest reports it with the finished video and clears it.
    isAdsClick = true;
}

std::string RedPacketData::BuildWatchVideoJson(const std::string& appId, const std::string& deviceId,
                                               const std::string& sessionId, const std::string& adPlace,
                                               const std::string& adsName, bool clicked) {
    return BuildSessionJson(appId, deviceId, sessionId,
                            engine::Json::object({{"videoSrc", adPlace}, {"isClick", clicked}, {"adpId", adsName}}));
}

// Reports a finished video with the click flag, then clears the flag so that the next video starts
// without one. The watchAdsTimes total grows even when BanSendHttp holds the request back; it is
// separate from the daily budget and is not reset here.
void RedPacketData::SendWatchVideoRequest(const std::string& adPlace, const std::string& adsName) {
    SendWatchVideoUrlRequest(adPlace, adsName, isAdsClick);
    if (isAdsClick) AppsflyerMgr::TrackEvent("AdsRewardedClick", "1");
    isAdsClick = false;
    engine::PlayerPrefs::SetInt("watchAdsTimes", engine::PlayerPrefs::GetInt("watchAdsTimes", 0) + 1);
}

// Takes the click flag as an argument and leaves isAdsClick alone; clearing it is up to the
// caller.
void RedPacketData::SendWatchVideoUrlRequest(const std::string& adPlace, const std::string& adsName, bool clicked) {
    if (BanSendHttp()) return;
    PostRequest(GetUrl(WatchVideoUrl), BuildWatchVideoJson(AppID, deviceID, sid, adPlace, adsName, clicked),
                [this](const std::string& text) { OnWatchVideoReply(text); });
}

void RedPacketData::OnWatchVideoReply(const std::string& text) {
    HandleReply("观看视频 jsonString:", text, "RedPacketData watch video", [this](const ReplyMap& r) {
        if (!r.Has("result")) return;
        const std::string result = r.Text("result");
        if (result == "error") {
            RestartLogin(r);
            return;
        }
        if (result != "success") return;
        // Actions 2 and 3 show the server's tip and 1 requests the video buff. Any other action
        // shows nothing, and the ticket fields below are handled in every case.
        const int action = r.Int("action");
        if (action == 2 || action == 3) {
            ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), r.Text("tip"), 24, "");
        } else if (action == 1) {
            engine::Log::Info("RedPacketData: the server offers the video buff");
            SendGetVideoBuffRequest(true);
        }
        if (r.Has("ticket")) _intPlayerTicket = r.Int("ticket");
        if (r.Has("changeTicketList")) UpdateTicket(r.List("changeTicketList"));
    });
}
