#pragma once
// Base of the five in-game boosters (a component of each booster button).
#include "core/model/BoosterType.h"
#include "engine/Behaviour.h"

class Booster : public engine::Behaviour {
public:
    using BoosterType = ::BoosterType;
};
