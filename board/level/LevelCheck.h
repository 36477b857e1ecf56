#pragma once
// The static check of a level before it ships: everything that can be told from its records
// alone, without playing it. Each problem is one line naming the level, and the sub-board and
// cell where there is one.
#include <memory>
#include <string>
#include <vector>

#include "board/level/MapData.h"

struct PacketGameLevelData;
struct PacketGameMapData;

class LevelCheck {
public:
    // Reads the level from its records and checks it: a read that fails, and every warning the
    // lenient reader gave on the way, is a problem too. Empty when the level is sound.
    static std::vector<std::string> Check(const PacketGameLevelData& record,
                                          const std::vector<std::shared_ptr<PacketGameMapData>>& maps);
    // The checks of a level as read, before play prepares it.
    static std::vector<std::string> CheckLevel(const MapData& level);
};
