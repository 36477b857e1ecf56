#pragma once
// A figure the milk path frees; it counts the RescueFriend goal as it goes.
#include "board/blocks/BlockInterface.h"
#include "engine/Routine.h"

class RescueFriend : public BlockInterface {
public:
    bool EnableBoosterHammer() const override { return false; }
    bool EnableBoosterCandyPack() const override { return false; }
    bool CanBeCrushedByNearSlot() const override { return false; }
    void Initialize() override;
    void BlockCrush(int, int) override {}
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;
    void Rescue();

private:
    engine::Routine ProcessBlockCrush();
};
