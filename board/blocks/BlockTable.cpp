/*
 * Turns a block code into its building row, by arithmetic on the code's number where codes form
 * runs and by a switch where they stand alone. The ranges rest on the numeric values of
 * IBlockType, so renumbering the enum would silently pick wrong items. Row and IsBuilt keep
 * separate lists and share no state, so a new code has to be considered in both.
 */
#include "board/blocks/BlockTable.h"

#include <array>

namespace {
// The position is the colour id, from 0 for R to 5 for P; jam and soda items both take their
// letter from here, so the order must match the colour ids.
const std::array<const char*, 6> kLetters{"R", "O", "Y", "G", "B", "P"};

// Colour and level keep their row defaults of -1 and 0 unless the caller sets them afterwards.
BlockTableRow Make(std::string item, std::string prefix, CollectBlockType goal = CollectBlockType::Null,
                   BlockList list = BlockList::None) {
    BlockTableRow r;
    r.item = std::move(item);
    r.namePrefix = std::move(prefix);
    r.goal = goal;
    r.list = list;
    return r;
}
}  // namespace

std::optional<BlockTableRow> BlockTable::Row(IBlockType code) {
    const int c = static_cast<int>(code);
    if (code == IBlockType::ChocolateJail) return Make("ChocolateJail", "ChocolateJail_", CollectBlockType::ChocolateJail);
    // One code for each colour: code 5 gives index 2, so the item is Eff_jam_Y and the colour is
    // 2.
    if (c >= 3 && c <= 8) {
        BlockTableRow r = Make(std::string("Eff_jam_") + kLetters[static_cast<size_t>(c - 3)], "JamBottle_",
                               CollectBlockType::Null, BlockList::CandyFactory);
        r.colour = c - 3;
        return r;
    }
    // The item's suffix counts from 1 and the row's level from 0: code 10 gives the item ending in
    // lv2 with level 1.
    if (c >= 9 && c <= 11) {
        BlockTableRow r = Make("Obstacle_Crunky_lv" + std::to_string(c - 8), "Block_", CollectBlockType::Crunky);
        r.level = c - 9;
        return r;
    }
    switch (code) {
        case IBlockType::RescueFriend: return Make("Obstacle_gingerman_idle", "RescueFriend", CollectBlockType::RescueFriend);
        case IBlockType::Crow: return Make("Eff_Crow_idle", "Block_", CollectBlockType::Crow, BlockList::Crow);
        case IBlockType::MagicalCrow:
            return Make("Eff_MC_idle", "Block_", CollectBlockType::MagicalCrow, BlockList::Crow);
        case IBlockType::PastryBag:
            return Make("Obstacle_pastrybag_idle", "PastryBag_", CollectBlockType::Null, BlockList::PastryBag);
        case IBlockType::GreenSlime: return Make("Obstacle_Slime_body_idle", "Slime_", CollectBlockType::Null, BlockList::Slime);
        case IBlockType::DiggingBlank: return Make("Obstacle_D_Blank", "DigBlank_");
        case IBlockType::MilkCarton:
            return Make("Obstacle_MilkCarton", "MilkCorton_", CollectBlockType::Null, BlockList::MilkCarton);
        case IBlockType::Pocket: return Make("Obstacle_Pocket", "Pocket_", CollectBlockType::PocketCandy);
        default: break;
    }
    // Five groups of three levels. Code 25 is 4 past the start, so group 1 and lv 1: the item is
    // Obstacle_D_normal_Candy_lv2 with level 1. Group 1 alone has a goal.
    if (c >= 21 && c <= 35) {
        const int group = (c - 21) / 3, lv = (c - 21) % 3;
        static const std::array<const char*, 5> items{"Obstacle_D_normal_lv", "Obstacle_D_normal_Candy_lv",
                                                      "Obstacle_D_Question_b1_lv", "Obstacle_D_Question_b2_lv",
                                                      "Obstacle_D_Question_b3_lv"};
        BlockTableRow r = Make(items[static_cast<size_t>(group)] + std::to_string(lv + 1), "Block_",
                               group == 1 ? CollectBlockType::DiggingCandy : CollectBlockType::Null);
        r.level = lv;
        return r;
    }
    // Three grades of three levels. Code 47 is 5 past the start: grade 5 / 3 + 1 = 2 and lv 2, so
    // the item ends in G2_lv3 and the goal is the second of the three.
    if (c >= 42 && c <= 50) {
        const int grade = (c - 42) / 3 + 1, lv = (c - 42) % 3;
        static const std::array<CollectBlockType, 3> goals{CollectBlockType::DiggingTreasure_G1,
                                                           CollectBlockType::DiggingTreasure_G2,
                                                           CollectBlockType::DiggingTreasure_G3};
        BlockTableRow r = Make("Obstacle_D_normal_Treasure_G" + std::to_string(grade) + "_lv" + std::to_string(lv + 1),
                               "Block_", goals[static_cast<size_t>(grade - 1)]);
        r.level = lv;
        return r;
    }
    // Six colours of three levels. Code 58 is 7 past the start, giving colour 2 and level 1. The
    // item name carries only the colour letter, so the three levels of a colour share one item.
    if (c >= 51 && c <= 68) {
        BlockTableRow r = Make(std::string("Obstacle_Sprite_Drink_") + kLetters[static_cast<size_t>((c - 51) / 3)],
                               "SpriteDrink_", CollectBlockType::CarbonatedDrink);
        r.colour = (c - 51) / 3;
        r.level = (c - 51) % 3;
        return r;
    }
    // All seven codes copy the same item and differ only in colour: 69 leaves it at -1, while 70
    // to 75 give 0 to 5.
    if (c >= 69 && c <= 75) {
        BlockTableRow r = Make("Obstacle_Number_Chocolate", "NumberChocolate_", CollectBlockType::Null,
                               BlockList::NumberChocolate);
        r.colour = c == 69 ? -1 : c - 70;
        return r;
    }
    return std::nullopt;
}

bool BlockTable::IsBuilt(IBlockType code) {
    switch (code) {
        case IBlockType::ChocolateJail:
        case IBlockType::Crunky_HP1:
        case IBlockType::Crunky_HP2:
        case IBlockType::Crunky_HP3:
        case IBlockType::Crow:
        case IBlockType::MagicalCrow:
        case IBlockType::PastryBag:
        case IBlockType::MilkCarton:
        case IBlockType::GreenSlime:
        case IBlockType::RescueFriend:
        case IBlockType::Pocket: return true;
        default: break;
    }
    const int c = static_cast<int>(code);
    // The last run covers the treasure, soda and number ranges of Row in one test, since they
    // follow each other without a gap.
    return (c >= 3 && c <= 8) || (c >= 21 && c <= 35) || c == 38 || (c >= 42 && c <= 75);
}
