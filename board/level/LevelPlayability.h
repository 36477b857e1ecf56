#pragma once
// Whether this build can play a level to its end: a goal that nothing on the board counts
// down would leave the level unwinnable, so such a level is refused before it starts.
#include <string>

#include "board/level/MapData.h"

class LevelPlayability {
public:
    // Empty when the level can be played; otherwise one line naming what stops it.
    static std::string Check(const MapData& level);
    // Whether the board counts goals of this kind down.
    static bool IsCountedGoal(CollectBlockType type);
};
