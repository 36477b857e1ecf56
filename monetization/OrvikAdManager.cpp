#include "monetization/OrvikAdManager.h"

const std::string OrvikAdManager::AdsName_Ironsource = "IronSource";
const std::string OrvikAdManager::AdsName_GREATE = "AdsGreate";
const std::string OrvikAdManager::AdsName_Topon = "Topon";

void OrvikAdManager::HideBannerAd(bool /*flag*/) { bannerForbidden_ = true; }

void OrvikAdManager::ShowRewardedAd(const std::string& /*placement*/, bool /*record*/) {}
