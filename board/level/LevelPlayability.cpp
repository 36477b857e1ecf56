#include "board/level/LevelPlayability.h"

bool LevelPlayability::IsCountedGoal(CollectBlockType type) {
    switch (type) {
        // Made candy chips are never reported, and pastry bags and chameleons are not built.
        case CollectBlockType::MakeCandyChip:
        case CollectBlockType::PastryBag:
        case CollectBlockType::Chameleon: return false;
        default: return true;
    }
}

std::string LevelPlayability::Check(const MapData& level) {
    for (const MapDataCollectBlock& goal : level.collectBlocks) {
        if (goal.blockType.empty() || goal.count <= 0) continue;
        const CollectBlockType kind = goal.GetCollectBlockType();
        if (!IsCountedGoal(kind))
            return "level " + std::to_string(level.gid) + " has the goal \"" + goal.blockType +
                   "\", which this build cannot count";
    }
    return {};
}
