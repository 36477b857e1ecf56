// Yarn lines: the paths between cloth buttons, what the builder makes of them, buttons
// breaking and the threads pulling out.
#include <set>
#include <string>
#include <vector>

#include "board/blocks/Yarn.h"
#include "tests/board/BoardFixture.h"

class YarnTest : public BoardTest {
protected:
    Yarn* Y(int x, int y = 0) const {
        Slot* s = S(x, y);
        return s ? dynamic_cast<Yarn*>(s->GetBlock()) : nullptr;
    }
    // One crush of the cell itself.
    void Hit(int x, int y = 0) { board->SlotCrush(x, y, false, ScoreType::None, false, 0, -1, Side::Null, false, -1); }
    std::set<int> YarnColumns() const {
        std::set<int> xs;
        for (int x = 0; x < 9; ++x)
            if (Y(x)) xs.insert(x);
        return xs;
    }
};

// Row 0: a button, two plain cells, a two-button cell; a lone yarn cell; yarn running off
// the right edge.
const std::vector<std::string> kPaths{"R:YARN.1 R:YARN R:YARN R:YARN.2 R R:YARN R R:YARN R:YARN"};

TEST_F(YarnTest, APathRunsToTheNextButtonOrIsNone) {
    ASSERT_TRUE(Build(kPaths));
    struct Case {
        Side side;
        int x, y, distance, expected;
    };
    const Case cases[] = {
        {Side::Right, 1, 0, 1, 3},   // two plain cells, then the button
        {Side::Left, 2, 0, 1, 3},    // the other way, to the first button
        {Side::Right, 3, 0, 5, 5},   // standing on a button
        {Side::Right, 5, 0, 1, -1},  // runs off the yarn
        {Side::Right, 7, 0, 1, -1},  // leaves the board
        {Side::Top, 1, 0, 1, -1},    // no yarn above
    };
    for (const Case& c : cases)
        EXPECT_EQ(board->FindYarnPath(c.side, c.x, c.y, c.distance), c.expected)
            << "from (" << c.x << ", " << c.y << ") towards " << static_cast<int>(c.side);
}

TEST_F(YarnTest, TheBuilderThreadsAndLinksTheCellsBetweenTwoButtons) {
    ASSERT_TRUE(Build(kPaths));
    EXPECT_EQ(YarnColumns(), (std::set<int>{0, 1, 2, 3})) << "a yarn cell without a button path gets nothing";
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        Yarn* y = Y(x);
        EXPECT_EQ(y->gameObject()->name(), "Yarn_" + std::to_string(x) + "x0");
        EXPECT_EQ(y->transform()->parent(), S(x, 0)->transform());
        EXPECT_FALSE(S(x, 0)->gravity);
        EXPECT_EQ(C(x, 0), nullptr) << "yarn stands instead of a chip";
        // Threads towards each linked side, one image per side.
        EXPECT_EQ(y->dicYarnImg.count(Side::Right) == 1, x < 3);
        EXPECT_EQ(y->dicYarnImg.count(Side::Left) == 1, x > 0);
        EXPECT_EQ(y->dicYarnImg.size(), x == 0 || x == 3 ? 1u : 2u);
        if (x < 3) {
            EXPECT_EQ(y->dicYarn[Side::Right].Get(), Y(x + 1));
        }
        if (x > 0) {
            EXPECT_EQ(y->dicYarn[Side::Left].Get(), Y(x - 1));
        }
    }
    EXPECT_EQ(Y(0)->clothButtonLevel, 1);
    EXPECT_EQ(Y(3)->clothButtonLevel, 2);
    EXPECT_EQ(Y(1)->clothButtonLevel, 0);
    EXPECT_EQ(Y(3)->dicClothButton.count(2), 1u);
    // Only a buttoned cell takes hits, from its own cell or beside it.
    EXPECT_TRUE(Y(0)->CanBeCrushedByNearSlot());
    EXPECT_TRUE(Y(0)->EnableBoosterHammer());
    EXPECT_FALSE(Y(1)->CanBeCrushedByNearSlot());
    EXPECT_FALSE(Y(1)->EnableBoosterHammer());
}

TEST_F(YarnTest, ThreeButtonsNeedThreeHitsAndHitsInOneEventAllCount) {
    ASSERT_TRUE(Build({"R:YARN.3 R:YARN R:YARN.1"}));
    Yarn* y = Y(0);
    game->EventCounter();
    Hit(0);
    Hit(0);
    EXPECT_EQ(y->clothButtonLevel, 1);
    RunFor(1.2);
    ASSERT_EQ(Y(0), y);
    EXPECT_EQ(y->dicClothButton.count(1), 1u) << "the next button shows once the break is over";
    Hit(1);
    EXPECT_EQ(YarnColumns(), (std::set<int>{0, 1, 2})) << "a plain yarn cell ignores hits";
    Hit(0);
    EXPECT_EQ(y->clothButtonLevel, 0);
    RunFor(4.0);
    EXPECT_TRUE(YarnColumns().empty());
    for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(S(x, 0)->gravity) << x;
        EXPECT_EQ(board->boardData->blocks(x, 0), IBlockType::None) << x;
    }
}

TEST_F(YarnTest, APullFreesItsThreadAndStopsAtAButtonThatKeepsAnotherThread) {
    // A, plain, M, plain, B: each of A, M and B has one button.
    const std::vector<std::string> line{"R:YARN.1 R:YARN R:YARN.1 R:YARN R:YARN.1"};
    struct Case {
        int hit;
        std::set<int> left;
    };
    // The middle button frees both ways; an end button frees up to M, which keeps its
    // thread to B and its button.
    const Case cases[] = {{2, {}}, {0, {2, 3, 4}}, {4, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        ASSERT_TRUE(Build(line));
        Hit(c.hit);
        RunFor(0.4);
        EXPECT_EQ(YarnColumns().count(c.hit), 1u) << "the pull starts half a second after the break";
        RunFor(4.0);
        EXPECT_EQ(YarnColumns(), c.left);
        if (!c.left.empty()) {
            EXPECT_EQ(Y(2)->clothButtonLevel, 1);
            EXPECT_EQ(Y(2)->dicYarnImg.size(), 1u);
            EXPECT_EQ(Y(2)->dicYarn.size(), 1u) << "its link back to the freed side is gone";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(YarnTest, AButtonedCellWithoutLinksLeavesWhenItsLastButtonBreaks) {
    ASSERT_TRUE(Build({"R R"}));
    engine::GameObject* obj = ContentAssistant::main->GetItem("Yarn", S(0, 0)->transform()->position());
    auto* y = obj->GetComponent<Yarn>();
    ASSERT_NE(y, nullptr);
    obj->transform()->SetParent(S(0, 0)->transform(), true);
    y->slot = S(0, 0);
    S(0, 0)->SetBlock(y);
    y->Initialize();
    y->CreateClothButton(1);
    Hit(0);
    RunFor(2.0);
    EXPECT_EQ(S(0, 0)->GetBlock(), nullptr);
    EXPECT_TRUE(S(0, 0)->gravity);
}
