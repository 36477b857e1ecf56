// Preparing a sub-board for play: random lists, the start position and the festival.
#include <set>

#include "LevelTestSupport.h"
#include "engine/Random.h"

namespace {

class PlayPreparationTest : public LevelTest {
protected:
    // The base SetUp runs first, then a fixed seed makes the draws repeatable, and a new level
    // replaces the one in MapData::main so weights and blocks set by one test don't reach the
    // next.
    void SetUp() override {
        LevelTest::SetUp();
        engine::Random::InitState(1234);
        MapData::main = std::make_shared<MapData>();
    }
    // Looks the board up through MapData::main on each call. A reference taken from it belongs to
    // the level that was current at that moment, so take it again after replacing main.
    MapBoardData& Board() { return MapData::main->CurrentMapBoardData(); }
};

// Each unit of weight becomes one list entry, so the default weights give 100 entries and a draw
// is a pick from that list. The draw loops check that no value falls outside the range.
TEST_F(PlayPreparationTest, RandomListsFollowTheWeights) {
    MapBoardData& b = Board();
    b.InitForGamePlay();
    EXPECT_EQ(b.dropRandomChipColor.size(), 100u);
    EXPECT_EQ(b.chipCount, 4);
    for (int i = 0; i < 500; ++i) {
        int c = b.GetRandomChip();
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 3);
    }
    const auto& bring = MapData::main->dropRandomBringDown;
    ASSERT_EQ(bring.size(), 100u);
    EXPECT_EQ(std::count(bring.begin(), bring.end(), 2), 34);
    for (int i = 0; i < 100; ++i) EXPECT_LE(b.GetRandomBringDown(), 2);

    std::vector<int32_t> list;
    // Index 0 appears twice, index 1 not at all and index 2 once, which gives {0, 0, 2}: a zero
    // weight leaves its index out.
    const int32_t weights[] = {2, 0, 1};
    MapBoardData::GenerateRandomList(list, weights);
    EXPECT_EQ(list, (std::vector<int32_t>{0, 0, 2}));
}

TEST_F(PlayPreparationTest, OneColourLists) {
    MapBoardData& b = Board();
    b.dropBlockProb = {0, 0, 0, 0, 0, 7};
    b.InitForGamePlay();
    EXPECT_EQ(b.dropRandomChipColor, std::vector<int32_t>(7, 5));
    // Leaving out colour 5 is impossible when the list holds nothing else, so the draw gives 5
    // anyway instead of searching forever.
    EXPECT_EQ(b.GetRandomChipExceptOneColor(5), 5);
    EXPECT_EQ(b.GetRandomChipExceptOneColor(2), 5);
    // The same fallback with a list of a single entry. The weights only take effect through
    // InitForGamePlay, which has to follow every change to them.
    b.dropBlockProb = {0, 0, 0, 0, 0, 1};
    b.InitForGamePlay();
    EXPECT_EQ(b.GetRandomChipExceptOneColor(5), 5);
    b.dropBlockProb = {0, 3, 0, 0, 0, 1};
    b.InitForGamePlay();
    // The list now holds three entries of 1 and one of 5. A plain draw would give 1 three times in
    // four, so fifty draws are needed to show that 5 is really left out.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(b.GetRandomChipExceptOneColor(5), 1);
}

TEST_F(PlayPreparationTest, EmptyListsDrawWithoutCrashing) {
    MapBoardData b;
    EXPECT_EQ(b.GetRandomChip(), 0);  // not prepared: nothing to draw
    // The bring-down weights belong to the level, not to the board, yet preparing this separate
    // board rebuilds that list. All weights zero leave it empty, and a draw then gives 0.
    MapData::main->dropBringDownProb = {0, 0, 0};
    b.InitForGamePlay();
    EXPECT_EQ(b.GetRandomBringDown(), 0);
    EXPECT_FALSE(errors.empty());
}

TEST_F(PlayPreparationTest, InitResetsPartsAndBuildsTheDiggingGrid) {
    MapData& level = *MapData::main;
    level.target = GoalTarget::Digging;
    level.AddNewSubMap();
    MapBoardData& b = Board();
    // The slots are given leftover state from an earlier play, which InitForGamePlay has to clear.
    // The digging target is set before that call because the grid size is worked out there.
    b.AddMovingSlot(1, 1, 0, 1, 1, 1);
    b.listMovingSlot[0].isMoveReverse = true;
    b.listMovingSlot[0].isTrigger = true;
    int released = 0;
    b.AddRotationSlot(false, 4, 4, 3, true);
    b.listRotationSlot[0].isTrigger = true;
    // Preparing the board runs the stored callback once, and the counter shows it is neither
    // skipped nor repeated.
    b.listRotationSlot[0].listEffects.push_back([&] { ++released; });
    b.InitForGamePlay();
    EXPECT_FALSE(b.listMovingSlot[0].isMoveReverse);
    EXPECT_FALSE(b.listMovingSlot[0].isTrigger);
    EXPECT_FALSE(b.listRotationSlot[0].isTrigger);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(level.widthDig, 9);
    EXPECT_EQ(level.heightDig, 9);
}

TEST_F(PlayPreparationTest, StartPositionByCell) {
    MapBoardData& b = Board();
    // Each cell of row 0 is one case: a hole stays empty, a crow removes the chip given to its
    // cell, and a cell set to -1 without a block stays empty.
    b.slots(0, 0) = false;
    b.chips(1, 0) = -1;
    b.SetBlock(1, 0, IBlockType::ChocolateJail);  // "E" under a jail still gets a chip
    b.chips(2, 0) = 3;
    b.SetBlock(2, 0, IBlockType::Crow);
    b.SetBlock(3, 0, IBlockType::NumberChocolate_4);
    // For NumberChocolate_4 the order decides: order 1 gives the fixed colour 3, order 2 leaves
    // the cell without a chip. Plain NumberChocolate with order 1 gets a drawn colour from 0 to 3.
    b.inOrder(3, 0) = 1;
    b.SetBlock(4, 0, IBlockType::NumberChocolate_4);
    b.inOrder(4, 0) = 2;
    b.SetBlock(5, 0, IBlockType::NumberChocolate);
    b.inOrder(5, 0) = 1;
    // The level data counts colours from one and the prepared board from zero, so 6 here becomes
    // 5.
    b.chips(6, 0) = 6;
    b.chips(7, 0) = -1;
    b.InitForGamePlay();
    // The lists built by InitForGamePlay must exist before the cells that need a random colour are
    // filled.
    b.FirstChipGeneration();
    EXPECT_EQ(b.chips(0, 0), -1);
    EXPECT_GE(b.chips(1, 0), 0);
    EXPECT_EQ(b.chips(2, 0), -1);
    EXPECT_EQ(b.chips(3, 0), 3);  // green
    EXPECT_EQ(b.chips(4, 0), -1);
    EXPECT_GE(b.chips(5, 0), 0);
    EXPECT_LE(b.chips(5, 0), 3);
    EXPECT_EQ(b.chips(6, 0), 5);
    EXPECT_EQ(b.chips(7, 0), -1);
}

// A line of three or a 2 x 2 square of one colour.
std::string FindReadyMatch(const MapBoardData& b) {
    auto c = [&](int x, int y) { return b.GetChip(x, y); };
    // Each cell is taken as the low corner of a possible match, looking only towards higher x and
    // y. That is enough, because every line or square has such a corner, and the first one found
    // is named.
    for (int x = 0; x < b.width; ++x) {
        for (int y = 0; y < b.height; ++y) {
            const int v = c(x, y);
            if (v < 0 || !b.GetSlot(x, y)) continue;
            // The slot is asked before the colour, so a hole never counts as part of a match. For
            // the last columns and rows x + 2 and y + 2 lie past the edge, so GetSlot has to
            // answer for those too.
            auto at = [&](int dx, int dy) { return b.GetSlot(x + dx, y + dy) && c(x + dx, y + dy) == v; };
            const std::string where = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (at(1, 0) && at(2, 0)) return "row" + where;
            if (at(0, 1) && at(0, 2)) return "column" + where;
            if (at(1, 0) && at(0, 1) && at(1, 1)) return "square" + where;
        }
    }
    return "";
}

TEST_F(PlayPreparationTest, StartPositionHasNoReadyMatch) {
    const std::array<int32_t, 6> weightSets[] = {
        {25, 25, 25, 25, 0, 0}, {20, 20, 20, 20, 20, 0}, {1, 1, 1, 0, 0, 0}, {50, 25, 25, 0, 0, 0}};
    // The seed drives both the scattered cells and the choice of weights: seed 1 takes the second
    // set, seed 4 the first. A failure names its seed, so that one board can be built again.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        engine::Random::InitState(seed);
        MapBoardData b;
        b.dropBlockProb = weightSets[seed % 4];
        // holes, blocks and jails scattered by the seed
        for (int i = 0; i < 8; ++i) {
            // Two of the eight draws may hit the same cell, so holes, blocks and jails can also
            // overlap.
            const int x = engine::Random::Range(0, 9), y = engine::Random::Range(0, 9);
            switch (i % 4) {
                case 0: b.slots(x, y) = false; break;
                case 1: b.SetBlock(x, y, IBlockType::Crunky_HP1); break;
                case 2: b.SetBlock(x, y, IBlockType::ChocolateJail); break;
                default: b.chips(x, y) = -1; break;
            }
        }
        b.InitForGamePlay();
        b.FirstChipGeneration();
        ASSERT_EQ(FindReadyMatch(b), "") << "seed " << seed;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) ASSERT_LE(b.chips(x, y), 5);
    }
}

TEST_F(PlayPreparationTest, UnavoidableMatchKeepsTheLastColourDrawn) {
    MapBoardData& b = Board();
    b.dropBlockProb = {1, 1, 0, 0, 0, 0};
    b.InitForGamePlay();
    // red on the left pair, orange on the pair below: every colour completes a line at (2, 2)
    b.chips(0, 2) = 1;
    b.chips(1, 2) = 1;
    b.chips(2, 0) = 2;
    b.chips(2, 1) = 2;
    b.chips(2, 2) = 0;
    // During this step cells still count from one, so the weights at indices 0 and 1 can only give
    // 1 or 2. Both complete a line here, and the call must still end with one of them.
    b.NewRandomChipFirstGeneration(2, 2, true);
    EXPECT_TRUE(b.chips(2, 2) == 1 || b.chips(2, 2) == 2);
    // With the last argument false, a cell marked -1 is given a colour as well.
    b.chips(3, 3) = -1;
    b.NewRandomChipFirstGeneration(3, 3, false);
    EXPECT_GE(b.chips(3, 3), 1);
}

TEST_F(PlayPreparationTest, FestivalAddsMissingColours) {
    MapBoardData& b = Board();
    b.InitForGamePlay();
    // Four colours fill the 100 entries, so 4 or 5 is missing. One of them is appended 20 times,
    // which gives 120 entries with the new colour at the back.
    b.AddChipTypeInRandomList(nullptr);
    EXPECT_EQ(b.dropRandomChipColor.size(), 120u);
    const int added = b.dropRandomChipColor.back();
    EXPECT_TRUE(added == 4 || added == 5);
    EXPECT_EQ(std::count(b.dropRandomChipColor.begin(), b.dropRandomChipColor.end(), added), 20);
    b.AddChipTypeInRandomList(nullptr);
    EXPECT_EQ(b.dropRandomChipColor.size(), 140u);
    // The two missing colours add up to 9, so the second call must bring the other one. A third
    // call finds none missing and leaves the list at 140.
    EXPECT_EQ(b.dropRandomChipColor.back(), 9 - added);
    b.AddChipTypeInRandomList(nullptr);
    EXPECT_EQ(b.dropRandomChipColor.size(), 140u);
}

TEST_F(PlayPreparationTest, FestivalAddsAColourToTheSpecialLists) {
    MapBoardData& b = Board();
    b.InitForGamePlay();
    GeneratorSpecialDropMap specials;
    MapDataGeneratorSpecialDrop a(1, 8), c(2, 8);
    // A colour sits at its number minus one: colour 1 at index 0, colour 6 at index 5. The totals
    // must match the weights, here 40 + 10 = 50.
    a.dropBlocks[0] = MapDataDropProbBlock(ChipType::SimpleChip, 1, 40);
    a.dropBlocks[7] = MapDataDropProbBlock(ChipType::HBomb, 2, 10);
    a.dropBlocks[5] = MapDataDropProbBlock(ChipType::SimpleChip, 6, 0);  // no weight: colour 6 is unused
    c.dropBlocks[2] = MapDataDropProbBlock(ChipType::SimpleChip, 3, 50);
    a.totalProb = 50;
    c.totalProb = 50;
    specials.Add(BoardPosition(1, 8), a);
    specials.Add(BoardPosition(2, 8), c);
    b.AddChipTypeInRandomList(&specials);
    int colour = 0;
    // Which colour gets added isn't fixed, so it is recognised by its new weight of 30. Both lists
    // must receive the same colour, and each total rises from 50 to 80.
    for (int id = 4; id <= 6; ++id)
        if (specials.Find(BoardPosition(1, 8))->dropBlocks[id - 1].prob == 30) colour = id;
    ASSERT_NE(colour, 0);
    for (const auto& [pos, list] : specials) {
        EXPECT_EQ(list.totalProb, 80);
        EXPECT_EQ(list.dropBlocks[colour - 1], MapDataDropProbBlock(ChipType::SimpleChip, colour, 30));
    }
}

}  // namespace
