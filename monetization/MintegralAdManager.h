#pragma once
// The second ad network for the ad manager (source key "Mintergral"): one rewarded-video,
// one interstitial and one banner unit. It loads shortly after start, keeps a ready flag
// per kind, reloads after every failure and close, turns a converted video into the ad
// manager's completion and keeps a banner only while the ad manager wants banners.
//
// Settings ("ads.second.*"): appId, apiKey, bannerId, rewardId, interstitialId.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class MintegralAdManager : public engine::Behaviour {
public:
    static inline engine::Ref<MintegralAdManager> instance;

    std::string appID;
    std::string bannerID;
    std::string rewardID;
    std::string interstitialID;
    bool isBannerCreate = false;
    bool isBannereEnabledLoad = false;
    bool isInterstitialReady = false;
    bool isRewardVideoReady = false;

    bool CheckRewardVideoReady() const { return isRewardVideoReady; }
    bool CheckInterstitialReady() const { return isInterstitialReady; }
    bool CheckIsBannereEnabledLoad() const { return isBannereEnabledLoad; }
    void ShowRewardVideo();
    void ShowInterstitial();
    void LoadBanner();
    void DestroyBanner();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ReloadRewardVideo(float delay);
    void ReloadInterstitial(float delay);
};
