#pragma once
// The rainbow chip: crushed, it becomes a mix effect that clears one colour.
#include "board/chips/Chip.h"

class RainbowBomb : public Chip {
public:
    RainbowBomb() {
        chipType = ChipType::RainbowBomb;
        aniType = AnimationController::IdleAnimationType::Rainbow;
        id = -1;
    }
    void ShowCreateEffect() override;
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;
};
