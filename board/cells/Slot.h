#pragma once
// One playable board square: coordinates, gravity direction and its locks, neighbours by
// side, walls, the block and rock-candy cover on it, and the jelly and milk layers. The chip
// itself lives in the companion SlotForChip; SlotGravity moves it.
#include <array>
#include <vector>

#include "board/BoardClock.h"
#include "board/OwnTransform.h"
#include "board/level/LevelCodes.h"
#include "core/Utils.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class SpriteRenderer;
}
class BlockInterface;
class Chip;
class RockCandy;
class SlotForChip;
class SlotGravity;

class Slot : public engine::Behaviour {
public:
    static inline int jellyModeTileTestLogicIndex = 0;
    static inline bool isFirstJellyComplete = true;

    // The place on the board, read by the match search: ticked (see BoardClock).
    Ticked<int> x{0}, y{0};
    // Read by the gravity pass: ticked (see BoardClock).
    Ticked<bool> gravity{false};
    bool canBeCrush = true;
    bool canBeControl = true;
    Ticked<bool> isPausingGravity{false};
    bool isInfinityPauseGravity = false;
    bool generator = false;
    bool teleportTarget = false;
    bool isRailRoad = false;
    engine::Ref<Slot> railNextSlot;
    bool isSafeObs = false;
    bool IsControlLock = false;
    float fillingMilkEffectTime = 1.017f;
    engine::Ref<BlockInterface> block;
    bool initialized = false;
    engine::Ref<RockCandy> rockCandy;
    Ticked<DropDirection> dropDirection{DropDirection::Down};
    bool isFillSweet = false;
    bool IsFilledSweet = false;
    engine::Ref<engine::SpriteRenderer> MilkLayer;
    int fillMilkFrameCount = 0;
    // A fill under way is not restarted by the flood that visits the cell every frame.
    bool isFillingMilk = false;
    bool IsPaintedJelly = false;
    engine::Ref<engine::SpriteRenderer> JellyLayer;
    engine::Ref<engine::SpriteRenderer> EmptyLayer;
    bool bringDownEndSlot = false;
    engine::Ref<engine::SpriteRenderer> SlotSpriteRenderer;
    float delayPaintJellyTime = 1.4f;
    float jellyEffectSpeed = 1.0f;

    engine::Ref<SlotForChip> slotForChip;
    engine::Ref<SlotGravity> slotGravity;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("gravity", &Slot::gravity);
        f.Field("fillingMilkEffectTime", &Slot::fillingMilkEffectTime);
        f.Field("delayPaintJellyTime", &Slot::delayPaintJellyTime);
        f.Field("jellyEffectSpeed", &Slot::jellyEffectSpeed);
    }

    Slot();

    // Neighbours by side (index by the Side value); null for a missing square or a wall.
    Slot* operator[](Side side) const { return nearSlot_[static_cast<size_t>(side)].Get(); }
    Slot* NearSlot(Side side) const { return (*this)[side]; }
    void SetNearSlot(Side side, Slot* s) {
        BoardClock::Tick();
        nearSlot_[static_cast<size_t>(side)] = s;
    }
    bool WallMask(Side side) const { return wallMask_[static_cast<size_t>(side)]; }
    bool DropWallMask(Side side) const { return dropWallMask_[static_cast<size_t>(side)]; }

    void Initialize();
    void SetPositionByGrid();
    void Dig() {
        ++y;
        SetPositionByGrid();
    }
    void MoveGrid() { ++y; }
    void SetRailImage(int) {}
    void GenerateEmptyLayer();
    void EnableEmptyLayer();
    void DisableEmptyLayer();
    void SetSlotBackground(int index);
    void SetDropDirection(DropDirection dir) { dropDirection = dir; }
    DropDirection DropDir() const { return dropDirection; }
    void SetDropLock(bool v) { dropLock_ = v; }
    bool DropLock() const { return dropLock_; }

    Chip* GetChip() const;
    // The chip holder without a handle look-up: it lives on this cell's own object.
    SlotForChip* Holder() const { return holder_; }
    // transform() without the look through the object.
    engine::Transform* OwnTransformOf() const { return own_.Of(this); }
    void SetChip(Chip* c);
    BlockInterface* GetBlock() const;
    void SetBlock(BlockInterface* b);

    void SetWall(Side side);
    void SetDropWall(Side side);
    bool IsExistDropWall() const;

    Slot* GetNearSlotDropUp() const;
    // The three looks of the gravity pass, inline: they run for every cell on every frame.
    Slot* GetNearSlotDropDown() const { return NearSlot(DropDownSide(dropDirection)); }
    Slot* GetNearSlotDropLeft() const;
    Slot* GetNearSlotDropRight() const;
    Slot* GetNearSlotDropDownLeft() const {
        return NearSlot(DropFrameSide(dropDirection, Side::BottomLeft, Side::BottomRight, Side::TopLeft, Side::TopRight));
    }
    Slot* GetNearSlotDropDownRight() const {
        return NearSlot(DropFrameSide(dropDirection, Side::BottomRight, Side::TopRight, Side::BottomLeft, Side::TopLeft));
    }
    Side GetSideSlotHead() const;
    Slot* GetNearSlotDropHead() const;
    bool GetShadow() const;
    bool GetChipShadow() const;

    void PauseGravity(float time);
    void ResumeGravity();

    void GenerateRockCandy(int level);
    void RockCandyCrush();
    void RockCandyFill() {}
    void RockCandyRemove();
    bool IsExistRockCandy() const;

    void GenerateJellyLayer();
    void PaintJelly(bool decreaseCollect);
    void PaintJellyFirst();
    void FillMilkTile();
    // Milk flows in from full neighbours (milk-path and cracker levels).
    void FillMilk();
    bool IsEnableContinuousDiagonalFill() const { return fillMilkFrameCount > 0; }
    std::vector<Side> fillingSide;

    // Side lookups of the drop frame, for one direction (Side::Null for an unknown one).
    static Side DropDownSide(DropDirection d) {
        switch (d) {
            case DropDirection::Down: return Side::Bottom;
            case DropDirection::Right: return Side::Right;
            case DropDirection::Left: return Side::Left;
            case DropDirection::Up: return Side::Top;
        }
        return Side::Null;
    }
    static Side DropUpSide(DropDirection d);
    // Rows of the drop-frame table: the side for Down, Right, Left, Up.
    static Side DropFrameSide(DropDirection d, Side down, Side right, Side left, Side up) {
        switch (d) {
            case DropDirection::Down: return down;
            case DropDirection::Right: return right;
            case DropDirection::Left: return left;
            case DropDirection::Up: return up;
        }
        return Side::Null;
    }

protected:
    void Awake() override;

private:
    engine::Routine WaitPauseGravity(float time);
    engine::Routine delayPaintJelly();
    engine::Routine delayPaintJellyFirst();
    engine::Routine FillingMilk();
    engine::Routine waitNextFrameMilkFill();

    std::array<engine::Ref<Slot>, 9> nearSlot_{};
    std::array<bool, 9> wallMask_{};
    std::array<bool, 9> dropWallMask_{};
    Ticked<bool> dropLock_{false};
    SlotForChip* holder_ = nullptr;
    engine::Coroutine pauseRoutine_;
    OwnTransform own_;
};
