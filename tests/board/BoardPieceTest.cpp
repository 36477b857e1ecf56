// Chip life cycle, specials, crush and score, the factory and the cell moves.
#include <cmath>
#include <functional>

#include "board/cells/RockCandy.h"
#include "board/chips/CandyChip.h"
#include "board/chips/SimpleBomb.h"
#include "board/chips/SimpleChip.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/TestBlock.h"

namespace {
// Equal colours sit six apart, so the row on its own rests without a match and no swap within it
// makes one. N1 has colour id 0, N2 has 1 and so on, which is why later checks compare ids from 0.
const std::string kRow = "N1 N2 N3 N4 N5 N6 N1 N2 N3";
// The same sequence shifted by three. Build takes its rows from the top down, so {kRowB, kRow}
// puts this one at y = 1, where each chip differs in colour from the one below it.
const std::string kRowB = "N4 N5 N6 N1 N2 N3 N4 N5 N6";
}  // namespace

// The gravity counter holds one count for each falling chip, so two new chips give 2. Even a chip
// spawned exactly on its cell starts out as moving, and it gives its count back once its first
// Update has landed it.
TEST_F(BoardTest, APieceSpawnedOnItsCellLandsInItsFirstFrame) {
    ASSERT_TRUE(Build({"N1 N2"}));
    EXPECT_EQ(game->gravity, 2);
    EXPECT_TRUE(C(0, 0)->move);
    Frame();  // Start
    Frame();  // first Update: lands
    EXPECT_EQ(game->gravity, 0);
    EXPECT_FALSE(C(0, 0)->move);
    EXPECT_EQ(C(0, 0)->velocity, 0);
}

// Whichever way a chip leaves the board, it has to give back what it holds in gravity and
// matching. A count left behind would keep gates such as CanIWait closed for good.
TEST_F(BoardTest, EveryRemovalPathGivesTheCountersBackAndCountsTheCrushOnce) {
    struct Case {
        const char* name;
        std::function<void(BoardTest&, Chip*)> remove;
    };
    const Case cases[] = {
        {"crush", [](BoardTest& t, Chip*) {
             t.board->SlotCrush(1, 0, false, ScoreType::Match3, true, 0, -1, Side::Null, false, -1);
         }},
        {"hide", [](BoardTest&, Chip* c) { c->HideChip(true); }},
        {"destroy twice", [](BoardTest&, Chip* c) {
             c->DestroyChip(-1, Side::Null, false);
             // The second call meets a chip already being destroyed and must change nothing. If it
             // counted again, the check below would see before + 2.
             c->DestroyChip(-1, Side::Null, false);
         }},
        {"replace by a special", [](BoardTest& t, Chip*) { t.board->AddPowerup(1, 0, Powerup::SimpleBomb, -1); }},
    };
    for (const Case& c : cases) {
        // Each case needs a new board, since the removal before it took away or replaced the chip
        // at (1, 0).
        ASSERT_TRUE(Build({kRow}));
        Frames(2);
        ASSERT_TRUE(Settle());
        Chip* chip = C(1, 0);
        ASSERT_NE(chip, nullptr);
        const int before = game->GemCrushCount;
        c.remove(*this, chip);
        ASSERT_TRUE(Settle()) << c.name;
        RunFor(0.5);
        EXPECT_EQ(game->gravity, 0) << c.name;
        EXPECT_EQ(game->matching, 0) << c.name;
        if (std::string(c.name) != "replace by a special") {
            EXPECT_EQ(game->GemCrushCount, before + 1) << c.name;
        }
        // Fails only for an object that is spawned but has no cell, which is a leaked piece. A
        // chip back in its pool passes, and so does one that was spawned again into a cell.
        EXPECT_FALSE(engine::PoolManager::IsSpawned(chip->gameObject()) && chip->GetSlot() == nullptr) << c.name;
    }
}

// The setter has to compare with the present state before it touches the shared counter. The calls
// true, true, false, false must give 1, 1, 0, 0; counting each call would reach 2.
TEST_F(BoardTest, IsMatchingMovesTheCounterOnlyOnAChange) {
    ASSERT_TRUE(Build({"N1"}));
    Chip* c = C(0, 0);
    c->SetIsMatching(true);
    c->SetIsMatching(true);
    EXPECT_EQ(game->matching, 1);
    c->SetIsMatching(false);
    c->SetIsMatching(false);
    EXPECT_EQ(game->matching, 0);
}

TEST_F(BoardTest, MutekiEndsAfterItsTimeOrWhenTheBoardIsReady) {
    ASSERT_TRUE(Build({"N1"}));
    Frames(2);
    Chip* c = C(0, 0);
    game->animate = 1;  // the board can't match
    // With animate at 1 CanIMatch is false, so only the timer can end the state: it still holds
    // after 0.38 s and is over after 0.44 s in all.
    c->SetMutekiTime(0.4f);
    RunFor(0.38);
    EXPECT_TRUE(c->isMuteki);
    RunFor(0.06);
    EXPECT_FALSE(c->isMuteki);
    game->animate = 0;
    // The same 0.4 s again, but now the board can match, so a single frame is enough to end it.
    c->SetMutekiTime(0.4f);
    Frame();
    EXPECT_FALSE(c->isMuteki);
}

TEST_F(BoardTest, ACrushOnACellWithABlockHitsTheBlockAndKeepsTheChip) {
    ASSERT_TRUE(Build({kRow}));
    Frames(2);
    TestBlock* b = TestBlock::Place(S(2, 0));
    Chip* c = C(2, 0);
    board->SlotCrush(2, 0, false, ScoreType::Match3, true, 0, -1, Side::Null, false, -1);
    // The chip's own crush hands the hit to the block, then the cell's block is hit.
    EXPECT_EQ(b->count, 2);
    // It must be the same chip object. The block takes both hits, so the chip is neither replaced
    // nor marked for destruction.
    EXPECT_EQ(C(2, 0), c);
    EXPECT_FALSE(c->destroing);
}

TEST_F(BoardTest, CrushReachesCoverThenChipAndScoresIt) {
    // B2 builds a cover of level 2. One crush takes one level off it and still goes through to the
    // chip below, which scores 60.
    ASSERT_TRUE(Build({"N1:B2 N2"}));
    Frames(2);
    Slot* s = S(0, 0);
    ASSERT_TRUE(s->IsExistRockCandy());
    EXPECT_EQ(s->rockCandy->Level(), 2);
    board->SlotCrush(0, 0, false, ScoreType::Match3, true, 0, -1, Side::Null, false, -1);
    EXPECT_EQ(s->rockCandy->Level(), 1);
    EXPECT_TRUE(C(0, 0)->destroing);
    EXPECT_EQ(game->Score, 60);
    // A cell that can't be crushed absorbs the whole hit.
    S(1, 0)->canBeCrush = false;
    // The call returns false, and the total stays at the 60 points of the first crush.
    EXPECT_FALSE(board->SlotCrush(1, 0, true, ScoreType::Match3, true, 0, -1, Side::Null, false, -1));
    EXPECT_FALSE(C(1, 0)->destroing);
    EXPECT_EQ(game->Score, 60);
}

TEST_F(BoardTest, RadiusReachesNeighbourBlocksOnlyFromABlocklessCell) {
    ASSERT_TRUE(Build({"E E E", "E E E", "E E E"}));
    TestBlock* top = TestBlock::Place(S(1, 2));
    TestBlock* right = TestBlock::Place(S(2, 1));
    // With near off this block ignores a crush on a neighbouring cell, so the hit at (1, 1)
    // reaches the block above but not the one to the right.
    right->near = false;
    board->SlotCrush(1, 1, true, ScoreType::Match3, true, 0, -1, Side::Null, false, -1);
    EXPECT_EQ(top->count, 1);
    EXPECT_EQ(right->count, 0);
    // Under a chocolate jail the radius is off: only the jail is hit.
    TestBlock* jail = TestBlock::Place(S(1, 1), IBlockType::ChocolateJail);
    board->SlotCrush(1, 1, true, ScoreType::Match3, true, 0, -1, Side::Null, false, -1);
    EXPECT_EQ(jail->count, 1);
    // Still 1 from the crush before the jail was placed; a radius that ignored the jail would make
    // it 2.
    EXPECT_EQ(top->count, 1);
}

TEST_F(BoardTest, AMutekiChipIsKeptWhileItsBlockIsHit) {
    ASSERT_TRUE(Build({"N1"}));
    Frames(2);
    game->animate = 1;
    C(0, 0)->SetMutekiTime(0.4f);
    TestBlock* b = TestBlock::Place(S(0, 0));
    board->SlotCrush(0, 0, false, ScoreType::Match3, true, 0, -1, Side::Null, false, -1);
    // One hit, where an ordinary chip under a block leads to two: the muteki chip does not hand
    // its own crush on, so only the hit on the cell arrives.
    EXPECT_EQ(b->count, 1);
    EXPECT_FALSE(C(0, 0)->destroing);
    EXPECT_EQ(game->Score, 0);
}

// The call is worth 280 here. Outside bonus time the combo multiplies it, 280 x 2 = 560; in bonus
// time the combo of 2 is left out, so the total grows by 280 to 840.
TEST_F(BoardTest, ScoreTakesTheComboOutsideBonusTime) {
    ASSERT_TRUE(Build({"N1"}));
    EXPECT_EQ(ScoreManager::GetScoreUnit(ScoreType::None), 0);
    game->ComboCount = 2;
    board->SetScore(0, 0, ScoreType::MakeItem5x1, 0, 4);
    EXPECT_EQ(game->Score, 560);
    game->isBonusTime = true;
    board->SetScore(0, 0, ScoreType::MakeItem5x1, 0, 4);
    EXPECT_EQ(game->Score, 840);
    board->SetScore(5, 5, ScoreType::Match3, 0, 0);  // no cell: nothing
    EXPECT_EQ(game->Score, 840);
}

// With 1.0 passed in, the time is the cube root of the straight distance in squares: 1 square
// takes 1, 8 take 2, and (0, 0) to (8, 1) takes the cube root of sqrt(65), about 2.005.
TEST_F(BoardTest, MoveSlotTimesGrowWithTheCubeRootOfTheDistance) {
    const std::string row = "R R R R R R R R R";
    ASSERT_TRUE(Build({row, row}));
    EXPECT_FLOAT_EQ(board->MoveSlot(0, 0, 0, 0, 1.0f, engine::Ease::Linear), 0.0f);
    ASSERT_TRUE(Build({"0 0 0 0 0 0 0 0 0", row}));
    Slot* s = S(0, 0);
    const int id = board->boardData->chips(0, 0);
    EXPECT_NEAR(board->MoveSlot(0, 0, 0, 1, 1.0f, engine::Ease::Linear), 1.0f, 1e-4);
    // No frame has run since the call: the cell table and the level data show the new square at
    // once, and only the returned time tells how long the movement takes. The square left behind
    // has no cell and the chip id -1.
    EXPECT_EQ(board->GetSlot(0, 1), s);
    EXPECT_EQ(board->boardData->chips(0, 1), id);
    EXPECT_EQ(board->boardData->chips(0, 0), -1);
    EXPECT_FALSE(board->boardData->slots(0, 0));
    // MoveSlot changed the layout, so the board is built again before the next move from (0, 0).
    ASSERT_TRUE(Build({"0 0 0 0 0 0 0 0 0", row}));
    EXPECT_NEAR(board->MoveSlot(0, 0, 8, 1, 1.0f, engine::Ease::Linear),
                std::cbrt(std::sqrt(64.0 + 1.0)), 1e-3);
    ASSERT_TRUE(Build({"0 0 0 0 0 0 0 0 0", row}));
    // Eight squares take twice as long as one.
    EXPECT_NEAR(board->MoveSlot(0, 0, 8, 0, 1.0f, engine::Ease::Linear), 2.0f, 1e-4);
    EXPECT_FLOAT_EQ(board->MoveSlot(4, 1, 5, 1, 1.0f, engine::Ease::Linear), 1.0f);  // empty square
}

TEST_F(BoardTest, TheFactoryNamesItsPiecesAndRefusesUnknownColours) {
    ASSERT_TRUE(Build({"E E E E E E"}));
    struct Case {
        Chip* chip;
        const char* name;
        ChipType type;
    };
    engine::Vector3 p = S(0, 0)->transform()->position();
    // Each piece gets a cell of its own, x = 0 to 5, so none takes another's place.
    const Case cases[] = {
        {board->GetNewSimpleChip(0, 0, p, 4), "Chip_Blue", ChipType::SimpleChip},
        {board->GetNewBomb(1, 0, p, 0, false), "Bomb_Red", ChipType::SimpleBomb},
        {board->GetNewColorHBomb(2, 0, p, 4, false), "ColorHBombBlue", ChipType::HBomb},
        {board->GetNewColorVBomb(3, 0, p, 2, false), "ColorVBombYellow", ChipType::VBomb},
        {board->GetNewRainbowBomb(4, 0, p, false), "RainbowBomb", ChipType::RainbowBomb},
        {board->GetNewPlusMoveChip(5, 0, p, 5), "PMChip_Purple", ChipType::SimpleChip},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.chip, nullptr) << c.name;
        EXPECT_EQ(c.chip->gameObject()->name(), c.name);
        EXPECT_EQ(c.chip->chipType, c.type);
    }
    // These are the first values below and above the valid colour ids 0 to 5. Callers get null for
    // them and have to check for it.
    for (int bad : {-1, 6}) {
        EXPECT_EQ(board->GetNewSimpleChip(0, 0, p, bad), nullptr);
        EXPECT_EQ(board->GetNewBomb(0, 0, p, bad, false), nullptr);
        EXPECT_EQ(board->GetNewColorHBomb(0, 0, p, bad, false), nullptr);
    }
    // A piece for a square without a cell goes straight back to its pool.
    const int spawned = engine::PoolManager::GetPool("Blocks")->SpawnedCount();
    EXPECT_EQ(board->GetNewSimpleChip(8, 8, p, 1), nullptr);
    // An equal count shows that the refused call kept no object; a leaked piece would make it one
    // higher.
    EXPECT_EQ(engine::PoolManager::GetPool("Blocks")->SpawnedCount(), spawned);
    EXPECT_EQ(board->GetNewStone(0, 0, p), nullptr);
}

TEST_F(BoardTest, AddPowerupKeepsTheColourAndTheOldChipWhenNoPieceExists) {
    ASSERT_TRUE(Build({"N1 E N3 N4 N5 N6"}));
    Frames(2);
    // A colour of -1 asks for the colour of the chip already in the cell, here N1 with id 0.
    Chip* bomb = board->AddPowerup(0, 0, Powerup::SimpleBomb, -1);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->chipType, ChipType::SimpleBomb);
    EXPECT_EQ(bomb->id, 0);
    EXPECT_EQ(C(0, 0), bomb);
    Chip* onEmpty = board->AddPowerup(1, 0, Powerup::ColorVBomb, -1);
    ASSERT_NE(onEmpty, nullptr);
    // An empty cell has no colour to keep, so one from 0 to 3 is picked.
    EXPECT_TRUE(onEmpty->id >= 0 && onEmpty->id < 4);
    // Kinds without a piece leave the chip as it was.
    Chip* yellow = C(2, 0);
    // AddPowerup must know that a kind has no piece before it removes the old chip, or the cell
    // would end up empty.
    for (Powerup p : {Powerup::CrossBomb, Powerup::ColorDiagonalRBomb, Powerup::ColorDiagonalLBomb})
        EXPECT_EQ(board->AddPowerup(2, 0, p, -1), nullptr);
    EXPECT_EQ(C(2, 0), yellow);
    EXPECT_FALSE(yellow->destroing);
    // A candy chip, a rainbow chip (no colour) and a bring-down piece (counted).
    Chip* candy = board->AddPowerup(3, 0, Powerup::CandyChip, -1);
    ASSERT_NE(candy, nullptr);
    EXPECT_NE(dynamic_cast<CandyChip*>(candy), nullptr);
    Chip* rainbow = board->AddPowerup(4, 0, Powerup::RainbowBomb, 2);
    ASSERT_NE(rainbow, nullptr);
    // A rainbow bomb has no colour, so the 2 passed in is dropped.
    EXPECT_EQ(rainbow->id, -1);
    const int created = game->createdBringDownCount;
    EXPECT_NE(board->AddPowerup(5, 0, Powerup::BringDownObject, -1), nullptr);
    EXPECT_EQ(game->createdBringDownCount, created + 1);
    EXPECT_EQ(board->AddPowerup(7, 7, Powerup::SimpleBomb, -1), nullptr);
}

// Each round works on what the last one left at (0, 0), and null is a valid outcome. About 100 of
// the 300 rounds fall to each result with a standard deviation of about 8; the tolerance of 0.1 is
// 30 rounds, so a failure by chance is rare.
TEST_F(BoardTest, ARandomLineBombIsHorizontalVerticalOrNothingAThirdEach) {
    ASSERT_TRUE(Build({"N1"}));
    int h = 0, v = 0, none = 0;
    for (int i = 0; i < 300; ++i) {
        Chip* c = board->AddPowerup(0, 0, Powerup::ColorRandomLineBomb, 0);
        if (!c) ++none;
        else if (c->chipType == ChipType::HBomb) ++h;
        else if (c->chipType == ChipType::VBomb) ++v;
    }
    EXPECT_NEAR(h / 300.0, 1 / 3.0, 0.1);
    EXPECT_NEAR(v / 300.0, 1 / 3.0, 0.1);
    EXPECT_NEAR(none / 300.0, 1 / 3.0, 0.1);
}

TEST_F(BoardTest, ALineBombHitAlongItsLineFiresAcross) {
    ASSERT_TRUE(Build({kRowB, kRow}));
    Frames(2);
    board->AddPowerup(2, 0, Powerup::ColorHBomb, -1);
    // Side::Right runs along the bomb's own row, so it has to become a vertical bomb before it
    // fires. The chip is read from the cell again afterwards, as the one AddPowerup returned may
    // have been replaced.
    board->SlotCrush(2, 0, false, ScoreType::Match3, true, 0, -1, Side::Right, false, -1);
    Chip* fired = C(2, 0);
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->chipType, ChipType::VBomb);
    EXPECT_TRUE(fired->destroing);
    // Hit across its line it stays what it is.
    board->AddPowerup(5, 0, Powerup::ColorHBomb, -1);
    board->SlotCrush(5, 0, false, ScoreType::Match3, true, 0, -1, Side::Top, false, -1);
    EXPECT_EQ(C(5, 0)->chipType, ChipType::HBomb);
}

TEST_F(BoardTest, AHorizontalLineBombInColumnZeroTakesEightStepsToTheRight) {
    ASSERT_TRUE(Build({"E E E E E E E E E"}));
    for (int x = 1; x < 9; ++x) TestBlock::Place(S(x, 0));
    TestBlock* own = TestBlock::Place(S(0, 0));
    Chip* bomb = board->GetNewColorHBomb(0, 0, S(0, 0)->transform()->position(), 3, false);
    ASSERT_NE(bomb, nullptr);
    // The bomb sits under a block; fire it directly.
    TestBlock::hits.clear();
    bomb->DestroyChip(3, Side::Null, true);
    std::vector<std::pair<int, double>> times;
    double t = 0;
    // Forty frames of 0.02 s make 0.8 s, well over the 0.32 s that eight steps of 0.04 s need.
    // Hits that are new in a frame get the time at its end.
    for (int i = 0; i < 40; ++i) {
        size_t before = TestBlock::hits.size();
        Frame();
        t += 0.02;
        for (size_t k = before; k < TestBlock::hits.size(); ++k) times.emplace_back(TestBlock::hits[k].first, t);
    }
    ASSERT_EQ(times.size(), 9u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(times[static_cast<size_t>(i)].first, i + 1);
    for (int i = 1; i < 8; ++i)
        EXPECT_NEAR(times[static_cast<size_t>(i)].second - times[static_cast<size_t>(i - 1)].second, 0.04, 1e-6);
    EXPECT_EQ(times[8].first, 0);  // its own cell last
    EXPECT_EQ(own->count, 1);
    EXPECT_EQ(game->matching, 0);
}

// The diamond holds the cells at most two steps away, counted along x and y. From the corner six
// are on the board: the bomb's own, two to the right, two up and the diagonal (1, 1). The bomb's
// cell then comes a second time.
TEST_F(BoardTest, ACornerBombCrushesItsDiamondInsideTheBoardInOrder) {
    ASSERT_TRUE(Build({"E E E", "E E E", "E E E"}));
    for (Slot* s : board->AllSlots()) TestBlock::Place(s);
    Chip* bomb = board->GetNewBomb(0, 0, S(0, 0)->transform()->position(), 1, false);
    TestBlock::hits.clear();
    bomb->DestroyChip(1, Side::Null, true);
    RunFor(1.0);
    const std::vector<std::pair<int, int>> want{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}, {0, 0}};
    EXPECT_EQ(TestBlock::hits, want);
    EXPECT_EQ(game->matching, 0);
    EXPECT_FALSE(engine::PoolManager::IsSpawned(bomb->gameObject()));
}

// On 5 x 5 the diamond just fits: 1 centre, 4 cells at one step and 8 at two steps.
TEST_F(BoardTest, ACentredBombCrushesThirteenCells) {
    const std::string row = "E E E E E";
    ASSERT_TRUE(Build({row, row, row, row, row}));
    for (Slot* s : board->AllSlots()) TestBlock::Place(s);
    Chip* bomb = board->GetNewBomb(2, 2, S(2, 2)->transform()->position(), 1, false);
    TestBlock::hits.clear();
    bomb->DestroyChip(1, Side::Null, true);
    RunFor(1.0);
    EXPECT_EQ(TestBlock::hits.size(), 14u);  // 13 cells and its own cell again
}

// A cell takes jelly from the cell before it on the way out, so the order of the crush matters:
// (3, 2) is painted and passes it on to (4, 2), while the plain centre passes nothing to the other
// arms.
TEST_F(BoardTest, BombJellySpreadsOutwardAlongEachArm) {
    const std::string row = "E E E E E";
    // The centre's right neighbour has jelly: the two right cells end painted, nothing else.
    ASSERT_TRUE(Build({row, row, "E E E E:J E", row, row}, GoalTarget::Jelly));
    S(3, 2)->IsPaintedJelly = true;
    Chip* bomb = board->GetNewBomb(2, 2, S(2, 2)->transform()->position(), 1, false);
    bomb->DestroyChip(1, Side::Null, true);
    RunFor(1.0);
    EXPECT_TRUE(S(4, 2)->IsPaintedJelly);
    int painted = 0;
    for (Slot* s : board->AllSlots()) painted += s->IsPaintedJelly;
    EXPECT_EQ(painted, 2);
    // From a painted cell every cell of the diamond is painted.
    ASSERT_TRUE(Build({row, row, "E E E:J E E", row, row}, GoalTarget::Jelly));
    S(2, 2)->IsPaintedJelly = true;
    bomb = board->GetNewBomb(2, 2, S(2, 2)->transform()->position(), 1, false);
    bomb->DestroyChip(1, Side::Null, true);
    RunFor(1.0);
    painted = 0;
    for (Slot* s : board->AllSlots()) painted += s->IsPaintedJelly;
    EXPECT_EQ(painted, 13);
}

TEST_F(BoardTest, APlusMoveChipGivesFiveMoves) {
    ASSERT_TRUE(Build({"E"}));
    Chip* c = board->GetNewPlusMoveChip(0, 0, S(0, 0)->transform()->position(), 2);
    ASSERT_NE(c, nullptr);
    const int moves = game->moveCount;
    c->DestroyChip(-1, Side::Null, false);
    EXPECT_EQ(game->moveCount, moves + 5);
}

// A hit from above or below sends the candy sideways, a hit from the side sends it up or down.
// Either way along that axis is right, and a diagonal comes back unchanged.
TEST_F(BoardTest, ACrushedCandyRollsAcrossTheCrush) {
    for (Side dir : {Side::Top, Side::Bottom}) {
        Side roll = Chip::CandyRollDirection(dir);
        EXPECT_TRUE(roll == Side::Left || roll == Side::Right);
    }
    for (Side dir : {Side::Left, Side::Right}) {
        Side roll = Chip::CandyRollDirection(dir);
        EXPECT_TRUE(roll == Side::Top || roll == Side::Bottom);
    }
    EXPECT_EQ(Chip::CandyRollDirection(Side::TopLeft), Side::TopLeft);
    ASSERT_TRUE(Build({"E"}));
    CandyChip* candy = board->GetNewCandyChip(0, 0, S(0, 0)->transform()->position(), false);
    ASSERT_NE(candy, nullptr);
    board->SlotCrush(0, 0, false, ScoreType::Match3, true, 0, -1, Side::Top, false, -1);
    EXPECT_FALSE(engine::PoolManager::IsSpawned(candy->gameObject()));
}

TEST_F(BoardTest, ACombiningChipFliesInAndLeavesItsCellNextFrame) {
    ASSERT_TRUE(Build({"N1 N2"}));
    Frames(2);
    Chip* c = C(0, 0);
    const int crushed = game->GemCrushCount;
    // The chip is flagged at once but stays in its cell until the next frame, so code that runs in
    // the same frame still finds it there.
    c->CombineBomb(1, 0);
    EXPECT_TRUE(c->isCombineBomb);
    EXPECT_EQ(C(0, 0), c);
    Frame();
    EXPECT_EQ(C(0, 0), nullptr);
    EXPECT_EQ(game->GemCrushCount, crushed + 1);
    EXPECT_FALSE(engine::PoolManager::IsSpawned(c->gameObject()));
}

TEST_F(BoardTest, AHintAnimationEndsAndRestoresThePieceWhenTheEventChanges) {
    ASSERT_TRUE(Build({"N1"}));
    Frames(2);
    Chip* c = C(0, 0);
    c->LookAtMe(game->eventCount);
    RunFor(0.5);
    EXPECT_GT(c->transform()->localScale().x, 1.0f);
    // The hint was started with the old event number. Once the count moves on, the next frame has
    // to end it and put scale and rotation back.
    game->EventCounter();
    Frame();
    EXPECT_FLOAT_EQ(c->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(c->transform()->localEulerAngles().z, 0.0f);
    c->CloseToYou(game->eventCount, {1, 0, 0});
    // This hint also holds the drop lock, under which CanIGravity is false. Its end has to release
    // the lock, or no chip could fall again.
    EXPECT_TRUE(game->isLockDrop);
    RunFor(0.6);
    game->EventCounter();
    Frame();
    EXPECT_FALSE(game->isLockDrop);
    EXPECT_FLOAT_EQ(c->transform()->localScale().x, 1.0f);
}

TEST_F(BoardTest, TheGatesReadTheCounters) {
    ASSERT_TRUE(Build({"N1"}));
    Frames(2);
    struct Case {
        const char* name;
        int GameMain::*counter;
        bool wait, animate, match, gravity;
    };
    const Case cases[] = {
        {"animate", &GameMain::animate, false, true, false, false},
        {"matching", &GameMain::matching, false, false, true, true},
        {"rolling", &GameMain::rolling, false, false, false, true},
        {"gravity", &GameMain::gravity, false, false, false, true},
        {"milk", &GameMain::fillingMilkEffectCount, false, true, true, true},
        {"moves flying", &GameMain::throwingMoveEffectCount, false, true, true, true},
    };
    EXPECT_TRUE(GameMain::CanIWait());
    for (const Case& c : cases) {
        game->*c.counter = 1;
        EXPECT_EQ(GameMain::CanIWait(), c.wait) << c.name;
        EXPECT_EQ(GameMain::CanIAnimate(), c.animate) << c.name;
        EXPECT_EQ(GameMain::CanIMatch(), c.match) << c.name;
        EXPECT_EQ(GameMain::CanIGravity(), c.gravity) << c.name;
        // Back to 0, so the next row sees its own counter alone.
        game->*c.counter = 0;
    }
    // An animation with a chip still falling lets gravity go on; a drop lock never does.
    game->animate = 1;
    game->gravity = 1;
    EXPECT_TRUE(GameMain::CanIGravity());
    game->animate = game->gravity = 0;
    game->isLockDrop = true;
    EXPECT_FALSE(GameMain::CanIGravity());
}
