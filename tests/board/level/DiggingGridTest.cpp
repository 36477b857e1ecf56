// The digging grid and its coordinate transforms.
#include "LevelTestSupport.h"

namespace {

class DiggingGridTest : public LevelTest {
protected:
    // A Digging level of n sub-boards; cell (x, y) of sub-board i holds chip id 10 * i + ... so
    // that copies can be traced back.
    static MapData Level(int subBoards, int direction) {
        MapData m;
        m.target = GoalTarget::Digging;
        m.diggingScrollDirection = direction;
        for (int i = 1; i < subBoards; ++i) m.AddNewSubMap();
        for (int i = 0; i < subBoards; ++i) {
            MapBoardData& b = *m.listBoardData[i];
            // Sub-board, x and y each keep their own decimal digit because x and y stay below 9:
            // 248 is sub-board 2, cell (4, 8).
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y) b.chips(x, y) = 100 * i + 10 * x + y;
        }
        return m;
    }
};

// Sub-board 0 is not part of the joined grid, so four sub-boards give 3 * 9 = 27 rows. Sub-board i
// starts at row 9 * (3 - i): 1 at row 18, 2 at row 9, 3 at row 0.
TEST_F(DiggingGridTest, DirectionOneStacksSubBoardOneOnTop) {
    MapData m = Level(4, 1);
    // The closed slot wins over the block set on the same cell: the grid shows DiggingBlank there,
    // not Crow.
    m.listBoardData[2]->slots(5, 5) = false;
    m.listBoardData[2]->blocks(5, 5) = IBlockType::Crow;
    m.listBoardData[1]->blocks(2, 0) = IBlockType::Digging_HP2;
    m.listBoardData[1]->powerUps(2, 0) = 4;
    m.listBoardData[1]->param1(2, 0) = 7;
    m.listBoardData[1]->dropLock(2, 0) = true;
    m.InitForDiggingMode();
    EXPECT_EQ(m.widthDig, 9);
    EXPECT_EQ(m.heightDig, 27);
    EXPECT_EQ(m.chipsDig(2, 18), 100 + 20);  // sub-board 1, cell (2, 0)
    EXPECT_EQ(m.chipsDig(2, 0), 300 + 20);   // sub-board 3, cell (2, 0)
    EXPECT_EQ(m.blocksDig(2, 18), IBlockType::Digging_HP2);
    EXPECT_EQ(m.powerUpsDig(2, 18), 4);
    EXPECT_EQ(m.param1Dig(2, 18), 7);
    EXPECT_TRUE(m.dropLockDig(2, 18));
    EXPECT_EQ(m.blocksDig(5, 9 + 5), IBlockType::DiggingBlank);
    m.currentLineDataIndex = 1;
    // The line index counts single rows, not sub-boards: at index 1, board row 0 maps to grid row
    // 0 + 27 - 1 = 26.
    EXPECT_EQ(m.TransformXYConsiderCurrentLineDataIndex(3, 0), int2(3, 26));  // top row of sub-board 1
    EXPECT_EQ(m.GetDiggingDirectionXYDelta(), int2(0, 1));
    EXPECT_TRUE(m.DigCheckLastLine(4, 0));
    EXPECT_FALSE(m.DigCheckLastLine(4, 8));
    // Back to a sub-board's own cell, the row is taken modulo 9: 26 % 9 = 8.
    EXPECT_EQ(m.TransformXYToBoardDataXY(3, 26), int2(3, 8));
}

// The order is reversed here: sub-board 1 fills rows 0 to 8 and sub-board 2 rows 9 to 17, so new
// lines enter at board row 8. At index 1 that row maps to 8 - 9 + 1 = 0.
TEST_F(DiggingGridTest, DirectionTwoStacksSubBoardOneAtTheBottom) {
    MapData m = Level(3, 2);
    m.InitForDiggingMode();
    EXPECT_EQ(m.heightDig, 18);
    EXPECT_EQ(m.chipsDig(4, 0), 100 + 40);
    EXPECT_EQ(m.chipsDig(4, 17), 200 + 48);
    m.currentLineDataIndex = 1;
    EXPECT_EQ(m.TransformXYConsiderCurrentLineDataIndex(4, 8), int2(4, 0));
    EXPECT_EQ(m.GetDiggingDirectionXYDelta(), int2(0, -1));
    EXPECT_TRUE(m.DigCheckLastLine(0, 8));
    EXPECT_EQ(m.TransformXYToBoardDataXY(4, 17), int2(4, 8));
}

// Direction three is direction one turned onto x, with sub-board 1 in the last nine columns, and
// four is direction two turned the same way. With index 2, column 0 maps to 0 + 27 - 2 = 25.
TEST_F(DiggingGridTest, DirectionsThreeAndFourRunAlongX) {
    MapData three = Level(4, 3);
    three.InitForDiggingMode();
    EXPECT_EQ(three.widthDig, 27);
    EXPECT_EQ(three.heightDig, 9);
    EXPECT_EQ(three.chipsDig(18, 5), 100 + 5);
    three.currentLineDataIndex = 2;
    EXPECT_EQ(three.TransformXYConsiderCurrentLineDataIndex(0, 5), int2(25, 5));
    EXPECT_EQ(three.GetDiggingDirectionXYDelta(), int2(1, 0));
    EXPECT_TRUE(three.DigCheckLastLine(0, 3));

    MapData four = Level(4, 4);
    four.InitForDiggingMode();
    EXPECT_EQ(four.widthDig, 27);
    EXPECT_EQ(four.chipsDig(9, 5), 200 + 5);  // cell (0, 5) of sub-board 2
    four.currentLineDataIndex = 1;
    EXPECT_EQ(four.TransformXYConsiderCurrentLineDataIndex(8, 5), int2(0, 5));
    EXPECT_EQ(four.GetDiggingDirectionXYDelta(), int2(-1, 0));
    EXPECT_TRUE(four.DigCheckLastLine(8, 0));
    EXPECT_FALSE(four.DigCheckLastLine(0, 0));
    EXPECT_EQ(four.TransformXYToBoardDataXY(20, 5), int2(2, 5));
}

// For a direction outside 1 to 4 no grid is sized, and even (13, 14) comes back as it is, without
// the modulo 9.
TEST_F(DiggingGridTest, OtherDirectionsLeaveCoordinatesAlone) {
    MapData m = Level(3, 7);
    m.InitForDiggingMode();
    EXPECT_EQ(m.widthDig, 0);
    EXPECT_EQ(m.heightDig, 0);
    EXPECT_EQ(m.GetDiggingDirectionXYDelta(), int2(0, 0));
    EXPECT_EQ(m.TransformXYConsiderCurrentLineDataIndex(3, 4), int2(3, 4));
    EXPECT_EQ(m.TransformXYToBoardDataXY(13, 14), int2(13, 14));
    EXPECT_FALSE(m.DigCheckLastLine(0, 0));
}

// With sub-board 0 left out there are 0 * 9 rows, while the width is still 9. Every lookup is then
// out of range and yields 0.
TEST_F(DiggingGridTest, OneSubBoardGivesAnEmptyGrid) {
    MapData::main = std::make_shared<MapData>(Level(1, 1));
    MapData::main->InitForDiggingMode();
    EXPECT_EQ(MapData::main->widthDig, 9);
    EXPECT_EQ(MapData::main->heightDig, 0);
    const MapBoardData& b = *MapData::main->listBoardData[0];
    EXPECT_EQ(b.GetChipDig(0, 0), 0);
    EXPECT_EQ(b.GetChipDig(4, 4), 0);
}

// The lookup is made on sub-board 0 but answers from the joined grid: its own chip at (3, 4) is
// 34, the result 134. Width and height themselves are the first indices outside.
TEST_F(DiggingGridTest, ChipDigOutsideTheGridIsZero) {
    MapData::main = std::make_shared<MapData>(Level(2, 1));
    MapData::main->InitForDiggingMode();
    const MapBoardData& b = *MapData::main->listBoardData[0];
    EXPECT_EQ(b.GetChipDig(3, 4), 100 + 34);
    EXPECT_EQ(b.GetChipDig(-1, 0), 0);
    EXPECT_EQ(b.GetChipDig(MapData::main->widthDig, 0), 0);
    EXPECT_EQ(b.GetChipDig(0, MapData::main->heightDig), 0);
}

}  // namespace
