/*
 * Chooses an ad source for a request and turns the SDK's callbacks into one payment. A rewarded
 * request moves the screen's callback into pending_, then plays either an interstitial as a
 * substitute or the first ready video in the server's order. Both ways meet in CompleteRewarded,
 * which empties pending_, calls the callback and then reports and counts the ad. needReward marks
 * an interstitial that has to pay, curAdpID holds the source of the last video started, and
 * curBanner that of the chosen banner. Awake has to claim instance before Start registers the
 * listener, since Start returns at once in any other copy.
 */
#include "monetization/OrvikAdManager.h"

#include "activities/AchievementMgr.h"
#include "activities/BuffTimeMgr.h"
#include "core/CommonHelper.h"
#include "core/DataManager.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "core/SceneControlManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SoundManager.h"
#include "monetization/AppsflyerMgr.h"
#include "monetization/MintegralAdManager.h"
#include "sdk/AdMediationSdk.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(OrvikAdManager);

const std::string OrvikAdManager::AdsName_Ironsource = "IronSource";
const std::string OrvikAdManager::AdsName_GREATE = "AdsGreate";
const std::string OrvikAdManager::AdsName_Topon = "Topon";

namespace {

bool bannerForbidden = false;

// Static members outlive a run of the engine, so a reset hook clears them. The function-local
// static registers that hook on the first call only; several static entry points call this too,
// because they may run before any Awake.
void ForgetRunOnReset() {
    static const int hook = engine::Engine::AddResetHook([] {
        OrvikAdManager::adsFinishListerner = nullptr;
        bannerForbidden = false;
    });
    (void)hook;
}

RedPacketData* Client() { return RedPacketData::Instance.Get(); }

MintegralAdManager* Second() { return MintegralAdManager::instance.Get(); }

bool InLobby() {
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    return scenes && scenes->CurrentSceneType == SceneType::Lobby;
}

void ShowMessage(const std::string& content, int font, const std::string& tip = "") {
    ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText(content), font, tip);
}

}  // namespace

// ---- life ----

void OrvikAdManager::Awake() {
    ForgetRunOnReset();
    // A second copy removes its whole game object and returns before attribution, frame rate and
    // buffs are set up again.
    if (instance.Get() && instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::Object::DontDestroyOnLoad(gameObject());
    instance = this;
    Appsflyer_key = engine::Settings::GetString("ads.attributionKey");
    AppsflyerMgr::Initialize(Appsflyer_key);
    engine::Time::SetTargetFrameRate(targetFrameRate);
    BuffTimeMgr::GetInstance().InitWorking(true);
}

void OrvikAdManager::Start() {
    if (instance.Get() != this) return;
    sdk::AdMediationSdk& ads = sdk::AdMediationSdk::Current();
    std::string appKey = engine::PlayerPrefs::GetString(IronSourceAppkeyKey, "");
    if (appKey.empty()) appKey = engine::Settings::GetString("ads.mediationAppKey");
    engine::Ref<OrvikAdManager> self(this);
    // Wraps a handler so that it runs only while self still finds the manager; the SDK may call
    // after the object is gone.
    auto with = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (OrvikAdManager* m = self.Get()) fn(*m, args...);
        };
    };
    sdk::AdMediationSdk::Listener listener;
    listener.bannerLoaded = with([](OrvikAdManager& m) {
        m.isIronSourceBannerReady = true;
        if (!InLobby())
            m.Invoke("HideIronSourceBanner", 0.1f, [] { sdk::AdMediationSdk::Current().HideBanner(); });
    });
    listener.bannerLoadFailed = with([](OrvikAdManager& m) { m.isIronSourceBannerReady = false; });
    listener.interstitialLoadFailed =
        with([](OrvikAdManager& m, const std::string& error) { m.OnIronSourceInterstitialAdLoadFailed(error); });
    // Reloading and music come first and the payment last, because the screen's callback runs
    // inside it and may ask for another ad.
    listener.interstitialClosed = with([](OrvikAdManager& m) {
        m.InterstitialAdClosedEvent();
        m.onInterstitialAdClosed();
    });
    listener.interstitialShown = with([](OrvikAdManager& m) { m.InterstitialAdShowSucceededEvent(); });
    listener.interstitialClicked = with([](OrvikAdManager& m) { m.onInterstitialAdClicked(); });
    listener.rewardedRewarded = with([](OrvikAdManager& m) { m.OnRewardedAdCompleted(); });
    listener.rewardedClosed = with([](OrvikAdManager& m) { m.OnRewardedAdClosed(); });
    listener.rewardedClicked = with([](OrvikAdManager& m) { m.OnRewardedVideoAdClicked(); });
    // Set before Init, so that callbacks raised during the start-up calls below find their
    // handlers.
    sdk::AdMediationSdk::SetListener(std::move(listener));

    ads.Init(appKey);
    ads.ShouldTrackNetworkState(true);
    ads.SetAdaptersDebug(false);
    ads.ValidateIntegration();
    ads.LoadInterstitial();
    ads.LoadBanner();
    isIronSourceBannerReady = false;
}

void OrvikAdManager::OnDestroy() {
    // A duplicate destroyed in Awake passes here too and must not take away the listener of the
    // live instance.
    if (instance.Get() != this) return;
    sdk::AdMediationSdk::SetListener({});
    instance = nullptr;
}

void OrvikAdManager::OnApplicationPause(bool paused) {
    if (instance.Get() == this) sdk::AdMediationSdk::Current().OnApplicationPause(paused);
}

// ---- rewarded videos ----

void OrvikAdManager::ShowRewardedAd(const std::string& placement, bool record) {
    ForgetRunOnReset();
    OrvikAdManager* m = instance.Get();
    if (!m) {
        engine::Log::Error("OrvikAdManager: no ad manager; the video \"" + placement + "\" is not shown");
        return;
    }
    m->RequestRewarded(placement, record);
}

void OrvikAdManager::RequestRewarded(const std::string& placement, bool record) {
    adPlaceName = placement;
    needRecord = record;
    // The request owns the callback from here on; an earlier request loses its own.
    pending_ = Request{true, placement, record, std::move(adsFinishListerner)};
    // A moved-from std::function has an unspecified value, so the slot is emptied explicitly;
    // otherwise the next request could pick up this callback.
    adsFinishListerner = nullptr;
    AppsflyerMgr::TrackEvent(placement, "1");

    RedPacketData* client = Client();
    // Without the server data object nothing forbids watching, and the substitute rate falls back
    // to 0.3: a draw of 0.25 can take the interstitial, 0.3 cannot.
    const bool canWatch = !client || (client->IsCanWatchAds() && !client->WebMaintenanceStatus());
    // The substitute pays like a video, so it waits for the budget too; and it is taken only
    // when the interstitial order can show one, or the press would show nothing at all.
    if (canWatch && engine::Random::value() < (client ? client->advInterstitialRate : 0.3f) &&
        !ReadyInterstitial(true).empty()) {
        ShowInterstitialAd(true);
        return;
    }
    // Counts requests that got past the substitute, including those refused below. The three
    // failure events follow an unbroken run from the very first request: a miss at count 0 stores
    // NoAd1, a miss at count 1 needs NoAd1 and stores NoAd2, and a miss at count 2 needs NoAd2.
    // Miss, hit, miss therefore sends the first event but not the third.
    const int count = engine::PlayerPrefs::GetInt(ShowRewardedAdCountKey, 0);
    engine::PlayerPrefs::SetInt(ShowRewardedAdCountKey, count + 1);
    const bool ready = IsRewardReady();
    if (!ready) {
        if (count == 0) {
            AppsflyerMgr::TrackEvent("首次观看就失败1", "1");
            engine::PlayerPrefs::SetInt("NoAd1", 1);
        } else if (count == 1 && engine::PlayerPrefs::GetInt("NoAd1", 0) == 1) {
            AppsflyerMgr::TrackEvent("首次观看就失败2", "1");
            engine::PlayerPrefs::SetInt("NoAd2", 1);
        } else if (count == 2 && engine::PlayerPrefs::GetInt("NoAd2", 0) == 1) {
            AppsflyerMgr::TrackEvent("首次观看就失败3", "1");
        }
    }
    // Budget spent, watching banned or the server in maintenance (its report would be lost).
    if (!canWatch) {
        pending_ = {};
        ShowMessage("NoVideoDes", 30);
        return;
    }
    if (!ready) {
        NoVideoReady();
        return;
    }
    const std::string shown = ShowFirstRewarded();
    if (shown.empty()) {
        // Ready by the SDK's word but in no listed source: nothing plays, so the music stays
        // on and no shown video is counted.
        NoVideoReady();
        return;
    }
    // OnRewardedAdCompleted gets no source from the SDK, so the one that started is kept here for
    // its report.
    curAdpID = shown;
    rewardedShowing_ = true;
    AppsflyerMgr::TrackEvent("total_reward", "1");
    engine::SoundManager::SetMusicVolume(0);
}

void OrvikAdManager::NoVideoReady() {
    pending_ = {};
    ReopenBGM();
    // From 1 up the player gets a message with the remaining time; below that a short loading tip
    // is shown instead and ADs_Loading is tracked.
    const int coolDown =
        BuffTimeMgr::GetInstance().GetAdCoolDown({BuffTimeEnum::BuadAdCooldown, BuffTimeEnum::GDTAdCooldown});
    if (coolDown >= 1) {
        ShowMessage("Text_ads_tip", 26, NCommonHelper::ConvertToTime(coolDown, 0));
        ViewContoller::UpdateMessageTime(coolDown);
        return;
    }
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->ShowTip(LocalizeUtil::GetText("ADLoading"));
    AppsflyerMgr::TrackEvent("ADs_Loading", "1");
}

bool OrvikAdManager::IsRewardReady() const {
    sdk::AdMediationSdk& ads = sdk::AdMediationSdk::Current();
    for (const std::string& key : RedPacketData::GetAdsShowSort()) {
        if (key == AdsName_Mintergral && Second() && Second()->CheckRewardVideoReady()) return true;
        if (key == AdsName_Ironsource && ads.IsRewardedVideoAvailable()) return true;
    }
    // Availability counts even if the order does not name the source, so a true result does not
    // promise that ShowFirstRewarded will start something.
    return ads.IsRewardedVideoAvailable();
}

std::string OrvikAdManager::ShowFirstRewarded() {
    sdk::AdMediationSdk& ads = sdk::AdMediationSdk::Current();
    // The order decides: with Mintergral listed before IronSource and both ready, Mintergral plays
    // and the loop ends. Keys of other networks are passed over.
    for (const std::string& key : RedPacketData::GetAdsShowSort()) {
        if (key == AdsName_Mintergral && Second() && Second()->CheckRewardVideoReady()) {
            Second()->ShowRewardVideo();
            AppsflyerMgr::TrackEvent("LoadRewardedAdMintergral", "1");
            return key;
        }
        if (key == AdsName_Ironsource && ads.IsRewardedVideoAvailable()) {
            ads.ShowRewardedVideo();
            AppsflyerMgr::TrackEvent("LoadRewardedAd" + AdsName_Ironsource, "1");
            return key;
        }
    }
    return "";
}

void OrvikAdManager::OnRewardedAdCompleted() { CompleteRewarded(curAdpID); }

void OrvikAdManager::CompleteRewarded(const std::string& source) {
    rewardedShowing_ = false;
    ReopenBGM();
    if (!pending_.open) {
        engine::Log::Info("OrvikAdManager: a video paid with no request waiting; nothing is granted");
        return;
    }
    // The request is taken out and pending_ reset before the callback runs. Moving leaves open
    // true, so without the reset a second completion would be counted again; and resetting after
    // the callback would wipe out a new request made by it.
    Request request = std::move(pending_);
    pending_ = {};
    RedPacketData* client = Client();
    // A video the request let start is paid, even when a ban arrives while it plays.
    if (request.callback) request.callback();
    AppsflyerMgr::TrackWatchAd();
    AchievementMgr::UpdateAchieveProgress(AchievementEnum::WatchAds, 1, true);
    if (client) {
        client->SendWatchVideoRequest(request.placement, source);
        client->UpdateAdsTimes(source);
    }
    DataManager::UpdateAdTimes(source);
    if (request.record) RedPacketData::SendPlayerEvent(100, 1003, 0, 1);
    engine::Log::Info("OnRewardedAdCompleted count = " +
                      std::to_string(engine::PlayerPrefs::GetInt(RedPacketData::AdsLeftTimesKey, 0)));
}

void OrvikAdManager::OnRewardedAdClosed() {
    // pending_ stays as it is: a reward callback that comes after the close still finds its
    // request and pays.
    rewardedShowing_ = false;
    ReopenBGM();
}

void OrvikAdManager::OnRewardedVideoAdClicked() {
    if (RedPacketData* client = Client()) client->AdsRewardedClick();
}

void OrvikAdManager::ReopenBGM() {
    PlayerDataManager* profile = PlayerDataManager::instance.Get();
    engine::SoundManager::SetMusicVolume(!profile || profile->IsOnSoundBGM ? 1.0f : 0.0f);
}

// ---- interstitials ----

bool OrvikAdManager::isInterstitialAdReady() const { return sdk::AdMediationSdk::Current().IsInterstitialReady(); }

std::string OrvikAdManager::ReadyInterstitial(bool rewardFlag) const {
    // A paying interstitial must come from IronSource, since its close callback is what leads to
    // CompleteRewarded. With Mintergral first and both ready, a plain request gets Mintergral and
    // a rewarding one IronSource.
    for (const std::string& key : RedPacketData::GetInterstitialShowSort()) {
        if (key == AdsName_Ironsource && isInterstitialAdReady()) return key;
        if (key == AdsName_Mintergral && !rewardFlag && Second() && Second()->CheckInterstitialReady()) return key;
    }
    return "";
}

void OrvikAdManager::ShowInterstitialAd(bool flag) {
    needReward = flag;
    // A subscriber is spared plain interstitials, but one that pays a reward still plays.
    if (isSubscribedOwned && isSubscribedOwned() && !flag) {
        engine::Log::Error("ronSource.Agent.isInterstitialReady() == false");
        return;
    }
    const std::string source = ReadyInterstitial(flag);
    if (source.empty()) {
        needReward = false;
        return;
    }
    // Second() needs no null test in the other branch: ReadyInterstitial returns the Mintergral
    // key only after finding that manager ready.
    if (source == AdsName_Ironsource)
        sdk::AdMediationSdk::Current().ShowInterstitial();
    else
        Second()->ShowInterstitial();
    AppsflyerMgr::TrackEvent("ShowInterstitialAd", "1");
}

void OrvikAdManager::ShowInterstitialAdProb(bool isIgnore) {
    OrvikAdManager* m = instance.Get();
    if (!m) return;
    RedPacketData* client = Client();
    const int points = client ? client->score : 0;
    // Up to 400000 points a draw below 71 ends the attempt; above that this gate is skipped.
    // isIgnore overrides the rate test below but not this one.
    if (points <= 400000 && engine::Random::Range(0, 100) < 71) return;
    const float rate = client ? client->interstitialAdRate : 0.4f;
    if (engine::Random::value() < rate || isIgnore) m->ShowInterstitialAd(false);
}

void OrvikAdManager::InterstitialAdShowSucceededEvent() { engine::SoundManager::SetMusicVolume(0); }

void OrvikAdManager::InterstitialAdClosedEvent() {
    sdk::AdMediationSdk::Current().LoadInterstitial();
    ReopenBGM();
}

void OrvikAdManager::onInterstitialAdClosed() {
    if (!needReward) return;
    // Cleared before paying, so the close pays once and a new substitute started by the callback
    // keeps its own flag.
    needReward = false;
    // The substitute pays like a video: the same chain, reported under its source.
    CompleteRewarded(AdsName_Ironsource);
}

void OrvikAdManager::onInterstitialAdClicked() {
    if (!needReward) return;
    if (RedPacketData* client = Client()) client->AdsRewardedClick();
}

void OrvikAdManager::OnIronSourceInterstitialAdLoadFailed(const std::string& error) {
    engine::Log::Error("IronSource loadInterstitial failed" + error);
    Invoke("LoadInterstitialAgain", 6.0f, [] { sdk::AdMediationSdk::Current().LoadInterstitial(); });
}

// ---- banners ----

bool OrvikAdManager::IsBannerForbidden() {
    ForgetRunOnReset();
    return bannerForbidden;
}

void OrvikAdManager::ShowBannerAd() {
    ForgetRunOnReset();
    bannerForbidden = false;
    OrvikAdManager* m = instance.Get();
    if (!m) return;
    m->isAllowBanner = true;
    // A banner is already chosen, so no second source is started beside it. If no source is ready
    // the name stays empty, and a later call searches again.
    if (!m->curBanner.empty()) return;
    for (const std::string& key : RedPacketData::GetBannerShowSort()) {
        if (key == AdsName_Ironsource && m->isIronSourceBannerReady) {
            sdk::AdMediationSdk::Current().DisplayBanner();
            m->curBanner = key;
            return;
        }
        if (key == AdsName_Mintergral && Second() && Second()->CheckIsBannereEnabledLoad()) {
            Second()->LoadBanner();
            m->curBanner = key;
            return;
        }
    }
}

void OrvikAdManager::HideBannerAd(bool flag) {
    ForgetRunOnReset();
    bannerForbidden = true;
    if (OrvikAdManager* m = instance.Get()) m->HideBanner(flag);
}

void OrvikAdManager::HideBanner(bool flag) {
    isAllowBanner = false;
    sdk::AdMediationSdk::Current().HideBanner();
    if (InLobby() && !flag) return;
    sdk::AdMediationSdk::Current().HideBanner();
    if (Second()) Second()->DestroyBanner();
    // Frees ShowBannerAd to pick a source again.
    curBanner.clear();
}
