#pragma once
// The ad manager over the ad SDKs (a scene component).
#include <functional>
#include <string>

#include "engine/Behaviour.h"

class OrvikAdManager : public engine::Behaviour {
public:
    // Source keys of the ad networks, as the reward server names them.
    static const std::string AdsName_Ironsource;
    static const std::string AdsName_GREATE;
    static const std::string AdsName_Topon;

    // Forbids the banner and hides it (the game scene calls it when it becomes active).
    static void HideBannerAd(bool flag);
    static bool IsBannerForbidden() { return bannerForbidden_; }

    // The one completion slot of rewarded videos: a screen stores its callback here before
    // it asks for a video; a later request of another screen replaces it.
    static inline std::function<void()> adsFinishListerner;
    // No ad source is ready in this build, so the video never completes.
    static void ShowRewardedAd(const std::string& placement, bool record);
    static void ShowNativeAd() {}
    static void HideNativeAd() {}

private:
    static inline bool bannerForbidden_ = false;
};
