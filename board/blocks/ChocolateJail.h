#pragma once
// Locks the chip of its cell until a crush of that cell breaks it; the chip then stays, free.
#include "board/blocks/BlockInterface.h"

class SlotGravity;

class ChocolateJail : public BlockInterface {
public:
    static constexpr float ReleaseDelay = 0.5f;
    int eventCountBorn = 0;
    engine::Ref<SlotGravity> gravity;
    // Idle wake-ups received from the goal queue.
    int idlePlays = 0;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return false; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;

protected:
    void OnDestroy() override;
};
