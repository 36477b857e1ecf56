#pragma once
// The ad manager over the ad SDKs (a scene component).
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

private:
    static inline bool bannerForbidden_ = false;
};
