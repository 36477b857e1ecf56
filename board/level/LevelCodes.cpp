/*
 * Turns goal, block and chip values into readable names by indexing fixed tables, with a fallback
 * text for values outside them. Each table must list its names in the order of the enum's values,
 * as position is the sole link between the two.
 */
#include "board/level/LevelCodes.h"

namespace {
const char* const kBlockNames[] = {
    "None", "ChocolateJail", "FruitsBox", "CandyFactory_1", "CandyFactory_2", "CandyFactory_3",
    "CandyFactory_4", "CandyFactory_5", "CandyFactory_6", "Crunky_HP1", "Crunky_HP2", "Crunky_HP3",
    "Mouse", "MouseBlockEnd", "Weed", "RescueFriend", "Crow", "MagicalCrow", "PastryBag", "Ribbon",
    "DiggingBlock", "Digging_HP1", "Digging_HP2", "Digging_HP3", "Digging_HP1_Collect",
    "Digging_HP2_Collect", "Digging_HP3_Collect", "Digging_HP1_Bomb1", "Digging_HP2_Bomb1",
    "Digging_HP3_Bomb1", "Digging_HP1_Bomb2", "Digging_HP2_Bomb2", "Digging_HP3_Bomb2",
    "Digging_HP1_Bomb3", "Digging_HP2_Bomb3", "Digging_HP3_Bomb3", "GreenSlime", "GreenSlimeChild",
    "DiggingBlank", "MilkCarton", "Pocket", "Yarn", "Digging_HP1_Treasure_G1",
    "Digging_HP2_Treasure_G1", "Digging_HP3_Treasure_G1", "Digging_HP1_Treasure_G2",
    "Digging_HP2_Treasure_G2", "Digging_HP3_Treasure_G2", "Digging_HP1_Treasure_G3",
    "Digging_HP2_Treasure_G3", "Digging_HP3_Treasure_G3", "SpriteDrink_1_HP1", "SpriteDrink_1_HP2",
    "SpriteDrink_1_HP3", "SpriteDrink_2_HP1", "SpriteDrink_2_HP2", "SpriteDrink_2_HP3",
    "SpriteDrink_3_HP1", "SpriteDrink_3_HP2", "SpriteDrink_3_HP3", "SpriteDrink_4_HP1",
    "SpriteDrink_4_HP2", "SpriteDrink_4_HP3", "SpriteDrink_5_HP1", "SpriteDrink_5_HP2",
    "SpriteDrink_5_HP3", "SpriteDrink_6_HP1", "SpriteDrink_6_HP2", "SpriteDrink_6_HP3",
    "NumberChocolate", "NumberChocolate_1", "NumberChocolate_2", "NumberChocolate_3",
    "NumberChocolate_4", "NumberChocolate_5", "NumberChocolate_6",
};
// Holds the table to the bound of 76 used in its ToString. It checks the count, not the order, so
// two swapped names would still compile.
static_assert(sizeof(kBlockNames) / sizeof(kBlockNames[0]) == 76);

// The 16 entries match the bound in the ChipType ToString; a new name needs both changed.
const char* const kChipNames[] = {
    "None", "SimpleChip", "BringDown", "SimpleBomb", "RainbowBomb", "CrossBomb", "HBomb", "VBomb",
    "DiagonalRBomb", "DiagonalLBomb", "MouseChip", "CandyChip", "ChamelonChip", "OreoCracker",
    "NumberChocolate", "Empty",
};

const char* const kGoalTargetNames[] = {
    "NotAssign", "Score", "BringDown", "Lollimere", "RescueVS", "RescueMouse", "RescueGingerMan",
    "BonusRoulette", "BonusScore", "Jelly", "Digging", "CollectCracker", "Max",
};
}  // namespace

const char* ToString(GoalTarget value) {
    // The goal table starts at value -1, so the index is one higher than the value: -1 reads
    // NotAssign, 0 Score and 9 Digging.
    int i = static_cast<int>(value) + 1;
    return i >= 0 && i < 13 ? kGoalTargetNames[i] : "unknown mode";
}

const char* ToString(IBlockType value) {
    int i = static_cast<int>(value);
    // A negative value, or one from 76 up, gets the fallback text instead of reading past the
    // table.
    return i >= 0 && i < 76 ? kBlockNames[i] : "unknown block";
}

const char* ToString(ChipType value) {
    int i = static_cast<int>(value);
    return i >= 0 && i < 16 ? kChipNames[i] : "unknown chip kind";
}
