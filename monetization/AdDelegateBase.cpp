/*
 * Sets the finish listener before requesting the video, so it is in place when the show begins.
 */
#include "monetization/AdDelegateBase.h"

#include "monetization/OrvikAdManager.h"

void AdDelegateBase::ShowRewardedAd(std::function<void()> callback, const std::string& eventKey) {
    OrvikAdManager::SetAdsFinishedListener(std::move(callback));
    OrvikAdManager::ShowRewardedAd(eventKey, false);
}
