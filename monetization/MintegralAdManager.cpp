/*
 * Drives a second ad network and passes its rewarded-video events to OrvikAdManager. Awake reads
 * the unit ids, and Start initialises the SDK, installs the listener and schedules the first
 * requests. Rewarded videos and interstitials each run in a cycle: a load raises the ready flag,
 * showing needs that flag, and a close or failure lowers it and requests again after a delay. The
 * banner is created and destroyed on demand, with its own flag against doubles.
 */
#include "monetization/MintegralAdManager.h"

#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "monetization/OrvikAdManager.h"
#include "sdk/SecondAdNetworkSdk.h"

VEX_REGISTER_COMPONENT(MintegralAdManager);

namespace {
sdk::SecondAdNetworkSdk& Sdk() { return sdk::SecondAdNetworkSdk::Current(); }
}  // namespace

void MintegralAdManager::Awake() {
    // The newest manager takes over the instance; OnDestroy relies on this.
    instance = this;
    appID = engine::Settings::GetString("ads.second.appId");
    bannerID = engine::Settings::GetString("ads.second.bannerId");
    rewardID = engine::Settings::GetString("ads.second.rewardId");
    interstitialID = engine::Settings::GetString("ads.second.interstitialId");
}

void MintegralAdManager::OnDestroy() {
    // A manager that has been replaced must not remove the listener, which may now belong to its
    // successor.
    if (instance.Get() != this) return;
    sdk::SecondAdNetworkSdk::SetListener({});
    instance = nullptr;
}

void MintegralAdManager::Start() {
    Sdk().Init(appID, engine::Settings::GetString("ads.second.apiKey"));
    Sdk().RegisterUnits(bannerID, rewardID, interstitialID);
    engine::Ref<MintegralAdManager> self(this);
    // Wraps a handler so that it runs only while this manager lives. The SDK keeps the listener
    // statically, so an event can arrive after the object has gone.
    auto with = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (MintegralAdManager* m = self.Get()) fn(*m, args...);
        };
    };
    sdk::SecondAdNetworkSdk::Listener l;
    l.rewardLoaded = with([](MintegralAdManager& m, const std::string&) { m.isRewardVideoReady = true; });
    // Failures wait 5 seconds before the next request, a normal close only 1, so a failing network
    // is not asked in a tight loop.
    l.rewardLoadFailed = with([](MintegralAdManager& m, const std::string& error) {
        engine::Log::Info("MintegralAdManager: rewarded video failed to load " + error);
        m.ReloadRewardVideo(5);
    });
    l.rewardShowFailed = with([](MintegralAdManager& m, const std::string& error) {
        engine::Log::Info("MintegralAdManager: rewarded video failed to show " + error);
        m.ReloadRewardVideo(5);
    });
    l.rewardClicked = with([](MintegralAdManager&, const std::string&) {
        if (OrvikAdManager* ads = OrvikAdManager::instance.Get()) ads->OnRewardedVideoAdClicked();
    });
    l.rewardClosed = with([](MintegralAdManager& m, bool converted) {
        OrvikAdManager* ads = OrvikAdManager::instance.Get();
        // Completion is reported before the close, and only for a converted view. The next video
        // is requested even when there is no ad manager to tell.
        if (ads && converted) ads->OnRewardedAdCompleted();
        if (ads) ads->OnRewardedAdClosed();
        m.ReloadRewardVideo(1);
    });
    l.interstitialLoaded = with([](MintegralAdManager& m, const std::string&) { m.isInterstitialReady = true; });
    l.interstitialLoadFailed = with([](MintegralAdManager& m, const std::string& error) {
        engine::Log::Info("MintegralAdManager: interstitial failed to load " + error);
        m.ReloadInterstitial(5);
    });
    l.interstitialShowFailed = with([](MintegralAdManager& m, const std::string& error) {
        engine::Log::Info("MintegralAdManager: interstitial failed to show " + error);
        m.ReloadInterstitial(5);
    });
    // Needs no wrapper, as it touches no manager.
    l.interstitialPlayed = [](const std::string&) { engine::Log::Info("MintegralAdManager: interstitial played"); };
    l.interstitialDismissed = with([](MintegralAdManager& m, const std::string&) { m.ReloadInterstitial(1); });
    l.bannerLoaded = with([](MintegralAdManager& m, const std::string&) {
        OrvikAdManager* ads = OrvikAdManager::instance.Get();
        // A banner that loads while none is allowed is destroyed a second later. A missing ad
        // manager counts as not allowed.
        if (ads && ads->isAllowBanner) return;
        m.Invoke("DestroyUnwantedBanner", 1.0f, [self = engine::Ref<MintegralAdManager>(&m)] {
            if (MintegralAdManager* mm = self.Get()) mm->DestroyBanner();
        });
    });
    l.bannerFailed = [](const std::string& error) { engine::Log::Info("MintegralAdManager: banner failed " + error); };
    // The listener is in place before the first request goes out a second later, so no answer to
    // it is lost.
    sdk::SecondAdNetworkSdk::SetListener(std::move(l));
    isBannerCreate = isBannereEnabledLoad = isInterstitialReady = isRewardVideoReady = false;

    // The first requests are staggered: video after 1 second, interstitial after 2, banner after
    // 6.
    Invoke("FirstRewardVideo", 1.0f, [this] { Sdk().RequestRewardVideo(rewardID); });
    Invoke("FirstInterstitial", 2.0f, [this] { Sdk().RequestInterstitial(interstitialID); });
    Invoke("EnableBanner", 6.0f, [this] {
        // Raised before ShowBannerAd, so code that checks the flag during that call finds banner
        // loading enabled.
        isBannereEnabledLoad = true;
        OrvikAdManager* ads = OrvikAdManager::instance.Get();
        if (ads && ads->isAllowBanner) OrvikAdManager::ShowBannerAd();
    });
}

void MintegralAdManager::ReloadRewardVideo(float delay) {
    // The flag drops first, so ShowRewardVideo does nothing until the new video has loaded.
    isRewardVideoReady = false;
    Sdk().CleanVideoCache(rewardID);
    Invoke("ReloadRewardVideo", delay, [this] { Sdk().RequestRewardVideo(rewardID); });
}

void MintegralAdManager::ReloadInterstitial(float delay) {
    isInterstitialReady = false;
    Sdk().CleanVideoCache(interstitialID);
    Invoke("ReloadInterstitial", delay, [this] { Sdk().RequestInterstitial(interstitialID); });
}

void MintegralAdManager::ShowRewardVideo() {
    // Does nothing when no video is ready. The flag stays up during the show and is lowered by the
    // reload after a close or failure.
    if (isRewardVideoReady) Sdk().ShowRewardVideo(rewardID, "rewardid", "userId");
}

void MintegralAdManager::ShowInterstitial() {
    if (isInterstitialReady) Sdk().ShowInterstitial(interstitialID);
}

void MintegralAdManager::LoadBanner() {
    // The flag is set on creation, not on load, so a second call while the banner is still loading
    // creates no other.
    if (isBannerCreate) return;
    Sdk().CreateBanner(bannerID, 320, 50);
    isBannerCreate = true;
}

void MintegralAdManager::DestroyBanner() {
    Sdk().DestroyBanner(bannerID);
    // Lets LoadBanner create a banner again.
    isBannerCreate = false;
}
