#pragma once
// Two candy chips swapped together (or a rolling candy meeting a candy chip): a 3 x 3 candy
// that rolls in the swipe direction to the far side, crushing the three cells of its front
// each step. Cells under it stay paused and are given back one step behind it.
#include <utility>
#include <vector>

#include "board/mix/BombMixEffect.h"
#include "engine/platform/SoundManager.h"

class LargeCandyMixEffect : public BombMixEffect {
public:
    static constexpr int RollingCount = 4;
    using Offsets = std::vector<std::pair<int, int>>;

    engine::Ref<Slot> holdingSlotA, holdingSlotB;
    bool IsPaintedJelly = false;
    std::vector<engine::Ref<Slot>> listTrampledSlotGravity;
    engine::Ref<engine::GameObject> objRollingCandy;
    float RollingMoveDelay = 0.2f;
    engine::SoundHandle rollingSound;
    int size = 3;
    int startSlotX = 0, startSlotY = 0;

    // The leading edge toward `side` and the trailing edge (the opposite side's table), by
    // `size` (3, 4, other 5).
    void SetOrderRollingMoveBlock(Side sideDirection, Offsets& order, Offsets& orderMirror) const;
    static const Offsets& LeadingEdge(Side side, int size);

    void Rolling(Side sideDirection, Slot* holdingSlotA, Slot* holdingSlotB);

    void OnSpawned() override;
    void OnDespawned() override;

    // True while a roll holds `PieceSession.rolling`.
    bool IsRolling() const { return raisedRolling_; }

private:
    engine::Routine PreRollingProcess(Side side);
    engine::Routine RollingProcess(Side side);
    // Crushes an existing cell, pauses it and remembers it; false when there is no cell.
    bool Trample(int x, int y);
    void CheckJelly(const Offsets& offsets, int cx, int cy);
    // Every exit goes through here once: cells resumed, objects returned, `rolling` lowered.
    void Finish();
    bool raisedRolling_ = false;
    bool finished_ = true;
};
