#pragma once
// The ad manager over the ad SDKs (a scene component, one instance for the whole run):
// rewarded videos, interstitials and banners. The reward server's ad rules give the source
// orders, the rates and the daily budget; every paid video is reported, counted and tracked.
//
// A screen stores its completion callback in adsFinishListerner and then asks with
// ShowRewardedAd(placement, record). The request takes the callback out of the slot: it is
// called at most once, and only for that request; a later request replaces it, a request
// that shows nothing drops it.
//
// Settings ("ads.*"): attributionKey (the attribution developer key), mediationAppKey (the
// mediation SDK's default app key, until the server stores one under "IronSourceAppkey").
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

class OrvikAdManager : public engine::Behaviour {
public:
    using AD_FINISH_STATE = std::function<void()>;

    static inline engine::Ref<OrvikAdManager> instance;

    // Source keys of the ad networks, as the reward server names them.
    static const std::string AdsName_Ironsource;
    static const std::string AdsName_GREATE;
    static const std::string AdsName_Topon;
    static constexpr const char* AdsName_Mintergral = "Mintergral";

    // Stored keys.
    static constexpr const char* IronSourceAppkeyKey = "IronSourceAppkey";
    static constexpr const char* ShowRewardedAdCountKey = "ShowRewardedAdCount";

    std::string Appsflyer_key;
    int targetFrameRate = 30;
    std::string curAdpID = AdsName_Ironsource;
    std::string adPlaceName;
    std::string curBanner;
    bool isIronSourceBannerReady = false;
    bool needRecord = false;
    bool needReward = false;
    bool isAllowBanner = false;

    // The one completion slot a requester fills just before ShowRewardedAd.
    static inline AD_FINISH_STATE adsFinishListerner;
    static void SetAdsFinishedListener(AD_FINISH_STATE callback) { adsFinishListerner = std::move(callback); }

    // What the manager needs of the game that is not ads: whether the player owns the
    // subscription (no purchases yet: never). The app may replace it.
    static inline std::function<bool()> isSubscribedOwned = [] { return false; };

    // ---- entry points (static: screens call them without the instance) ----
    static void ShowRewardedAd(const std::string& placement, bool record);
    static void ShowInterstitialAdProb(bool isIgnore);
    static void ShowBannerAd();
    // Banners are no longer wanted and are hidden; flag also hides them in the lobby.
    static void HideBannerAd(bool flag);
    static bool IsBannerForbidden();
    // No splash ad exists: both raise splashClose at once, so a waiting screen goes on.
    engine::Event<> splashClose;
    void ShowSplashAd() { splashClose.Raise(); }
    void OnSplashClose() { splashClose.Raise(); }
    // Native ads are drawn by the native views themselves.
    static void ShowNativeAd() {}
    static void HideNativeAd() {}
    static void ReopenBGM();

    bool IsRewardReady() const;
    bool isInterstitialAdReady() const;
    void ShowInterstitialAd(bool flag);

    // ---- SDK callbacks ----
    void OnRewardedAdCompleted();
    void OnRewardedAdClosed();
    void OnRewardedVideoAdClicked();
    void onInterstitialAdClosed();
    void onInterstitialAdClicked();
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdClosedEvent();
    void OnIronSourceInterstitialAdLoadFailed(const std::string& error);

    // A rewarded request is waiting for its video to pay.
    bool HasPendingRequest() const { return static_cast<bool>(pending_.callback) || pending_.open; }
    // A rewarded video is on screen: from its start until it closes or pays.
    bool IsShowingRewarded() const { return rewardedShowing_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    bool rewardedShowing_ = false;
    struct Request {
        bool open = false;
        std::string placement;
        bool record = false;
        AD_FINISH_STATE callback;
    };

    void RequestRewarded(const std::string& placement, bool record);
    // The source that shows a rewarded video now ("" when none does).
    std::string ShowFirstRewarded();
    // The interstitial the order list would show now ("" when none), for the reward flag.
    std::string ReadyInterstitial(bool rewardFlag) const;
    void NoVideoReady();
    // One paid video of a source: the screen's callback, then report, counts and events.
    void CompleteRewarded(const std::string& source);
    void HideBanner(bool flag);

    Request pending_;
};
