#pragma once
// The second entry for rewarded videos, used by the lucky wheel and the red-packet screens'
// common helper: it hands the callback and the event key to the ad manager, so that these
// screens are paid like every other.
#include <functional>
#include <string>

class AdDelegateBase {
public:
    static void ShowRewardedAd(std::function<void()> callback, const std::string& eventKey);
};
