#pragma once
// Moving and rotating parts of a sub-board.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/level/LevelResult.h"

// A border piece drawn for a part: the action returns the piece to the "GamePlaying" pool when
// it still exists. The board registers one per piece it spawns.
using MapDataPartEffect = std::function<void()>;

// The way a moving part slides, as the int MapBoardData::AddMovingSlot takes.
enum class MovingDirection { None = -1, Right = 0, Up = 1, Left = 2, Down = 3 };

class MapDataMovingSlot {
public:
    bool isTrigger = false;
    std::vector<MapDataPartEffect> listEffects;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t targetX = 0;
    int32_t targetY = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool isMoveReverse = false;  // at its target; the next move goes back

    MapDataMovingSlot() = default;
    MapDataMovingSlot(int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t w, int32_t h)
        : startX(sx), startY(sy), targetX(tx), targetY(ty), width(w), height(h) {}

    void InitForGamePlay();
    void ClearEffects();
    void TurnStartGamePlay() { isTrigger = false; }
    // Sets isTrigger when the crushed cell lies in the part (anchor and the rows below it).
    void CheckTriggerCrushSlot(int slotX, int slotY);
    bool IsTriggerOnGamePlay() const { return isTrigger; }
    void MoveEndGamePlay() { isMoveReverse = !isMoveReverse; }

    // "{sx}{sy}{tx}{ty}:{w}{h}".
    LevelResult<std::string> GetJsonFormat() const;
};

class MapDataRotationSlot {
public:
    int32_t centerX = 0;
    int32_t centerY = 0;
    bool isClockwork = false;
    bool isGrid = false;  // even size
    bool isTrigger = false;
    std::vector<MapDataPartEffect> listEffects;
    int32_t size = 0;

    MapDataRotationSlot() = default;
    MapDataRotationSlot(bool grid, int32_t x, int32_t y, int32_t w, bool clockwork)
        : centerX(x), centerY(y), isClockwork(clockwork), isGrid(grid), size(w) {}

    void InitForGamePlay();
    void ClearEffects();
    void TurnStartGamePlay() { isTrigger = false; }
    void CheckTriggerCrushSlot(int slotX, int slotY);
    bool IsTriggerOnGamePlay() const { return isTrigger; }
    void MoveEndGamePlay() {}

    // "{cx}{cy}:{size}" and "C" (clockwise) or "R".
    LevelResult<std::string> GetJsonFormat() const;
};
