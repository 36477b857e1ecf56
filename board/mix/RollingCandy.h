#pragma once
// The small rolling candy: a crushed or swiped candy chip runs in a straight line, crushing
// every cell it passes, until the board's edge, a cell that cannot be crushed, a pocket or
// another candy chip (they merge into a large candy). The kinds made by a candy + special
// swap leave that special's effect where the roll ends.
#include <vector>

#include "board/mix/BombMixEffect.h"
#include "engine/platform/SoundManager.h"

class CandyChip;

class SmallCandyMixEffect : public BombMixEffect {
public:
    static constexpr float slotDropLockTime = 0.2f;
    static constexpr int RollingCount = 4;

    bool isAfterEffect = false;
    bool IsPaintedJelly = false;
    engine::Ref<Slot> lastPositionSlot;
    std::vector<engine::Ref<Slot>> listTrampledSlotGravity;
    engine::Ref<engine::GameObject> objMixAddEffect;
    engine::Ref<engine::GameObject> objRollingCandy;
    float RollingMoveDelay = 0.2f;
    engine::SoundHandle rollingSound;
    engine::Ref<Slot> startSlot;
    int startSlotX = 0, startSlotY = 0;

    // Puts a rolling candy into the cell and rolls it toward `side` (a swiped or crushed candy
    // chip starts its roll this way). `leaving`, the candy chip in the cell, is taken off once
    // the rolling candy exists. Null, with nothing changed, when the pool gives none.
    static SmallCandyMixEffect* RollFrom(Slot* cell, Side side, CandyChip* leaving = nullptr);

    // A candy + special mix put into its cell: waits the kind's delay with drops locked, then
    // rolls.
    virtual void CreateMix(Side side);
    // The roll from the cell the candy is seated in.
    void Rolling(Side side);
    virtual void AfterRollingObjectCreate() {}
    virtual void RemoveEffect();
    virtual void EndRolling();

    void OnSpawned() override;
    void OnDespawned() override;

protected:
    virtual float CreateMixDelay() const { return 0.0f; }
    engine::Routine WaitCreateMix(Side side, float waitTime);
    engine::Routine RollingProcess(Side side);
    engine::Routine ChangeLargeCandy(Side side, engine::Ref<Slot> toSlot, engine::Ref<Slot> fromSlot);
    // The shared end: crush effect, rolling candy and attached effect back to their pools.
    void RemoveEffectBase();
    // Cells resumed, sound stopped, piece back in its pool.
    void EndRollingBase();
    // `rolling` lowered once and the board told; safe to call on every exit.
    void LowerRolling();

private:
    bool raisedRolling_ = false;
};

// The kinds with a second effect where the roll ends.
class SmallCandyAfterMixEffect : public SmallCandyMixEffect {
public:
    void OnSpawned() override;
    void RemoveEffect() override;
    void EndRolling() override {}
    // The object of the second effect, or null.
    virtual engine::GameObject* GetAfterChipEffect() { return nullptr; }

protected:
    virtual engine::Routine AfterEffect();
};

class SmallCandyHVBombMixEffect : public SmallCandyAfterMixEffect {
public:
    void CreateMix(Side side) override;
    void AfterRollingObjectCreate() override;
    engine::GameObject* GetAfterChipEffect() override;

protected:
    float CreateMixDelay() const override { return 0.5f; }
};

class SmallCandySimpleBombMixEffect : public SmallCandyAfterMixEffect {
public:
    void CreateMix(Side side) override;
    void AfterRollingObjectCreate() override;
    engine::GameObject* GetAfterChipEffect() override;

protected:
    float CreateMixDelay() const override { return 1.0f; }
};

class SmallCandyRainbowBombMixEffect : public SmallCandyAfterMixEffect {
public:
    // The rainbow's glow riding on the rolling candy.
    engine::Ref<engine::GameObject> objRollingEffect;

    void AfterRollingObjectCreate() override;
    engine::GameObject* GetAfterChipEffect() override;
    void OnDespawned() override;
};
