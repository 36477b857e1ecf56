#pragma once
// The area bomb: crushes the 13 cells of a diamond of radius 2, spreading jelly outward.
#include "board/chips/Chip.h"

class SimpleBomb : public Chip {
public:
    bool isBiggerBomb = true;
    bool isPaintJelly = false;
    bool isPaintJellyRoot = false;

    SimpleBomb() {
        chipType = ChipType::SimpleBomb;
        aniType = AnimationController::IdleAnimationType::SimpleBomb;
    }
    void ShowCreateEffect() override;
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;
    // The straight direction of a crush at offset (dx, dy); a diagonal picks one at random.
    static Side FindRollingDirection(int dx, int dy);

protected:
    engine::Routine DestroyChipFunction() override;
};
