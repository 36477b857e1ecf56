#pragma once
// What the board builder makes of each block code: the content item copied, the object's name
// prefix, the goal the block counts down when it goes and the board list it joins. Codes that
// stand for no object here (fruit boxes, mice, weeds, ribbons, yarn, slime children) have no row.
#include <optional>
#include <string>

#include "board/level/LevelCodes.h"

enum class BlockList : int { None, CandyFactory, Crow, PastryBag, Slime, MilkCarton, NumberChocolate };

struct BlockTableRow {
    std::string item;        // content item name
    std::string namePrefix;  // object name is prefix + x + "x" + y
    CollectBlockType goal = CollectBlockType::Null;
    BlockList list = BlockList::None;
    int colour = -1;         // colour id of factories, soda bottles and fixed-colour numbers
    int level = 0;           // level index (0 = one hit left) of crunchy, digging and soda blocks
};

class BlockTable {
public:
    static std::optional<BlockTableRow> Row(IBlockType code);
    // Whether this build has the block class of the code; other codes stay plain grid codes.
    static bool IsBuilt(IBlockType code);
};
