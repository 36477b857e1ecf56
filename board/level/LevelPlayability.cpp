#include "board/level/LevelPlayability.h"

bool LevelPlayability::IsCountedGoal(CollectBlockType type) {
    switch (type) {
        // Nothing counts these down: no match makes a candy chip, a pastry bag stays on its
        // cell for the whole level (a hammer leaves its wreck), and a chameleon only changes
        // colour and is matched as the plain chip it shows.
        case CollectBlockType::MakeCandyChip:
        case CollectBlockType::PastryBag:
        case CollectBlockType::Chameleon: return false;
        default: return true;
    }
}

namespace {
// Codes no builder turns into a block: a level holding one would show a cell nothing can clear.
bool IsNeverPlaced(IBlockType code) {
    switch (code) {
        case IBlockType::FruitsBox:
        case IBlockType::Mouse:
        case IBlockType::MouseBlockEnd:
        case IBlockType::Weed:
        case IBlockType::Ribbon:
        case IBlockType::DiggingBlock: return true;
        default: return false;
    }
}
}  // namespace

std::string LevelPlayability::Check(const MapData& level) {
    for (std::size_t i = 0; i < level.listBoardData.size(); ++i) {
        const MapBoardData* b = level.listBoardData[i].get();
        if (!b) continue;
        for (int x = 0; x < b->width; ++x)
            for (int y = 0; y < b->height; ++y) {
                if (!b->slots.InRange(x, y) || !b->slots(x, y)) continue;
                const bool ribbon = b->ribbon.InRange(x, y) && b->ribbon(x, y) > 0;
                const IBlockType code = b->blocks.InRange(x, y) ? b->blocks(x, y) : IBlockType::None;
                if (!ribbon && !IsNeverPlaced(code)) continue;
                return "level " + std::to_string(level.gid) + " has " +
                       (ribbon ? std::string("a ribbon") : std::string("the block ") + ToString(code)) +
                       " on board " + std::to_string(i + 1) + " at cell (" + std::to_string(x) + ", " +
                       std::to_string(y) + "), which this build never places";
            }
    }
    for (const MapDataCollectBlock& goal : level.collectBlocks) {
        if (goal.blockType.empty() || goal.count <= 0) continue;
        const CollectBlockType kind = goal.GetCollectBlockType();
        if (!IsCountedGoal(kind))
            return "level " + std::to_string(level.gid) + " has the goal \"" + goal.blockType +
                   "\", which this build cannot count";
    }
    return {};
}
