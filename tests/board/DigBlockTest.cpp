// Digging earth: layers taken once per event, what each content releases, the blank.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "board/blocks/Dig.h"
#include "tests/board/BoardFixture.h"

namespace {
// Records every hit on its own cell with the colour it came with.
class ColourBlock : public BlockInterface {
public:
    // Shared by all blocks of this kind and kept between tests, so Release empties it first.
    static inline std::vector<std::tuple<int, int, int>> hits;
    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override {}
    // Only records: the block stays in place, so a cell crushed twice is listed twice. A block
    // whose slot is gone records nothing.
    void BlockCrush(int fromCrushId, int) override {
        if (Slot* s = slot.Get()) hits.emplace_back(s->x, s->y, fromCrushId);
    }
    bool CanBeCrushedByNearSlot() const override { return false; }
};

// Build takes the top row first, so rows are added from 8 down to 0. For (3, 2) the token ends up
// in rows[6], fourth from the left.
std::vector<std::string> FullBoard(int x, int y, const std::string& token) {
    std::vector<std::string> rows;
    for (int row = 8; row >= 0; --row) {
        std::string r;
        for (int col = 0; col < 9; ++col) r += (col == x && row == y ? token : std::string("R")) + " ";
        rows.push_back(r);
    }
    return rows;
}
}  // namespace

class DigBlockTest : public BoardTest {
protected:
    // Null when the square has no cell or its block is not earth.
    Dig* D(int x, int y) const {
        Slot* s = S(x, y);
        return s ? dynamic_cast<Dig*>(s->GetBlock()) : nullptr;
    }
    // One plain crush with no colour (-1). `radius` also lets it reach the blocks beside the cell.
    void Hit(int x, int y, bool radius = false) {
        board->SlotCrush(x, y, radius, ScoreType::None, false, 0, 0, Side::Null, false, -1);
    }
    // Every other cell gets a recording block; the earth at (x, y) is then crushed.
    std::set<std::pair<int, int>> Release(int x, int y) {
        ColourBlock::hits.clear();
        for (Slot* s : board->AllSlots()) {
            // The earth under test keeps its own block, so its cell can never appear in the
            // result.
            if (s->GetBlock()) continue;
            engine::GameObject* obj = engine::GameObject::Create("Rec");
            auto* b = obj->AddComponent<ColourBlock>();
            b->slot = s;
            s->SetBlock(b);
        }
        // Earth gives up one layer per event, so a new event has to begin before the hit.
        game->EventCounter();
        Hit(x, y);
        RunFor(0.1);
        std::set<std::pair<int, int>> cells;
        for (auto [hx, hy, colour] : ColourBlock::hits) {
            EXPECT_EQ(colour, -1) << "earth explodes with no colour, at " << hx << "," << hy;
            // A set, so a cell hit more than once shows up only once.
            cells.emplace(hx, hy);
        }
        return cells;
    }
};

// Three hits in one event bring the last earth from 3 layers to 2, and a hit in the next event
// brings it to 1.
TEST_F(DigBlockTest, EachCodeGetsItsEarthWithItsLayersAndTakesOneLayerPerEvent) {
    ASSERT_TRUE(Build({"O8.H3 O8.H2.C1 O8.H1.B1 O8.G3.T1 R"}));
    EXPECT_EQ(D(0, 0)->level, 3);
    EXPECT_EQ(D(1, 0)->level, 2);
    EXPECT_EQ(D(2, 0)->level, 1);
    EXPECT_EQ(D(3, 0)->level, 3);
    EXPECT_EQ(D(3, 0)->blockType, IBlockType::Digging_HP3_Treasure_G1);
    EXPECT_EQ(D(0, 0)->gameObject()->name(), "Block_0x0");
    EXPECT_EQ(C(0, 0), nullptr);
    EXPECT_FALSE(S(0, 0)->gravity);
    // A match beside it and a special on it in one event take one layer.
    game->EventCounter();
    // The crushed cell is the plain one to the right; the earth at (3, 0) feels it as a neighbour.
    Hit(4, 0, true);
    Hit(3, 0);
    Hit(3, 0);
    EXPECT_EQ(D(3, 0)->level, 2);
    game->EventCounter();
    Hit(3, 0);
    EXPECT_EQ(D(3, 0)->level, 1);
}

TEST_F(DigBlockTest, TheBombCrushesThreeByThreeAndTheFourCellsTwoAway) {
    ASSERT_TRUE(Build(FullBoard(4, 4, "O8.H1.B1")));
    // Eight neighbours and four cells two away in a straight line, twelve in all.
    const std::set<std::pair<int, int>> expected{{3, 3}, {4, 3}, {5, 3}, {3, 4}, {5, 4}, {3, 5}, {4, 5},
                                                 {5, 5}, {6, 4}, {2, 4}, {4, 6}, {4, 2}};
    EXPECT_EQ(Release(4, 4), expected);
    EXPECT_EQ(S(4, 4)->GetBlock(), nullptr);
    EXPECT_TRUE(S(4, 4)->gravity);
}

TEST_F(DigBlockTest, ABombAtTheEdgeSkipsTheCellsOffTheBoard) {
    ASSERT_TRUE(Build(FullBoard(0, 0, "O8.H1.B1")));
    // In the corner three of the eight neighbours and two of the four far cells remain.
    const std::set<std::pair<int, int>> expected{{1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}};
    EXPECT_EQ(Release(0, 0), expected);
}

TEST_F(DigBlockTest, TheColumnExplosionCrushesTheWholeColumnButItsOwnCell) {
    ASSERT_TRUE(Build(FullBoard(3, 2, "O8.H1.B3")));
    std::set<std::pair<int, int>> expected;
    for (int y = 0; y < 9; ++y)
        if (y != 2) expected.emplace(3, y);
    EXPECT_EQ(Release(3, 2), expected);
    EXPECT_EQ(S(3, 2)->GetBlock(), nullptr);
}

// Both earths are hit within the same event, which works because the one-layer limit belongs to
// each earth, not to the board.
TEST_F(DigBlockTest, FiveMovesAreGrantedAndACandyFliesToItsGoal) {
    collect = "O8:2";
    ASSERT_TRUE(Build({"O8.H1.B2 O8.H1.C1 R"}));
    game->SetupGoals();
    const int moves = game->moveCount;
    game->EventCounter();
    Hit(0, 0);
    RunFor(0.2);
    EXPECT_EQ(game->moveCount, moves + 5);
    EXPECT_TRUE(game->IsGettingItem);
    // The candy's earth is still there after 0.3 s and gone by 3.3 s, with one candy counted for
    // the goal.
    Hit(1, 0);
    RunFor(0.3);
    EXPECT_NE(S(1, 0)->GetBlock(), nullptr) << "the candy shows for half a second first";
    RunFor(3.0);
    EXPECT_EQ(S(1, 0)->GetBlock(), nullptr);
    EXPECT_EQ(game->countOfEachTargetCount[static_cast<size_t>(CollectBlockType::DiggingCandy)], 1);
}

// The sign of the longer offset picks the side: (1, -2) is mostly vertical and points down, so
// Bottom. No offset at all gives Null.
TEST_F(DigBlockTest, TheRollingDirectionFollowsTheLongerOffsetAndDrawsOnATie) {
    struct Case {
        int x, y;
        Side side;
    };
    for (const Case& c : {Case{0, 2, Side::Top}, Case{-2, 0, Side::Left}, Case{1, -2, Side::Bottom},
                          Case{2, 1, Side::Right}, Case{0, 0, Side::Null}})
        EXPECT_EQ(Dig::FindRollingDirection(c.x, c.y), c.side) << c.x << "," << c.y;
    int right = 0, top = 0;
    // An even draw gives about 200 each with a standard deviation of 10, so the bound of 150 is
    // five deviations away and chance failures are very unlikely.
    for (int i = 0; i < 400; ++i) {
        const Side s = Dig::FindRollingDirection(1, 1);
        right += s == Side::Right;
        top += s == Side::Top;
    }
    EXPECT_EQ(right + top, 400);
    EXPECT_GT(right, 150);
    EXPECT_GT(top, 150);
}

// A blank shuts its cell off: no crush, no control, a wall and no neighbour on each straight side.
// Even a radius crush returns false and leaves the same block standing.
TEST_F(DigBlockTest, ABlankIsNeitherCrushedNorEnteredAndWalledAllRound) {
    ASSERT_TRUE(Build({"R R R", "R R R", "R R R"}));
    BlockInterface* blank = board->CompatibleCreateBlock(1, 1, IBlockType::DiggingBlank);
    ASSERT_NE(dynamic_cast<DigBlank*>(blank), nullptr);
    EXPECT_EQ(blank->gameObject()->name(), "DigBlank_1x1");
    Slot* s = S(1, 1);
    EXPECT_FALSE(s->canBeCrush);
    EXPECT_FALSE(s->canBeControl);
    for (Side side : Utils::straightSides) {
        EXPECT_TRUE(s->WallMask(side));
        EXPECT_EQ(s->NearSlot(side), nullptr);
    }
    EXPECT_FALSE(board->SlotCrush(1, 1, true, ScoreType::None, false, 0, 0, Side::Null, false, -1));
    EXPECT_EQ(S(1, 1)->GetBlock(), blank);
}
