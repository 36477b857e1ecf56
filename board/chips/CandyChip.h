#pragma once
// The candy chip: crushed, it leaves at once and a small candy rolls on from its cell.
#include "board/chips/Chip.h"

class CandyChip : public Chip {
public:
    CandyChip() {
        chipType = ChipType::CandyChip;
        aniType = AnimationController::IdleAnimationType::SmallCandy;
        id = -1;
    }
    void ShowCreateEffect() override;
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;
    void CrushCandyChip() override;
};
