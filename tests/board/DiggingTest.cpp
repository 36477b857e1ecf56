// The digging scroll: how far the earth lies from the entry edge per direction, the data's
// end, and one step moving every cell a square on with a new line coming in.
#include "tests/board/BoardFixture.h"

class DiggingTest : public BoardTest {};

TEST_F(DiggingTest, TheFarthestEarthIsMeasuredFromTheEntryEdge) {
    struct Case {
        int direction;
        int withEarth;
    };
    // Earth at (2, 5): rows count from row 0 (down) or row 8 (up), columns from 0 or 8.
    const Case cases[] = {{1, 5}, {2, 3}, {3, 2}, {4, 6}, {0, 0}};
    ASSERT_TRUE(Build({"N1 N2 N3", "N4 N5 N6", "N1 N2 N3", "N4 N5 N6", "N1 N2 N3", "N4 N5 N6"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        MapData::main->diggingScrollDirection = c.direction;
        board->boardData->blocks(2, 5) = IBlockType::Digging_HP1;
        EXPECT_EQ(board->SearchHighestDigBlock(), c.withEarth);
        board->boardData->blocks(2, 5) = IBlockType::None;
        EXPECT_EQ(board->SearchHighestDigBlock(), 0) << "no earth";
    }
}

TEST_F(DiggingTest, TheDataEndsPastItsLastLine) {
    ASSERT_TRUE(Build({"N1 N2 N3"}));
    MapData& m = *MapData::main;
    m.widthDig = 4;
    m.heightDig = 12;
    struct Case {
        int direction, line;
        bool end;
    };
    const Case cases[] = {{1, 12, false}, {1, 13, true}, {2, 13, true}, {3, 4, false},
                          {4, 5, true},   {0, 99, false}};
    for (const Case& c : cases) {
        m.diggingScrollDirection = c.direction;
        m.currentLineDataIndex = c.line;
        EXPECT_EQ(board->DigCheckLineDataIndexEnd(), c.end) << c.direction << " line " << c.line;
    }
}

// Digging downwards: the cell at (3, 0) moves to (3, 1), the top row leaves, a new row 0
// comes in with chips; one line of data scrolls once.
TEST_F(DiggingTest, OneStepMovesEveryCellOnAndBringsInALine) {
    std::vector<std::string> rows;
    for (int i = 0; i < 9; ++i) rows.push_back(i % 2 ? "N1 N2 N3 N4" : "N5 N6 N1 N2");
    ASSERT_TRUE(Build(rows));
    MapData& m = *MapData::main;
    m.diggingScrollDirection = 1;
    m.heightDig = 1;
    m.currentLineDataIndex = 0;
    engine::Ref<Slot> low = S(3, 0);
    engine::Ref<Slot> top = S(3, 8);
    game->StartCoroutine([b = board] { return b->ProcessDigMoveNextLine(); });
    RunFor(3.0);
    EXPECT_FALSE(board->isProcessDigBoard);
    EXPECT_EQ(S(3, 1), low.Get());
    EXPECT_EQ(top.Get(), nullptr) << "the top row left the board";
    ASSERT_NE(S(3, 0), nullptr);
    EXPECT_NE(S(3, 0), low.Get());
    EXPECT_NE(C(3, 0), nullptr) << "the new line has its chips";
    EXPECT_EQ(m.currentLineDataIndex, 2) << "scrolled once, then the data ended";
    EXPECT_NEAR(S(3, 1)->transform()->position().y, board->GetSlotPosition(3, 1).y, 0.01f);
}
