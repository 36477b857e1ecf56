/*
 * Gives each score event a fixed number of points, using the numeric value of its ScoreType as the
 * index into one table.
 */
#pragma once
// The points of every score event.
#include <array>

#include "core/MonoSingleton.h"

enum class ScoreType : int {
    None = -1, Match3 = 0, ChipCrushByItemBlock = 1, MakeItem2x2 = 2, MakeItem3x3 = 3, MakeItem4x1 = 4,
    MakeItem5x1 = 5, CrushItem2x2 = 6, CrushItem3x3 = 7, CrushItem4x1 = 8, CrushItem5x1 = 9,
    MixItem2x2to2x2 = 10, MixItem2x2to4x1 = 11, MixItem2x2to3x3 = 12, MixItem2x2to5x1 = 13,
    MixItem4x1to3x3 = 14, MixItem4x1to4x1 = 15, MixItem4x1to5x1 = 16, MixItem3x3to3x3 = 17,
    MixItem3x3to5x1 = 18, MixItem5x1to5x1 = 19, RemainMove = 20, CollectItem = 21, Max = 22,
};

class ScoreManager : public MonoSingleton<ScoreManager> {
public:
    static constexpr int baseBlockScore = 20;
    // The order must follow ScoreType from 0 to 21: MakeItem3x3 = 3 reads 200 and RemainMove = 20
    // reads 3000. A new event needs its entry at the same position.
    static constexpr std::array<int, 22> scoreArray{60,  60,  120, 200, 120, 200, 120, 200, 120, 200, 240,
                                                    240, 320, 520, 320, 240, 520, 400, 600, 800, 3000, 4000};
    // 0 for None and for a value outside the table.
    static int GetScoreUnit(ScoreType scoreType) {
        // The range is checked before the cast to size_t, where -1 would become a huge index.
        int i = static_cast<int>(scoreType);
        return i >= 0 && i < static_cast<int>(scoreArray.size()) ? scoreArray[static_cast<size_t>(i)] : 0;
    }
};
