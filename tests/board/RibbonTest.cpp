// Ribbon lines: the walks along a line, knots untied one per hit and the cut that rolls the
// line up once its last knot is gone.
#include <map>
#include <string>
#include <vector>

#include "board/blocks/Ribbon.h"
#include "tests/board/BoardFixture.h"

namespace {
// Counts the roll-ups a piece starts.
class CountingRibbon : public Ribbon {
public:
    int rollUps = 0;
    void BlockCrush(int fromCrushId, int subId) override {
        if (knotLevel <= 0 && CanRemoveRibbon && !destroying) ++rollUps;
        Ribbon::BlockCrush(fromCrushId, subId);
    }
};
}  // namespace

class RibbonTest : public BoardTest {
protected:
    // Pieces on the given cells, each linked to the one before (prev) and after (next).
    std::vector<CountingRibbon*> Line(const std::vector<std::pair<int, int>>& cells,
                                      const std::vector<std::string>& codes, bool closed = false) {
        std::vector<CountingRibbon*> line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            Slot* s = S(cells[i].first, cells[i].second);
            engine::GameObject* obj = engine::GameObject::Create("Ribbon");
            auto* r = obj->AddComponent<CountingRibbon>();
            obj->transform()->SetPosition(s->transform()->position());
            r->blockType = IBlockType::Ribbon;
            r->slot = s;
            s->SetBlock(r);
            r->Initialize(codes[i]);
            line.push_back(r);
        }
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            line[i]->nextRibbon = line[i + 1];
            line[i + 1]->prevRibbon = line[i];
        }
        if (closed) {
            line.back()->nextRibbon = line.front();
            line.front()->prevRibbon = line.back();
        }
        return line;
    }
    void Hit(int x, int y, bool radius = false) {
        board->SlotCrush(x, y, radius, ScoreType::None, false, 0, -1, Side::Null, false, -1);
    }
    int Standing() const {
        int n = 0;
        for (Slot* s : board->AllSlots())
            if (dynamic_cast<Ribbon*>(s->GetBlock())) ++n;
        return n;
    }
    static const std::vector<std::string> kRow;
};

const std::vector<std::string> RibbonTest::kRow{"E E E E E", "E E E E E"};

TEST_F(RibbonTest, TheLineCheckFailsOnAKnotEitherWayAndEndsOnAClosedLine) {
    ASSERT_TRUE(Build(kRow));
    auto line = Line({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {"ST", "H", "H", "H", "ST"});
    EXPECT_FALSE(board->CheckCanRemoveRibbonBlock(0, 0, nullptr));
    EXPECT_TRUE(board->CheckCanRemoveRibbonBlock(0, 0, line[2]));
    for (int knotted : {0, 4, 2}) {
        line[static_cast<size_t>(knotted)]->knotLevel = 1;
        // The piece's own knot is not on the walks.
        EXPECT_EQ(board->CheckCanRemoveRibbonBlock(0, 0, line[2]), knotted == 2) << knotted;
        line[static_cast<size_t>(knotted)]->knotLevel = 0;
    }
    auto loop = Line({{0, 1}, {1, 1}, {2, 1}}, {"H", "H", "H"}, true);
    EXPECT_TRUE(board->CheckCanRemoveRibbonBlock(0, 0, loop[0]));
    loop[1]->knotLevel = 2;
    EXPECT_FALSE(board->CheckCanRemoveRibbonBlock(0, 0, loop[0]));
}

TEST_F(RibbonTest, RelinkingTurnsTheLineOutwardFromAPieceUpToAKnot) {
    ASSERT_TRUE(Build(kRow));
    auto l = Line({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {"ST", "H", "H", "H", "ST"});
    // Piece 1 points the other way round.
    l[1]->prevRibbon = l[2];
    l[1]->nextRibbon = l[0];
    l[4]->knotLevel = 1;
    board->ReplaceRibbonLink(0, 0, l[2]);
    EXPECT_EQ(l[1]->nextRibbon.Get(), l[2]);
    EXPECT_EQ(l[1]->prevRibbon.Get(), l[0]);
    EXPECT_EQ(l[0]->nextRibbon.Get(), l[1]);
    EXPECT_EQ(l[0]->prevRibbon.Get(), nullptr);
    EXPECT_EQ(l[3]->prevRibbon.Get(), l[2]);
    EXPECT_EQ(l[3]->nextRibbon.Get(), l[4]);
    // The knotted end is left as it was.
    EXPECT_EQ(l[4]->prevRibbon.Get(), l[3]);
    EXPECT_EQ(l[4]->nextRibbon.Get(), nullptr);
}

TEST_F(RibbonTest, ALineIsCutOnlyAfterItsLastKnotAndRollsUpEveryPiece) {
    ASSERT_TRUE(Build(kRow));
    auto l = Line({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {"ST", "H", "H", "H", "ST"});
    l[1]->CreateKnot(1, "H");
    l[3]->CreateKnot(2, "H");
    EXPECT_TRUE(l[1]->EnableBoosterHammer());
    EXPECT_FALSE(l[2]->EnableBoosterHammer());
    game->EventCounter();
    Hit(1, 0);
    RunFor(1.5);
    EXPECT_EQ(l[1]->knotLevel, 0);
    EXPECT_EQ(Standing(), 5) << "a knot is left elsewhere on the line";
    // An untied piece waits for the cut: a hit does nothing.
    Hit(1, 0);
    Hit(2, 0);
    RunFor(1.5);
    EXPECT_EQ(Standing(), 5);
    Hit(3, 0);
    RunFor(1.0);
    EXPECT_EQ(l[3]->knotLevel, 1);
    EXPECT_EQ(l[3]->dicKnot.count(1), 1u) << "the next knot shows after the untie";
    EXPECT_EQ(Standing(), 5);
    // Hits on the same event all count.
    Hit(3, 0);
    RunFor(1.0);
    EXPECT_EQ(Standing(), 5) << "the cut waits for its effect";
    RunFor(3.0);
    EXPECT_EQ(Standing(), 0);
    for (int x = 0; x < 5; ++x) {
        EXPECT_TRUE(S(x, 0)->gravity) << x;
        EXPECT_EQ(board->boardData->blocks(x, 0), IBlockType::None) << x;
    }
}

TEST_F(RibbonTest, TheCutReachesEachPieceOfAClosedLineOnce) {
    ASSERT_TRUE(Build(kRow));
    auto l = Line({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {"TR", "TL", "BL", "BR"}, true);
    std::vector<engine::Ref<CountingRibbon>> refs(l.begin(), l.end());
    l[0]->CreateKnot(1, "TR");
    game->EventCounter();
    Hit(0, 0);
    std::map<int, int> rolls;
    // Counts are read every frame: a piece is gone once it has rolled up.
    for (int f = 0; f < 250; ++f) {
        for (std::size_t i = 0; i < refs.size(); ++i)
            if (CountingRibbon* r = refs[i].Get()) rolls[static_cast<int>(i)] = r->rollUps;
        Frame();
    }
    EXPECT_EQ(Standing(), 0);
    EXPECT_EQ(rolls[0], 0) << "the piece that starts the cut does not roll";
    for (int i = 1; i < 4; ++i) EXPECT_EQ(rolls[i], 1) << i;
}

TEST_F(RibbonTest, OnlyAKnottedPieceIsHitFromBesideIt) {
    ASSERT_TRUE(Build(kRow));
    auto l = Line({{1, 0}, {2, 0}}, {"ST", "ST"});
    l[0]->CreateKnot(2, "H");
    game->EventCounter();
    // The empty cells left of and above the pieces crush with radius.
    Hit(0, 0, true);
    Hit(2, 1, true);
    EXPECT_EQ(l[0]->knotLevel, 1);
    RunFor(2.0);
    EXPECT_EQ(Standing(), 2);
}
