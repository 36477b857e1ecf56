// The digging scroll: how far the earth lies from the entry edge per direction, the data's
// end, and one step moving every cell a square on with a new line coming in.
#include "board/cells/SlotGenerator.h"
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

namespace {
std::vector<std::string> FullRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < 9; ++i) rows.push_back(i % 2 ? "N1 N2 N3 N4 N5 N6 N1 N2 N3" : "N4 N5 N6 N1 N2 N3 N4 N5 N6");
    return rows;
}
}  // namespace

// One step in each direction: the leading cells move first, so every cell off the exit edge
// lands one square on and none is lost; the exit edge leaves and a new line enters.
TEST_F(DiggingTest, EveryDirectionMovesEveryCellOneSquareOn) {
    struct Case {
        int direction, dx, dy;
    };
    const Case cases[] = {{1, 0, 1}, {2, 0, -1}, {3, 1, 0}, {4, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        TearDown();
        SetUp();
        ASSERT_TRUE(Build(FullRows()));
        MapData& m = *MapData::main;
        m.diggingScrollDirection = c.direction;
        m.heightDig = m.widthDig = 1;
        m.currentLineDataIndex = 0;
        std::vector<std::pair<engine::Ref<Slot>, std::pair<int, int>>> cells;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) cells.push_back({S(x, y), {x, y}});
        game->StartCoroutine([b = board] { return b->ProcessDigMoveNextLine(); });
        RunFor(3.0);
        for (auto& [ref, at] : cells) {
            const int nx = at.first + c.dx, ny = at.second + c.dy;
            if (nx < 0 || ny < 0 || nx > 8 || ny > 8) {
                EXPECT_EQ(ref.Get(), nullptr) << "the exit edge left: " << at.first << "," << at.second;
                continue;
            }
            EXPECT_EQ(S(nx, ny), ref.Get()) << "from " << at.first << "," << at.second;
        }
        const int ex = c.dx > 0 ? 0 : 8, ey = c.dy > 0 ? 0 : 8;
        EXPECT_NE(S(c.dx != 0 ? ex : 4, c.dy != 0 ? ey : 4), nullptr) << "the entry edge has new cells";
    }
}

// Digging downwards the top row leaves: the generators standing there stay on their squares,
// taken over by the cells that move in.
TEST_F(DiggingTest, TheExitEdgeGeneratorsStayOnTheirSquares) {
    std::vector<std::string> rows = FullRows();
    rows[0] = "N1:G N2:G N3:G N4:G N5:G N6:G N1:G N2:G N3:G";
    ASSERT_TRUE(Build(rows));
    MapData& m = *MapData::main;
    m.diggingScrollDirection = 1;
    m.heightDig = 1;
    // A generator the cell below carries, switched off (a turned square left it so).
    S(3, 7)->gameObject()->AddComponent<SlotGenerator>()->SetEnabled(false);
    game->StartCoroutine([b = board] { return b->ProcessDigMoveNextLine(); });
    RunFor(3.0);
    for (int x = 0; x < 9; ++x) {
        Slot* s = S(x, 8);
        ASSERT_NE(s, nullptr);
        SlotGenerator* gen = s->GetComponent<SlotGenerator>();
        ASSERT_NE(gen, nullptr) << x;
        EXPECT_TRUE(gen->enabled()) << x;
        EXPECT_EQ(gen->slot.Get(), s) << x;
        EXPECT_TRUE(s->generator) << x;
    }
}

// The data decides whether an entering square gets a chip: a jail with chip -1 still does,
// chip codes 9 and 10 and earth give none.
TEST_F(DiggingTest, TheDataDecidesWhichEnteringSquaresGetAChip) {
    ASSERT_TRUE(Build(FullRows()));
    MapData& m = *MapData::main;
    m.diggingScrollDirection = 1;
    m.widthDig = 9;
    m.heightDig = 1;
    m.blocksDig = Grid<IBlockType>(9, 1, IBlockType::None);
    m.chipsDig = Grid<int32_t>(9, 1, 0);
    struct Case {
        int x;
        IBlockType block;
        int chip;
        bool getsChip;
    };
    const Case cases[] = {{1, IBlockType::None, 0, true},
                          {2, IBlockType::ChocolateJail, -1, true},
                          {3, IBlockType::None, 9, false},
                          {4, IBlockType::None, 10, false},
                          {5, IBlockType::Digging_HP1, 0, false}};
    for (const Case& c : cases) {
        m.blocksDig(c.x, 0) = c.block;
        m.chipsDig(c.x, 0) = c.chip;
    }
    // Nothing falls into the new line meanwhile: its chips are the data's only.
    game->isLockDrop = true;
    game->StartCoroutine([b = board] { return b->ProcessDigMoveNextLine(); });
    RunFor(3.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        ASSERT_NE(S(c.x, 0), nullptr);
        EXPECT_EQ(C(c.x, 0) != nullptr, c.getsChip);
    }
    EXPECT_EQ(m.chipsDig(5, 0), -1) << "earth holds no chip in the data either";
}
