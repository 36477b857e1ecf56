// The board's frame: the piece kind and place of every corner filling, full boards, holes,
// digging edges and gate openings, the fades; the borders of moving parts; the tutorial frame;
// the connection piece of milk paths.
#include <algorithm>
#include <string>
#include <vector>

#include "board/ConnectionObj.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/TestBlock.h"

using OutlineKind = BoardManager::BoardOutlineType;

class BoardOutlineTest : public BoardTest {
protected:
    // The template name of each piece under the outline group, with its position.
    struct Piece {
        std::string name;
        engine::Vector3 at;
    };
    std::vector<Piece> Pieces() const {
        std::vector<Piece> out;
        engine::GameObject* g = board->BoardOutlineGroup.Get();
        if (!g) return out;
        for (int i = 0; i < g->transform()->childCount(); ++i) {
            engine::Transform* t = g->transform()->GetChild(i);
            out.push_back({t->gameObject()->name(), t->position()});
        }
        return out;
    }
    static std::string Name(OutlineKind k) {
        const std::string& path = BoardManager::PrefabBoardOutlines()[static_cast<size_t>(k)];
        return path.substr(path.rfind('/') + 1);
    }
    int Count(OutlineKind k) const {
        int n = 0;
        for (const Piece& p : Pieces()) n += p.name == Name(k);
        return n;
    }
    bool HasAt(OutlineKind k, const engine::Vector3& at) const {
        for (const Piece& p : Pieces())
            if (p.name == Name(k) && engine::Vector3::Distance(p.at, at) < 0.01f) return true;
        return false;
    }
    std::vector<float> Alphas() const {
        std::vector<float> out;
        if (engine::GameObject* g = board->BoardOutlineGroup.Get())
            for (auto* r : g->GetComponentsInChildren<engine::SpriteRenderer>(true)) out.push_back(r->color.a);
        return out;
    }
};

// Corner (4, 4) with each of the 16 fillings of its four squares, its piece kind, the square
// the piece is placed from and the offset.
TEST_F(BoardOutlineTest, EveryCornerFillingHasItsKindAndPlace) {
    struct Case {
        bool ul, ur, ll, lr;
        OutlineKind kind;
        int rx, ry;
        float ox, oy;
    };
    const Case cases[] = {
        {false, false, false, false, OutlineKind::Null, 0, 0, 0, 0},
        {true, true, true, true, OutlineKind::Null, 0, 0, 0, 0},
        {true, false, false, false, OutlineKind::RoundRB, 3, 4, 20, -20},
        {false, true, false, false, OutlineKind::RoundLB, 4, 4, -20, -20},
        {false, false, true, false, OutlineKind::RoundRT, 3, 3, 20, 20},
        {false, false, false, true, OutlineKind::RoundLT, 4, 3, -20, 20},
        {true, true, false, false, OutlineKind::HB, 4, 4, -34, -34},
        {false, false, true, true, OutlineKind::HT, 4, 3, -34, 34},
        {true, false, true, false, OutlineKind::VR, 3, 4, 34, -34},
        {false, true, false, true, OutlineKind::VL, 4, 4, -34, -34},
        {false, true, true, false, OutlineKind::LT_RB, 3, 4, 15, -15},
        {true, false, false, true, OutlineKind::RT_LB, 4, 4, -15, -15},
        {true, true, true, false, OutlineKind::LT, 4, 3, -15, 15},
        {true, true, false, true, OutlineKind::RT, 3, 3, 15, 15},
        {true, false, true, true, OutlineKind::LB, 4, 4, -15, -15},
        {false, true, true, true, OutlineKind::RB, 3, 4, 15, -15},
    };
    ASSERT_TRUE(Build({"N1"}));  // any board; its squares are set per case below
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        board->boardData->slots = Grid<bool>(9, 9, false);
        board->boardData->slots(3, 4) = c.ul;
        board->boardData->slots(4, 4) = c.ur;
        board->boardData->slots(3, 3) = c.ll;
        board->boardData->slots(4, 3) = c.lr;
        EXPECT_EQ(board->GetOutlineType(4, 4), c.kind);
        board->DrawBoardOutline();
        if (c.kind == OutlineKind::Null) continue;
        EXPECT_TRUE(HasAt(c.kind, board->GetSlotPosition(c.rx, c.ry) + engine::Vector3{c.ox, c.oy, 0}));
    }
}

TEST_F(BoardOutlineTest, AFullRectangleIsFramedAlongItsEdgesOnly) {
    ASSERT_TRUE(Build({"N1 N2 N3", "N4 N5 N6"}));  // 3 x 2 at the bottom left: squares (0..2, 0..1)
    EXPECT_EQ(board->GetOutlineType(0, 0), OutlineKind::RoundLB);
    EXPECT_EQ(board->GetOutlineType(0, 2), OutlineKind::RoundLT);
    EXPECT_EQ(board->GetOutlineType(3, 2), OutlineKind::RoundRT);
    EXPECT_EQ(board->GetOutlineType(3, 0), OutlineKind::RoundRB);
    EXPECT_EQ(board->GetOutlineType(1, 1), OutlineKind::Null) << "inner point";
    EXPECT_EQ(Count(OutlineKind::HB), 2);
    EXPECT_EQ(Count(OutlineKind::HT), 2);
    EXPECT_EQ(Count(OutlineKind::VL), 1);
    EXPECT_EQ(Count(OutlineKind::VR), 1);
    EXPECT_EQ(Pieces().size(), 10u);
}

TEST_F(BoardOutlineTest, AHoleGetsInnerCorners) {
    ASSERT_TRUE(Build({"N1 N2 N3", "N4 0 N6", "N1 N2 N3"}));  // hole at (1, 1)
    EXPECT_EQ(board->GetOutlineType(1, 2), OutlineKind::LT) << "upper-left corner of the hole";
    EXPECT_EQ(board->GetOutlineType(2, 2), OutlineKind::RT);
    EXPECT_EQ(board->GetOutlineType(1, 1), OutlineKind::LB);
    EXPECT_EQ(board->GetOutlineType(2, 1), OutlineKind::RB);
}

TEST_F(BoardOutlineTest, ADiggingBoardHasSquareCorners) {
    ASSERT_TRUE(Build({"N1 N2 N3", "N4 N5 N6"}, GoalTarget::Digging));
    // Every square of a digging board is a cell: the whole 9 x 9 is framed.
    EXPECT_EQ(Count(OutlineKind::LB_Edge), 1);
    EXPECT_EQ(Count(OutlineKind::LT_Edge), 1);
    EXPECT_EQ(Count(OutlineKind::RT_Edge), 1);
    EXPECT_EQ(Count(OutlineKind::RB_Edge), 1);
    EXPECT_EQ(Count(OutlineKind::RoundLB) + Count(OutlineKind::RoundLT) + Count(OutlineKind::RoundRT) + Count(OutlineKind::RoundRB), 0);
}

// A gate on the top row turns the two rounded corners above its cell into upright pieces.
TEST_F(BoardOutlineTest, AGateOpensTheFrame) {
    road = "48:-1-1";
    std::vector<std::string> rows(9, "N1 N2 N3 N4 N5 N6 N1 N2 N3");
    rows[0] = "0 0 0 0 N1 0 0 0 0";
    ASSERT_TRUE(Build(rows, GoalTarget::Lollimere));
    EXPECT_TRUE(HasAt(OutlineKind::VL, board->GetSlotPosition(4, 8) + engine::Vector3{-34, 34, 0}));
    EXPECT_TRUE(HasAt(OutlineKind::VR, board->GetSlotPosition(4, 8) + engine::Vector3{34, 34, 0}));
    EXPECT_EQ(Count(OutlineKind::RoundLT) + Count(OutlineKind::RoundRT), 2) << "only the row's own two top corners stay round";
}

TEST_F(BoardOutlineTest, TheOutlineFadesInAtBuildAndAFadeOutWinsOverAFadeIn) {
    ASSERT_TRUE(Build({"N1 N2 N3", "N4 N5 N6"}));
    for (float a : Alphas()) EXPECT_LT(a, 0.5f) << "drawn transparent";
    RunFor(0.6);
    for (float a : Alphas()) EXPECT_FLOAT_EQ(a, 1.0f) << "faded in once built";
    board->OffBoardOutline();
    board->FadeBoardOutline(true);
    RunFor(0.2);
    board->FadeBoardOutline(false);
    RunFor(0.6);
    ASSERT_FALSE(Alphas().empty());
    for (float a : Alphas()) EXPECT_FLOAT_EQ(a, 0.0f);
}

// A part reaching past the board's edge gets borders only on its squares that exist.
TEST_F(BoardOutlineTest, PartBordersFollowThePartAndSkipSquaresOffTheBoard) {
    std::vector<std::string> rows(9, "N1 N2 N3 N4 N5 N6 N1 N2 N3");
    moving = "4474:22,7888:33";
    ASSERT_TRUE(Build(rows));
    auto& parts = board->boardData->listMovingSlot;
    EXPECT_EQ(parts[0].listEffects.size(), 8u) << "a 2 x 2 part: two sides of each of its cells";
    // 3 x 3 at (7, 8) covers only (7..8, 6..8): its right and top edges are the board's.
    EXPECT_EQ(parts[1].listEffects.size(), 10u);
    parts[0].ClearEffects();
    EXPECT_TRUE(parts[0].listEffects.empty());
}

TEST_F(BoardOutlineTest, OnlyNeighbourTutorialCellsAreFramed) {
    struct Case {
        int x1, y1, x2, y2;
        bool framed;
    };
    const Case cases[] = {{2, 4, 3, 4, true}, {3, 5, 3, 4, true}, {2, 4, 4, 4, false},
                          {2, 4, 3, 5, false}, {-1, 4, 3, 4, false}};
    std::vector<std::string> rows(9, "N1 N2 N3 N4 N5 N6 N1 N2 N3");
    ASSERT_TRUE(Build(rows));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " " + std::to_string(c.x2) + "," + std::to_string(c.y2));
        board->RemoveTutorialOutlineEffect();
        MapBoardData& d = *board->boardData;
        d.tutorial1X = c.x1, d.tutorial1Y = c.y1, d.tutorial2X = c.x2, d.tutorial2Y = c.y2;
        board->DrawTutorialOutlineEffect();
        EXPECT_EQ(board->enabledTutorialOutlineEffect, c.framed);
        EXPECT_EQ(board->objTutorialEffects.size(), c.framed ? 6u : 0u);
        EXPECT_EQ(board->objTutorialGuideCursor.Get() != nullptr, c.framed);
    }
    // The hand swipes between the two cells; the turn start takes the frame away.
    board->boardData->tutorial1X = 2, board->boardData->tutorial1Y = 4;
    board->boardData->tutorial2X = 3, board->boardData->tutorial2Y = 4;
    board->DrawTutorialOutlineEffect();
    RunFor(1.5);
    ASSERT_NE(board->objTutorialGuideCursor.Get(), nullptr);
    EXPECT_NEAR(board->objTutorialGuideCursor->transform()->position().y, board->GetSlotPosition(3, 4).y, 40.0f);
    game->TurnStart();
    EXPECT_FALSE(board->enabledTutorialOutlineEffect);
    EXPECT_TRUE(board->objTutorialEffects.empty());
    EXPECT_EQ(board->objTutorialGuideCursor.Get(), nullptr);
}

// A connection piece survives crushes and neighbouring matches; milk reaching it frees its
// cell once and counts its goal; chips above fall in.
TEST_F(BoardOutlineTest, AConnectionPieceLeavesOnlyWithMilk) {
    road = "40:-1-1";
    ASSERT_TRUE(Build({"N1 N2 N3 N4 N5 N6 N1 N2 N3", "N4 N5 N6 N1 N2 N3 N4 N5 N6", "N1 N2 N3 N4 N5 N6 N1 N2 N3",
                       "N4 N5 N6 N1 N2 N3 N4 N5 N6", "N1 N2 N3 N4 N5 N6 N1 N2 N3", "N4 N5 N6 N1 N2 N3 N4 N5 N6",
                       "N1 N2 N3 N4 N5 N6 N1 N2 N3", "N4 N5 N6 N1 E N3 N4 N5 N6", "N1 N2 N3 N4 N5 N6 N1 N2 N3"},
                      GoalTarget::Lollimere));
    Slot* cell = S(4, 1);
    ASSERT_EQ(cell->GetChip(), nullptr);
    engine::GameObject* obj = engine::GameObject::Create("Connection");
    auto* link = obj->AddComponent<ConnectionObj>();
    link->slot = cell;
    link->blockType = IBlockType::None;
    cell->SetBlock(link);
    link->Initialize();
    EXPECT_FALSE(cell->gravity);
    EXPECT_FALSE(link->EnableBoosterHammer() || link->EnableBoosterCandyPack() || link->EnableBoosterCandyCrane());
    board->SlotCrush(4, 1, true, ScoreType::None, true, 0, 0, Side::Null, false, -1);
    board->SlotCrush(4, 2, true, ScoreType::None, true, 0, 0, Side::Null, false, -1);
    RunFor(1.0);
    EXPECT_EQ(cell->GetBlock(), link) << "crushes leave it";
    EXPECT_EQ(cell->GetChip(), nullptr);
    game->isPlaying = true;
    game->CheckLollimere(4, 1);
    link->Rescue();
    EXPECT_TRUE(cell->gravity);
    EXPECT_EQ(cell->GetBlock(), nullptr);
    EXPECT_EQ(game->throwingCollectItemCount, 1) << "thrown once";
    RunFor(2.0);
    EXPECT_NE(cell->GetChip(), nullptr) << "the chip above fell in";
}

// The hint shows the tutorial swap while its frame is up, and the board's own choice after.
TEST_F(BoardOutlineTest, TheHintShowsTheTutorialSwapWhileItsFrameIsUp) {
    // The framed pair (5, 1)-(6, 1) makes a line of three; (2, 0) up makes one of four.
    ASSERT_TRUE(Build({"N5 N2 N6 N2 N6 N2 N6", "N4 N6 N1 N3 N3 N5 N3", "N1 N1 N2 N1 N6 N5 N4"}));
    ASSERT_TRUE(Settle());
    MapBoardData& d = *board->boardData;
    d.tutorial1X = 5, d.tutorial1Y = 1, d.tutorial2X = 6, d.tutorial2Y = 1;
    board->DrawTutorialOutlineEffect();
    game->isPlaying = true;
    ASSERT_TRUE(game->ChooseHint());
    ASSERT_TRUE(game->bestMove);
    const bool tutorialPair = game->bestMove->fromY == 1 && game->bestMove->toY == 1 &&
                              std::min(game->bestMove->fromX, game->bestMove->toX) == 5;
    EXPECT_TRUE(tutorialPair) << game->bestMove->fromX << "," << game->bestMove->fromY;
    board->RemoveTutorialOutlineEffect();
    game->SetBestMovesNull();
    ASSERT_TRUE(game->ChooseHint());
    EXPECT_FALSE(game->bestMove->fromY == 1 && game->bestMove->toY == 1 &&
                 std::min(game->bestMove->fromX, game->bestMove->toX) == 5)
        << "without the frame the line of four wins";
}
