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
};
