#pragma once
// Base of the five in-game boosters (a component of each booster button).
#include "engine/Behaviour.h"

class Booster : public engine::Behaviour {
public:
    // The first five index the player's stock; Move5 and Move1 name bought moves.
    enum class BoosterType : int {
        Hammer = 0,
        CandyPack = 1,
        Shuffle = 2,
        HBomb = 3,
        VBomb = 4,
        Max = 5,
        Move5 = 6,
        Move1 = 7,
        NONE = 8,
    };
};
