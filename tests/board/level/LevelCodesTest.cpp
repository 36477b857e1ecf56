// The code tables: block, chip and goal codes and the conversions between kinds.
#include "LevelTestSupport.h"

namespace {

using LevelCodesTest = LevelTest;

TEST_F(LevelCodesTest, EveryBlockCodeReadsBackAsItsBlock) {
    // Counts the values that have a code. Without it, a code lost from the table would just be
    // skipped by the loop and the test would still pass.
    int coded = 0;
    for (int v = 0; v <= 75; ++v) {
        const IBlockType type = static_cast<IBlockType>(v);
        const std::string code = MapData::GetBlockJsonFormat(type);
        if (code.empty()) continue;
        ++coded;
        // Starts as false, so the check below passes only if the reader itself reports success.
        bool ok = false;
        EXPECT_EQ(MapData::GetBlockTypeFromString(code, &ok), type) << code;
        EXPECT_TRUE(ok) << code;
    }
    // None, FruitsBox, Mouse, MouseBlockEnd, Weed, Ribbon, DiggingBlock, GreenSlimeChild,
    // DiggingBlank and Yarn have no code.
    EXPECT_EQ(coded, 66);
    // The values just outside the table on both sides give an empty text, the same answer as for a
    // block without a code.
    EXPECT_EQ(MapData::GetBlockJsonFormat(static_cast<IBlockType>(76)), "");
    EXPECT_EQ(MapData::GetBlockJsonFormat(static_cast<IBlockType>(-1)), "");
}

// Value 0 has two meanings that only the flag tells apart. An unknown code such as "X" or "O14"
// reads as no block and is no error, while a known code with a missing or bad part, such as "O2"
// or "O11.2", is refused.
TEST_F(LevelCodesTest, BlockCodeReadings) {
    struct Case { const char* code; int value; bool ok; };
    // Some values follow from the numbers in the code. O13 starts at 69 and adds its number, so
    // "O13.6" is 75. O11 takes three values per number, so from "O11.2.H3" at 56 to "O11.6.H3" it
    // is 4 x 3 more, 68. Unknown extra parts are ignored: "O8.H2.C1.X" gives the same 22 as
    // "O8.H2".
    const std::vector<Case> cases = {
        {"O1", 1, true},        {"O3.1", 3, true},       {"O2.1", 9, true},       {"O4", 16, true},
        {"O6.3.2", 18, true},   {"O8.H2", 22, true},     {"O8.H3.B2", 32, true},  {"O8.H1.X9", 21, true},
        {"O8.B2.T1", 49, true}, {"O8.H2.T1", 49, true},  {"O8.S2.T1", 46, true},  {"O8.G3.T1", 44, true},
        {"O8.H1.C1", 24, true}, {"O8.H1.B3", 33, true},  {"O8.H2.C1.X", 22, true}, {"O11.2.H3", 56, true},
        {"O11.6.H3", 68, true}, {"O13.0", 69, true},     {"O13.6", 75, true},     {"O9", 36, true},
        {"O10", 39, true},      {"O12", 40, true},       {"O14", 0, true},        {"X", 0, true},
        {"", 0, true},          {"O2", 0, false},        {"O2.a", 0, false},      {"O2.0", 0, false},
        {"O11.2", 0, false},    {"O11.2.H", 0, false},   {"O8.H", 0, false},      {"O13.-1", 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected result, so a reader that leaves the flag
        // untouched fails in both directions.
        bool ok = !c.ok;
        EXPECT_EQ(static_cast<int>(MapData::GetBlockTypeFromString(c.code, &ok)), c.value) << c.code;
        EXPECT_EQ(ok, c.ok) << c.code;
    }
}

TEST_F(LevelCodesTest, BlockLayers) {
    // The layer number and whether a block encloses a chip are separate questions, answered by
    // separate functions.
    EXPECT_EQ(MapData::GetBlockLayerNo(IBlockType::ChocolateJail), 2);
    EXPECT_EQ(MapData::GetBlockLayerNo(IBlockType::GreenSlimeChild), 2);
    EXPECT_EQ(MapData::GetBlockLayerNo(IBlockType::Crow), 1);
    EXPECT_TRUE(MapData::IsBlockTypeIncludingChip(IBlockType::ChocolateJail));
    EXPECT_FALSE(MapData::IsBlockTypeIncludingChip(IBlockType::GreenSlime));
    // A block of another family must be turned down, while the plain number chocolate and its
    // numbered form both count.
    EXPECT_FALSE(MapData::IsNumberChocolate(IBlockType::SpriteDrink_6_HP3));
    EXPECT_TRUE(MapData::IsNumberChocolate(IBlockType::NumberChocolate));
    EXPECT_TRUE(MapData::IsNumberChocolate(IBlockType::NumberChocolate_6));
}

TEST_F(LevelCodesTest, ChipCodes) {
    // exactly thirty codes are chip codes
    int accepted = 0;
    // Tries 10 digits with 10 suffixes, 100 codes in all, so that a code accepted by mistake
    // changes the count.
    for (char c : std::string("0123456789")) {
        for (std::string suffix : {"", "B", "H", "V", "W", "L", "D", "R", "O", "X"}) {
            std::string code = std::string("N") + c + suffix;
            ChipType t = MapData::GetChipTypeFromString(code);
            if (t != ChipType::None) {
                // The kind alone is not enough to write a code. The colour is read separately from
                // the same text and joined to it again.
                ++accepted;
                // each reads back to the same code through its kind and colour
                EXPECT_EQ(MapData::GetChipJsonFormat(t, MapData::GetChipColorFromString(code)), code);
            }
        }
    }
    // These 29 start with N. The code "E", checked next, is the thirtieth.
    EXPECT_EQ(accepted, 29);
    EXPECT_EQ(MapData::GetChipTypeFromString("E"), ChipType::Empty);
    for (const char* none : {"0", "R", "N0", "N7", "N1W", "N0H", "", "e", "N12"})
        EXPECT_EQ(MapData::GetChipTypeFromString(none), ChipType::None) << none;

    // The colour is the digit after the N. Without such a digit the answer is 0, with no sign of
    // failure.
    EXPECT_EQ(MapData::GetChipColorFromString("N3H"), 3);
    EXPECT_EQ(MapData::GetChipColorFromString("E"), 0);
    EXPECT_EQ(MapData::GetChipColorFromString("NX"), 0);
    // Writing and reading are not mirror images here. A plain chip of colour 0 is written as "N0",
    // but "N0" reads as no chip kind, as the list above shows.
    EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::SimpleChip, 0), "N0");
    // A rainbow bomb has no colour, so the given 4 is dropped and the code has 0.
    EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::RainbowBomb, 4), "N0W");
    EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::SimpleBomb, 2), "N2B");
    // A cross bomb has no suffix of its own, so it is written like a plain chip of its colour and
    // its kind cannot be read back.
    EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::CrossBomb, 2), "N2");
    EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::None, 2), "0");
    EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::Empty, 2), "E");
}

TEST_F(LevelCodesTest, ChipKindsAndSpecialPieces) {
    EXPECT_EQ(MapData::ChipTypeToPowerup(ChipType::SimpleChip), Powerup::None);
    EXPECT_EQ(MapData::GetChipTypeFromPower(Powerup::None), ChipType::SimpleChip);
    // Each power that has a chip kind must come back from that kind unchanged. Powers without a
    // kind are passed over here and checked by name below.
    for (int p = 0; p <= 13; ++p) {
        const Powerup power = static_cast<Powerup>(p);
        const ChipType kind = MapData::GetChipTypeFromPower(power);
        // SimpleChip stands for having no power, and that pair is already checked above the loop.
        if (kind != ChipType::None && kind != ChipType::SimpleChip) {
            EXPECT_EQ(MapData::ChipTypeToPowerup(kind), power) << p;
        }
    }
    // The last entry, 14, is one past the values tried in the loop and must give no kind either.
    for (Powerup uncoded : {Powerup::CrossBomb, Powerup::ColorDiagonalRBomb, Powerup::ColorDiagonalLBomb,
                            Powerup::ColorRandomLineBomb, Powerup::Plus5Move, static_cast<Powerup>(14)})
        EXPECT_EQ(MapData::GetChipTypeFromPower(uncoded), ChipType::None);
    // The cross bomb is missing from the table in both directions, so neither conversion invents a
    // partner for it.
    EXPECT_EQ(MapData::ChipTypeToPowerup(ChipType::CrossBomb), Powerup::None);
}

// Goal codes are a table of their own and cannot be checked with the block or chip readers. "O2"
// alone is a valid goal though it is refused as a block, and "N0H" is a goal though it is no chip
// code.
TEST_F(LevelCodesTest, GoalCodes) {
    struct Case { const char* code; CollectBlockType type; };
    // A number after the dot is ignored for some goals and decisive for others: "O2" and "O2.3"
    // are the same goal, while "O8.1", "O8.2" and "O8.3" are three different ones and "O8.4" is
    // none.
    const std::vector<Case> cases = {
        {"N1", CollectBlockType::NormalRed},        {"N6", CollectBlockType::NormalPurple},
        {"RB", CollectBlockType::RescueGingerMan},  {"N0D", CollectBlockType::BringDown},
        {"B", CollectBlockType::RockCandy},         {"B2", CollectBlockType::RockCandy},
        {"O4", CollectBlockType::Crow},             {"O5", CollectBlockType::RescueFriend},
        {"O2", CollectBlockType::Crunky},           {"O2.3", CollectBlockType::Crunky},
        {"O1", CollectBlockType::ChocolateJail},    {"J", CollectBlockType::Jelly},
        {"N0R", CollectBlockType::Chameleon},       {"O6", CollectBlockType::PastryBag},
        {"O7", CollectBlockType::MagicalCrow},      {"N0B", CollectBlockType::MakeSimpleBomb},
        {"N0H", CollectBlockType::MakeHBomb},       {"N0V", CollectBlockType::MakeVBomb},
        {"N0L", CollectBlockType::MakeCandyChip},   {"N0W", CollectBlockType::MakeRainbowChip},
        {"O8", CollectBlockType::DiggingCandy},     {"O8.3", CollectBlockType::DiggingTreasure_G3},
        {"O8.2", CollectBlockType::DiggingTreasure_G2}, {"O8.1", CollectBlockType::DiggingTreasure_G1},
        {"N0O", CollectBlockType::OreoCracker},     {"O11", CollectBlockType::CarbonatedDrink},
        {"O11.6", CollectBlockType::CarbonatedDrink}, {"N0P", CollectBlockType::PocketCandy},
        {"O13", CollectBlockType::NumberChocolate}, {"O13.0", CollectBlockType::NumberChocolate},
        {"O8.4", CollectBlockType::Null},           {"N7", CollectBlockType::Null},
        {"B3", CollectBlockType::Null},             {"", CollectBlockType::Null},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapDataCollectBlock::GetCollectBlockTypeFromString(c.code), c.type) << c.code;
        // The constructor has to agree with the static lookup, since levels store their goals as
        // these objects.
        EXPECT_EQ(MapDataCollectBlock(c.code, 1).GetCollectBlockType(), c.type) << c.code;
    }
}

TEST_F(LevelCodesTest, SpecialListNames) {
    // The values fit runs of six, one place per colour: plain chips from 0, H from 6, V from 12
    // and B from 18. So "N6H" is 6 + 5 = 11 and "N6B" is 18 + 5 = 23. A code outside the list
    // gives -1.
    EXPECT_EQ(MapDataGeneratorSpecialDrop::GetSpecialBlockIndex("N1"), 0);
    EXPECT_EQ(MapDataGeneratorSpecialDrop::GetSpecialBlockIndex("N6H"), 11);
    EXPECT_EQ(MapDataGeneratorSpecialDrop::GetSpecialBlockIndex("N1V"), 12);
    EXPECT_EQ(MapDataGeneratorSpecialDrop::GetSpecialBlockIndex("N6B"), 23);
    EXPECT_EQ(MapDataGeneratorSpecialDrop::GetSpecialBlockIndex("N0R"), 26);
    EXPECT_EQ(MapDataGeneratorSpecialDrop::GetSpecialBlockIndex("N0D"), -1);
    // The text given to this constructor has no effect: the result equals a default object.
    EXPECT_EQ(MapDataDropBlock("ignored text"), MapDataDropBlock());
}

}  // namespace
