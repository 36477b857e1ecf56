/*
 * Compares two level models and returns the name of the first field that differs, or an empty text
 * when they are equal. CompareLevels goes through the level's own fields, then hands each pair of
 * sub-boards to CompareBoards, which in turn gives each grid to CompareGrid. On the way back each
 * step puts its own place in front, so a test failure reads like a path to the cell. A field that
 * is not named here is not compared, so a new model field has to be added by hand.
 */
#pragma once
// Field-by-field comparison of level models, naming the first field that differs.
#include <sstream>
#include <string>

#include "board/level/MapData.h"
#include "board/level/PacketGameMapData.h"

namespace levelcompare {

// The cell type needs == and a cast to long long, which is how enum and bool cells get printed as
// numbers.
template <class T>
std::string CompareGrid(const Grid<T>& a, const Grid<T>& b, const char* name) {
    // Has to come first: the loop below uses the size of a for both grids and would otherwise read
    // outside a smaller b.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return std::string(name) + ": size " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) +
               " vs " + std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    // Goes column by column, so the cell reported is the one with the lowest x, and within that
    // column the lowest y.
    for (int x = 0; x < a.Width(); ++x)
        for (int y = 0; y < a.Height(); ++y)
            if (!(a(x, y) == b(x, y))) {
                std::ostringstream s;
                s << name << " at (" << x << ", " << y << "): " << static_cast<long long>(a(x, y)) << " vs "
                  << static_cast<long long>(b(x, y));
                return s.str();
            }
    return "";
}

inline std::string CompareBoards(const MapBoardData& a, const MapBoardData& b) {
    std::string d;
// Returns from the function it is used in, and relies on the names a, b and d there. The text of
// the difference stays in d until it is returned.
#define LV_GRID(f) \
    if (!(d = CompareGrid(a.f, b.f, #f)).empty()) return d;
// Gives only the field name, because some of these fields are containers with no simple printed
// form. CompareLevels uses it as well, so the macros are removed only after that function.
#define LV_VALUE(f) \
    if (!(a.f == b.f)) return #f;
    LV_GRID(blocks) LV_GRID(bringDownGenerator) LV_GRID(bringDownGoal) LV_GRID(chips) LV_GRID(clothButton)
    LV_GRID(dropDirection) LV_GRID(dropLock) LV_GRID(dropWallsH) LV_GRID(dropWallsV) LV_GRID(inOrder)
    LV_GRID(jellyTile) LV_GRID(knot) LV_GRID(milkTile) LV_GRID(param1) LV_GRID(param2) LV_GRID(powerUps)
    LV_GRID(rail) LV_GRID(railImage) LV_GRID(rescueGinerManSize) LV_GRID(rescueGingerManSubPosX)
    LV_GRID(rescueGingerManSubPosY) LV_GRID(rescueMouseRoadType) LV_GRID(ribbon) LV_GRID(rockCandyTile)
    LV_GRID(safeObsSlot) LV_GRID(slots) LV_GRID(teleport) LV_GRID(tunnel) LV_GRID(wallsH) LV_GRID(wallsV)
    LV_GRID(yarn)
    LV_VALUE(dicGeneratorDropBlock) LV_VALUE(dicGeneratorSpecialDropBlock) LV_VALUE(dicRailNextPosition)
    LV_VALUE(dropBlockProb) LV_VALUE(gateEnterX) LV_VALUE(gateEnterY) LV_VALUE(gateExitX) LV_VALUE(gateExitY)
    LV_VALUE(width) LV_VALUE(height) LV_VALUE(isNewMap) LV_VALUE(tutorial1X) LV_VALUE(tutorial1Y)
    LV_VALUE(tutorial2X) LV_VALUE(tutorial2Y) LV_VALUE(chipCount) LV_VALUE(dropRandomChipColor)
    if (a.listMovingSlot.size() != b.listMovingSlot.size()) return "listMovingSlot size";
    for (std::size_t i = 0; i < a.listMovingSlot.size(); ++i) {
        // Compared member by member, with the index given on a difference. The size check before
        // the loop keeps both indexes in range.
        const auto &m = a.listMovingSlot[i], &n = b.listMovingSlot[i];
        if (m.startX != n.startX || m.startY != n.startY || m.targetX != n.targetX || m.targetY != n.targetY ||
            m.width != n.width || m.height != n.height || m.isTrigger != n.isTrigger ||
            m.isMoveReverse != n.isMoveReverse)
            return "listMovingSlot " + std::to_string(i);
    }
    if (a.listRotationSlot.size() != b.listRotationSlot.size()) return "listRotationSlot size";
    for (std::size_t i = 0; i < a.listRotationSlot.size(); ++i) {
        const auto &m = a.listRotationSlot[i], &n = b.listRotationSlot[i];
        if (m.centerX != n.centerX || m.centerY != n.centerY || m.size != n.size || m.isGrid != n.isGrid ||
            m.isClockwork != n.isClockwork || m.isTrigger != n.isTrigger)
            return "listRotationSlot " + std::to_string(i);
    }
    return "";
}

inline std::string CompareLevels(const MapData& a, const MapData& b) {
    LV_VALUE(bossThrowObsLists) LV_VALUE(bonusOpenConditionLevel) LV_VALUE(bonusOpenConditionStarCount)
    LV_VALUE(bossThrowObsProbs) LV_VALUE(collectBlocks) LV_VALUE(currentBoardDataIndex)
    LV_VALUE(currentLineDataIndex) LV_VALUE(diggingScrollDirection) LV_VALUE(dropBringDownProb)
    LV_VALUE(gid) LV_VALUE(isNewLevel) LV_VALUE(keepShowBringDownObjectCount) LV_VALUE(levelMode)
    LV_VALUE(moveCount) LV_VALUE(orgMoveCount) LV_VALUE(receivedServerMapCount) LV_VALUE(reducingMoveCount)
    LV_VALUE(scorePoint) LV_VALUE(target)
    if (a.SubMapCount() != b.SubMapCount()) return "SubMapCount";
    // Equal counts were checked just above, so the index fits both lists. It starts at 0, unlike
    // the map numbers in the reader's messages.
    for (int i = 0; i < a.SubMapCount(); ++i) {
        std::string d = CompareBoards(*a.listBoardData[i], *b.listBoardData[i]);
        if (!d.empty()) return "sub-board " + std::to_string(i) + ": " + d;
    }
    return "";
#undef LV_GRID
#undef LV_VALUE
}

}  // namespace levelcompare
