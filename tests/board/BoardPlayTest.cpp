// Playing a level: the gates, the swap with its gates and swap back, matches into specials,
// goal throws, the move search, hints and shuffles, and the level result.
#include <functional>

#include "board/level/LevelPlayability.h"
#include "board/mix/BombMixEffect.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SoundManager.h"
#include "tests/support/TempFolder.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/TestBlock.h"
#include "board/SessionOutlet.h"

namespace {
// Counts the effect calls by clip name. An index without a clip gives 0, so a check for one sound
// fails there instead of passing by accident.
int Played(SFXIndex index) {
    const std::string* clip = SoundSFX::ClipName(index);
    int n = 0;
    for (const engine::SoundCall& c : engine::SoundManager::Calls())
        if (clip && c.kind == engine::SoundCall::Kind::Effect && c.name == *clip) ++n;
    return n;
}
int EffectCalls() {
    int n = 0;
    for (const engine::SoundCall& c : engine::SoundManager::Calls())
        if (c.kind == engine::SoundCall::Kind::Effect) ++n;
    return n;
}
}  // namespace

class PlayTest : public BoardTest {
protected:
    // Chips already being destroyed are left out, so a special that has begun to fire no longer
    // counts as lying on the board.
    int CountType(ChipType t) const {
        int n = 0;
        for (Slot* s : board->AllSlots())
            if (Chip* c = s->GetChip(); c && c->chipType == t && !c->destroing) ++n;
        return n;
    }
    // Callers assert the result: it tells whether the condition came true within the limit, and
    // without it the checks that follow would read a half-played board.
    bool RunUntil(const std::function<bool()>& f, double limit) {
        return engine::Engine::RunUntil(f, limit, 50.0);
    }
};

TEST_F(PlayTest, GatesFollowTheCountersAndFlags) {
    struct Row {
        const char* name;
        std::function<void(GameMain&)> set;
        bool wait, animate, match, nextTurn, shuffle, gravity;
    };
    // Two effects differ in a single gate: filling milk holds back a shuffle, while flying moves
    // do not. A falling chip opens gravity again under an animation but closes CanIAnimate.
    const Row rows[] = {
        {"idle", [](GameMain&) {}, true, true, true, true, true, true},
        {"animate", [](GameMain& g) { g.animate = 1; }, false, true, false, false, false, false},
        {"animate while falling", [](GameMain& g) { g.animate = 1, g.gravity = 1; }, false, false, false, false, false, true},
        {"matching", [](GameMain& g) { g.matching = 1; }, false, false, true, false, false, true},
        {"gravity", [](GameMain& g) { g.gravity = 1; }, false, false, false, false, false, true},
        {"rolling", [](GameMain& g) { g.rolling = 1; }, false, false, false, false, false, true},
        {"milk", [](GameMain& g) { g.fillingMilkEffectCount = 1; }, false, true, true, true, false, true},
        {"moves flying", [](GameMain& g) { g.throwingMoveEffectCount = 1; }, false, true, true, true, true, true},
        {"turn not ended", [](GameMain& g) { g.isTurnResultEnd = false; }, true, true, true, false, false, true},
        {"drop locked", [](GameMain& g) { g.isLockDrop = true; }, true, true, true, true, false, false},
        {"chips just made", [](GameMain& g) { g.isJustGenerateChip = true; }, true, true, true, true, false, true},
    };
    for (const Row& r : rows) {
        GameMain& g = *game;
        // Each row starts from idle. Without this reset a flag such as isLockDrop, set by one row,
        // would change the gates of the next.
        g.animate = g.matching = g.gravity = g.rolling = g.fillingMilkEffectCount = g.throwingMoveEffectCount = 0;
        g.isTurnResultEnd = true;
        g.isLockDrop = g.isJustGenerateChip = false;
        r.set(g);
        EXPECT_EQ(GameMain::CanIWait(), r.wait) << r.name;
        EXPECT_EQ(GameMain::CanIAnimate(), r.animate) << r.name;
        EXPECT_EQ(GameMain::CanIMatch(), r.match) << r.name;
        EXPECT_EQ(GameMain::CanINextTurn(), r.nextTurn) << r.name;
        EXPECT_EQ(GameMain::CanIShuffle(), r.shuffle) << r.name;
        EXPECT_EQ(GameMain::CanIGravity(), r.gravity) << r.name;
    }
    game->throwingCollectItemCount = 1;
    EXPECT_FALSE(GameMain::IsCompletedThrowCollectItem());
}

// Swapping the first two chips of N1 N2 N1 N1 would make three in a row and be kept, so the pair
// staying in place proves a refusal. No sound and no event prove that the swap never began, rather
// than being played and swapped back.
TEST_F(PlayTest, EachSwapGateLeavesTheBoardAsItWas) {
    struct Gate {
        const char* name;
        std::function<void(PlayTest&)> set, undo;
        bool noPartner;
    };
    // A gate set on the board itself may go without an undo, because the next Build replaces the
    // board. The popup hook belongs to sessionOutlet, outside the board, and has to be taken back.
    const Gate gates[] = {
        {"no partner chip", [](PlayTest&) {}, [](PlayTest&) {}, true},
        {"block", [](PlayTest& t) { TestBlock::Place(t.S(1, 0)); }, [](PlayTest&) {}, false},
        {"mouse chip", [](PlayTest& t) { t.C(1, 0)->chipType = ChipType::MouseChip; },
         [](PlayTest& t) { t.C(1, 0)->chipType = ChipType::SimpleChip; }, false},
        {"control lock", [](PlayTest& t) { t.S(0, 0)->IsControlLock = true; }, [](PlayTest&) {}, false},
        {"no board data", [](PlayTest& t) { t.board->boardData = nullptr; }, [](PlayTest&) {}, false},
        {"board busy", [](PlayTest& t) { t.game->matching = 1; }, [](PlayTest& t) { t.game->matching = 0; }, false},
        {"no moves", [](PlayTest& t) { t.game->moveCount = 0; }, [](PlayTest&) {}, false},
        {"popup open", [](PlayTest&) { sessionOutlet.popups.anyOpen = [] { return true; }; },
         [](PlayTest&) { sessionOutlet.popups.anyOpen = nullptr; }, false},
    };
    for (const Gate& g : gates) {
        ASSERT_TRUE(Build({"N1 N2 N1 N1"})) << g.name;
        Frames(3);
        ASSERT_TRUE(Settle()) << g.name;
        Chip* a = C(0, 0);
        Chip* b = C(1, 0);
        MapBoardData* data = board->boardData;
        g.set(*this);
        // Read after the gate is set, since the case without moves changes moveCount itself.
        const int events = game->eventCount, moves = game->moveCount;
        engine::SoundManager::ClearCalls();
        anim->SwapTwoItem(a, g.noPartner ? nullptr : b, Side::Right);
        RunFor(0.5);
        g.undo(*this);
        // Restores the pointer that the case without board data has cleared; for the other gates
        // it changes nothing.
        board->boardData = data;
        EXPECT_EQ(C(0, 0), a) << g.name;
        EXPECT_EQ(C(1, 0), b) << g.name;
        EXPECT_EQ(game->eventCount, events) << g.name;
        EXPECT_EQ(game->moveCount, moves) << g.name;
        EXPECT_EQ(EffectCalls(), 0) << g.name;
        EXPECT_EQ(game->animate, 0) << g.name;
        EXPECT_FALSE(anim->Swaping()) << g.name;
    }
    // A second swap while one animates is refused: one event, one swap sound.
    ASSERT_TRUE(Build({"N1 N2 N3 N4"}));
    Frames(3);
    ASSERT_TRUE(Settle());
    engine::SoundManager::ClearCalls();
    const int events = game->eventCount;
    C(0, 0)->Swap(Side::Right);
    Frame();
    // This pair is free and has nothing to do with the first, so only the animation still running
    // can refuse it.
    C(2, 0)->Swap(Side::Right);
    RunFor(1.0);
    EXPECT_EQ(game->eventCount, events + 1);
    EXPECT_EQ(Played(SFXIndex::BlockSwap), 1);
}

TEST_F(PlayTest, AMismatchSwapsBackUsingNoMoveButCountsAnEvent) {
    ASSERT_TRUE(Build({"N1 N2 N3 N4"}));
    Frames(3);
    ASSERT_TRUE(Settle());
    Chip* a = C(0, 0);
    Chip* b = C(1, 0);
    const engine::Vector3 posA = S(0, 0)->transform()->position(), posB = S(1, 0)->transform()->position();
    const int events = game->eventCount;
    engine::SoundManager::ClearCalls();
    a->Swap(Side::Right);
    // Mid-swap the two chips pass each other on opposite sides of the line, at most 0.2 off.
    Frames(5);
    // Both cells are in one row, so posA.y is the line between them for either chip. The first
    // chip passes above it and the second below.
    const float offA = a->transform()->position().y - posA.y, offB = b->transform()->position().y - posA.y;
    EXPECT_GT(offA, 0.0f);
    EXPECT_LE(offA, 0.2f + 1e-4f);
    EXPECT_LT(offB, 0.0f);
    EXPECT_GE(offB, -0.2f - 1e-4f);
    RunFor(1.0);
    EXPECT_EQ(C(0, 0), a);
    EXPECT_EQ(C(1, 0), b);
    EXPECT_EQ(a->transform()->position(), posA);
    EXPECT_EQ(b->transform()->position(), posB);
    // A swap that fails costs nothing, yet the event count still rises, which ends a hint that was
    // started with the old number.
    EXPECT_EQ(game->moveCount, 20);
    EXPECT_EQ(game->eventCount, events + 1);
    EXPECT_EQ(Played(SFXIndex::BlockMismatch), 1);
    EXPECT_EQ(game->animate, 0);
}

TEST_F(PlayTest, AKeptSwapUsesOneMoveAndItsMatchScores) {
    // Set before Build, as in the other tests here that wait for a match, a hint or a shuffle to
    // come from play.
    session = true;
    ASSERT_TRUE(Build({"N1 N2 N1 N1"}));
    RunFor(0.5);
    ASSERT_TRUE(Settle());
    engine::SoundManager::ClearCalls();
    C(0, 0)->Swap(Side::Right);
    RunFor(2.0);
    // The swap gives N2 N1 N1 N1. The three N1 go for 60 points, which leaves (1, 0) empty and N2
    // at (0, 0), and the moves drop from 20 to 19.
    EXPECT_EQ(game->moveCount, 19);
    EXPECT_EQ(game->Score, 60);
    EXPECT_EQ(C(1, 0), nullptr);
    EXPECT_NE(C(0, 0), nullptr);
    EXPECT_EQ(Played(SFXIndex::Combo_1), 1);
    EXPECT_TRUE(game->isTurnResultEnd);
}

// The order of the two colours depends on the kinds, not on which chip was dragged. A plain chip
// comes before a rainbow bomb, a line bomb before a candy, and a candy before a rainbow bomb. Two
// line bombs keep the order in which they were passed.
TEST_F(PlayTest, MixColoursFollowTheKinds) {
    ASSERT_TRUE(Build({"N1 N2"}));
    Frames(3);
    struct Case {
        ChipType ta;
        int ia;
        ChipType tb;
        int ib;
        int first, second;
    };
    const Case cases[] = {
        {ChipType::RainbowBomb, 0, ChipType::SimpleChip, 3, 3, 0},
        {ChipType::SimpleChip, 3, ChipType::RainbowBomb, 0, 3, 0},
        {ChipType::CandyChip, 1, ChipType::HBomb, 4, 4, 1},
        {ChipType::HBomb, 4, ChipType::CandyChip, 1, 4, 1},
        {ChipType::CandyChip, 5, ChipType::RainbowBomb, 2, 5, 2},
        {ChipType::HBomb, 1, ChipType::VBomb, 2, 1, 2},
    };
    Chip* a = C(0, 0);
    Chip* b = C(1, 0);
    for (const Case& c : cases) {
        // Kind and colour are written straight onto two plain chips, so the pairs need no real
        // specials on the board.
        a->chipType = c.ta, a->id = c.ia, b->chipType = c.tb, b->id = c.ib;
        auto [first, second] = AnimationAssistant::MixColours(*a, *b);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    EXPECT_TRUE(BombMixEffect::ContainsPair(ChipType::SimpleChip, ChipType::RainbowBomb));
    EXPECT_TRUE(BombMixEffect::ContainsPair(ChipType::VBomb, ChipType::HBomb));
    // A plain chip mixes with a rainbow bomb, but not with a line bomb or a candy; such a swap has
    // to make a match to be kept.
    EXPECT_FALSE(BombMixEffect::ContainsPair(ChipType::SimpleChip, ChipType::HBomb));
    EXPECT_FALSE(BombMixEffect::ContainsPair(ChipType::CandyChip, ChipType::SimpleChip));
}

// Rows are listed from the top, so the last one is y = 0. A moved column of -1 means that no chip
// was moved. Where two lines cross, the special is expected one cell to the right of the crossing:
// the L crosses at (0, 0) and gets it at (1, 0), the T crosses at (2, 2) and gets it at (3, 2).
TEST_F(PlayTest, MatchShapesMakeTheirSpecials) {
    struct Shape {
        const char* name;
        std::vector<std::string> rows;
        int movedX, movedY;
        ChipType special;
        int px, py;
        int score;
    };
    const Shape shapes[] = {
        {"row of 3", {"N1 N1 N1"}, -1, -1, ChipType::None, 1, 0, 60},
        {"column of 4", {"N2", "N2", "N2", "N2"}, -1, -1, ChipType::HBomb, 0, 1, 180},
        {"row of 4, moved chip at the end", {"N1 N1 N1 N1"}, 3, 0, ChipType::VBomb, 3, 0, 180},
        {"L of 3 + 3", {"N1", "N1", "N1 N1 N1"}, -1, -1, ChipType::SimpleBomb, 1, 0, 280},
        {"cross of 4 + 4", {"0 N1", "0 N1", "N1 N1 N1 N1", "0 N1"}, -1, -1, ChipType::SimpleBomb, 2, 1, 320},
        {"T with a bar of 5", {"N1 N1 N1 N1 N1", "0 0 N1", "0 0 N1"}, -1, -1, ChipType::RainbowBomb, 3, 2, 320},
        {"row of 6", {"N1 N1 N1 N1 N1 N1"}, -1, -1, ChipType::RainbowBomb, 1, 0, 300},
    };
    for (const Shape& s : shapes) {
        session = true;
        ASSERT_TRUE(Build(s.rows)) << s.name;
        // Marks the chip as the one moved last, before the first frame can match the row. The
        // special then appears at its place, (3, 0), at the end of the row.
        if (s.movedX >= 0) C(s.movedX, s.movedY)->movementID = 9;
        engine::SoundManager::ClearCalls();
        // Stops in the first frame with a score, so the total belongs to this one match and the
        // new special has not been used yet.
        ASSERT_TRUE(RunUntil([this] { return game->Score > 0; }, 2.0)) << s.name;
        EXPECT_EQ(game->Score, s.score) << s.name;
        EXPECT_EQ(Played(SFXIndex::Combo_1), 1) << s.name;
        if (s.special != ChipType::None) {
            ASSERT_NE(C(s.px, s.py), nullptr) << s.name;
            EXPECT_EQ(C(s.px, s.py)->chipType, s.special) << s.name;
            EXPECT_EQ(CountType(s.special), 1) << s.name;
            EXPECT_EQ(Played(SFXIndex::Fusion), 1) << s.name;
        }
    }
}

// Each goal has two numbers. The PreValue drops when a piece is thrown, 5 to 2 for three pieces,
// while the real count drops piece by piece as they arrive. Code that decides what to throw next
// has to look at the first.
TEST_F(PlayTest, GoalPiecesOfOneFrameFlyStaggered) {
    collect = "N1:5";
    ASSERT_TRUE(Build({"N1 N2 N3"}));
    game->SetupGoals();
    const engine::Vector3 from = S(0, 0)->transform()->position();
    for (int i = 0; i < 3; ++i) game->DecreaseCollectCandy(0, from);
    EXPECT_EQ(game->throwingCollectItemCount, 3);
    EXPECT_EQ(game->countOfEachTargetCountPreValue[0], 2);
    Frame();
    // The stagger counter starts over with each frame, so only pieces thrown in the same frame are
    // spread out.
    EXPECT_EQ(game->throwingIntervalCount, 0);
    // No HUD: the goal counters stand at the world's origin. Each counts as it starts to fade,
    // 0.3 s before it lands.
    const float d = GameMain::CalculateThrowingTime(from, engine::Vector3{}) - 0.3f;
    // Read at 0.05, 0.25 and 0.45 s after the first piece is due, the count goes 4, 3, 2. Pieces
    // flying together would take it to 2 at the first reading.
    RunFor(d + 0.05);
    EXPECT_EQ(game->countOfEachTargetCount[0], 4);
    RunFor(0.2);
    EXPECT_EQ(game->countOfEachTargetCount[0], 3);
    RunFor(0.2);
    EXPECT_EQ(game->countOfEachTargetCount[0], 2);
    EXPECT_EQ(game->throwingCollectItemCount, 0);
    // Collected pieces score without the combo factor.
    EXPECT_EQ(game->Score, 3 * 4000);
}

TEST_F(PlayTest, TwoLeftAndAMatchOfThreeThrowsTwo) {
    session = true;
    collect = "N1:2";
    ASSERT_TRUE(Build({"N1 N1 N1"}));
    ASSERT_TRUE(RunUntil([this] { return game->Score > 0; }, 2.0));
    // The third chip finds the PreValue already at 0 and is not thrown, although the real count is
    // still 2 at this moment.
    EXPECT_EQ(game->throwingCollectItemCount, 2);
    EXPECT_EQ(game->countOfEachTargetCountPreValue[0], 0);
    // Raised while the pieces are in the air, so a combo wrongly applied to them would show: the
    // total has to be 60 + 8000, not 60 + 40000.
    game->ComboCount = 5;
    RunFor(3.0);
    EXPECT_EQ(game->countOfEachTargetCount[0], 0);
    EXPECT_EQ(game->Score, 60 + 2 * 4000);
    EXPECT_EQ(game->failReason, GameFailResultReason::Clear);
}

// The search reads the level data, so each obstacle is written there and not placed on the live
// cells. The open board has one move, listed once and not again from the other side, and each
// obstacle takes it away.
TEST_F(PlayTest, MoveSearchSkipsWallsTunnelsAndBlocks) {
    struct Case {
        const char* name;
        std::function<void(MapBoardData&)> set;
        size_t moves;
    };
    const Case cases[] = {
        {"open", [](MapBoardData&) {}, 1},
        {"wall between", [](MapBoardData& d) { d.wallsV(0, 0) = true; }, 0},
        {"tunnel", [](MapBoardData& d) { d.tunnel(1, 0) = 1; }, 0},
        {"block", [](MapBoardData& d) { d.blocks(0, 0) = IBlockType::Crunky_HP1; }, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Build({"N1 N2 N1 N1"})) << c.name;
        Frames(3);
        ASSERT_TRUE(Settle()) << c.name;
        c.set(*board->boardData);
        std::vector<GameMain::Move> moves = game->FindMoves(false);
        ASSERT_EQ(moves.size(), c.moves) << c.name;
        if (!moves.empty()) {
            EXPECT_EQ(moves[0].fromX, 0);
            EXPECT_EQ(moves[0].toX, 1);
            ASSERT_TRUE(moves[0].solution.has_value());
            EXPECT_EQ(moves[0].solution->count, 3);
        }
        // The trial swaps are undone.
        EXPECT_EQ(board->boardData->chips(0, 0), 0);
        EXPECT_EQ(board->boardData->chips(1, 0), 1);
    }
}

TEST_F(PlayTest, HintPassesPreferSpecialsThenTheBestOffer) {
    // A plain move of three (found first) and a move that makes a line bomb.
    ASSERT_TRUE(Build({"N3 N1 N4", "N1 N2 N1 N1 N2"}));
    Frames(3);
    ASSERT_TRUE(Settle());
    // Swapping (0, 0) to the right gives three N1. Swapping the N2 at (1, 0) with the N1 above it
    // gives four in the bottom row, and this is the hint chosen.
    ASSERT_TRUE(game->ChooseHint());
    EXPECT_EQ(game->bestMove->fromX, 1);
    EXPECT_EQ(game->bestMove->fromY, 0);
    EXPECT_EQ(game->bestMove->toY, 1);
    EXPECT_EQ(game->bestMove->solution->itemBlock41Count, 1);
    // Two rainbow bombs offer 5 x 5 counted as 100 and outrank plain moves and rainbow mixes.
    ASSERT_TRUE(Build({"N0W N0W", "N1 N2 N1 N1"}));
    RunFor(0.5);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(game->ChooseHint());
    // A swap of two specials mixes them and needs no line of equal colours, so the move carries no
    // solution. Code that reads the best move must check for that.
    EXPECT_FALSE(game->bestMove->solution.has_value());
    EXPECT_EQ(game->bestMove->fromX, 0);
    EXPECT_EQ(game->bestMove->fromY, 1);
    EXPECT_EQ(game->bestMove->toX, 1);
    EXPECT_EQ(game->bestMove->toY, 1);
}

// The hint comes between 3 and 5 s of rest. Ten more seconds bring no second one, because the
// event count has not changed; raising it allows one more.
TEST_F(PlayTest, OneHintPerBoardEvent) {
    session = true;
    ASSERT_TRUE(Build({"N1 N2 N1 N1"}));
    RunFor(3.0);
    EXPECT_EQ(game->hintShownCount, 0);
    RunFor(2.0);
    EXPECT_EQ(game->hintShownCount, 1);
    RunFor(10.0);
    EXPECT_EQ(game->hintShownCount, 1);
    game->EventCounter();
    RunFor(5.0);
    EXPECT_EQ(game->hintShownCount, 2);
}

TEST_F(PlayTest, AShuffleLeavesAMoveNoReadyMatchAndTheSpecialInPlace) {
    session = true;
    ASSERT_TRUE(Build({"N1 N2 N3 N1 N2 N3 N1 N2 N4H"}));
    RunFor(0.3);
    Chip* special = C(8, 0);
    ASSERT_NE(special, nullptr);
    // Equal colours sit three apart in a single row, so no swap can line up three and the board
    // has to shuffle.
    ASSERT_TRUE(game->FindMoves(false).empty());
    ASSERT_TRUE(RunUntil([this] { return game->shuffleOccurredCount == 1 && game->isPlaying; }, 5.0));
    RunFor(0.5);
    EXPECT_EQ(C(8, 0), special);
    EXPECT_EQ(special->chipType, ChipType::HBomb);
    // A good shuffle needs both: no match that would go off by itself, and at least one move for
    // the player.
    EXPECT_TRUE(game->FindSolutions().empty());
    EXPECT_FALSE(game->FindMoves(false).empty());
    for (int x = 0; x < 8; ++x) {
        ASSERT_NE(C(x, 0), nullptr);
        // The loop stops before x = 8, where the special stayed. The shuffled chips must have come
        // to rest exactly on their cells.
        EXPECT_EQ(C(x, 0)->transform()->position(), S(x, 0)->transform()->position());
    }
    EXPECT_FALSE(game->isGameResult);
}

// A board that moves again while the shuffle test waits (a yarn pull freeing a cell late) cuts
// the test short; it runs again once the board rests, or a board without a move waits for ever.
TEST_F(PlayTest, AShuffleTestCutShortByABoardMotionRunsAgain) {
    session = true;
    ASSERT_TRUE(Build({"N1 N2 N3 N1 N2 N3 N1 N2 N4H"}));
    // The play routine takes the event count for the test and waits in it.
    ASSERT_TRUE(RunUntil([this] { return game->shuffleOrder > 0 && game->shuffleOrder == game->eventCount; }, 2.0));
    {
        // Holds the board busy until the end of this block, which cuts the waiting test short.
        BoardBusy motion(game);
        RunFor(0.3);
    }
    EXPECT_EQ(game->shuffleOccurredCount, 0);
    ASSERT_TRUE(RunUntil([this] { return game->shuffleOccurredCount == 1 && game->isPlaying; }, 10.0));
    EXPECT_FALSE(game->FindMoves(false).empty());
    EXPECT_FALSE(game->isGameResult);
}

// The single move makes the match that meets the goal. A loss declared as soon as the moves reach
// 0 would come while the pieces that decide the level are still in the air.
TEST_F(PlayTest, GoalsMetByTheLastMoveWinWithNoMovesLeft) {
    session = true;
    levelMoves = 1;
    collect = "N1:3";
    ASSERT_TRUE(Build({"N1 N2 N1 N1"}));
    RunFor(0.5);
    C(0, 0)->Swap(Side::Right);
    // The pieces are still flying when the move count reaches 0: no loss is declared.
    ASSERT_TRUE(RunUntil([this] { return game->moveCount == 0; }, 2.0));
    RunFor(5.0);
    EXPECT_EQ(game->failReason, GameFailResultReason::Clear);
    EXPECT_EQ(game->resultCount, 1);
    // A second result is refused.
    game->ResultGameLose(GameFailResultReason::MissionFailed);
    EXPECT_EQ(game->failReason, GameFailResultReason::Clear);
    EXPECT_EQ(game->resultCount, 1);
}

// The star is looked at before the goals. A score of 0 gives ScoreNoStar with or without a goal,
// while 150 wins when there is no goal and gives MissionFailed when one is still open.
TEST_F(PlayTest, OutOfMovesTheScoreDecidesTheResult) {
    struct Case {
        const char* collect;
        int score;
        GameFailResultReason reason;
    };
    const Case cases[] = {
        {"", 0, GameFailResultReason::ScoreNoStar},
        {"", 150, GameFailResultReason::Clear},  // no goals: the first star wins
        {"N1:5", 0, GameFailResultReason::ScoreNoStar},
        {"N1:5", 150, GameFailResultReason::MissionFailed},
    };
    for (const Case& c : cases) {
        // Each case on a fresh engine: a win before may leave a popup layer behind, and with
        // one the continue offer waits for the player.
        TearDown();
        SetUp();
        session = true;
        collect = c.collect;
        ASSERT_TRUE(Build({"N1 N2 N3"}));
        // Moves and score are written directly. The three different chips can neither match nor
        // add points, so the result depends on these two values alone.
        game->moveCount = 0;
        game->Score = c.score;
        RunFor(3.0);
        EXPECT_EQ(game->failReason, c.reason) << c.collect << " " << c.score;
        EXPECT_EQ(game->resultCount, 1) << c.collect << " " << c.score;
        EXPECT_TRUE(game->outOfGame);
    }
}

TEST_F(PlayTest, TheFestivalTurnsLeftoverMovesIntoSpecials) {
    ASSERT_TRUE(Build({"N1 N2 N3 N4 N5"}));
    Frames(3);
    ASSERT_TRUE(Settle());
    game->moveCount = 3;
    game->ResultGameWin();
    // Three leftover moves pay 3000 each. The run stops as soon as the last is paid, while the
    // three specials still lie on the board and can be counted.
    ASSERT_TRUE(RunUntil([this] { return game->Score >= 9000; }, 3.0));
    EXPECT_EQ(game->Score, 9000);
    EXPECT_EQ(CountType(ChipType::HBomb), 1);
    EXPECT_EQ(CountType(ChipType::VBomb), 1);
    EXPECT_EQ(CountType(ChipType::SimpleBomb), 1);
    RunFor(10.0);
    // By now the festival has spent the moves and closed itself: one result, and bonus time off
    // again.
    EXPECT_EQ(game->moveCount, 0);
    EXPECT_EQ(game->resultCount, 1);
    EXPECT_FALSE(game->isBonusTime);
}

// A board that moves on while the festival waits between its steps takes the gathered cells
// with it; the festival goes on with the cells that are left.
TEST_F(PlayTest, TheFestivalOutlivesCellsDestroyedWhileItWaits) {
    ASSERT_TRUE(Build({"N1 N2 N3 N4 N5"}));
    Frames(3);
    ASSERT_TRUE(Settle());
    game->moveCount = 5;
    game->ResultGameWin();
    Frames(2);
    for (int x = 3; x < 5; ++x)
        if (Slot* s = S(x, 0)) engine::Object::Destroy(s->gameObject());
    RunFor(10.0);
    EXPECT_EQ(game->resultCount, 1);
    EXPECT_FALSE(game->isBonusTime);
}

TEST_F(PlayTest, TenFailsInARowPlaceOneRainbowBomb) {
    testsupport::TempFolder home;
    const std::string oldHome = engine::Paths::PersistentDataPath();
    // The path is changed before the frame that loads the profile, so the test works with a folder
    // of its own. It is global to the engine, so the old value is put back at the end.
    engine::Paths::SetPersistentDataPath(home.Path().string());
    PlayerDataManager* player = PlayerDataManager::Instance();
    Frame();  // the profile loads on the first frame
    player->CurrentLevelNo = 1;
    // Ten failures in a row on the level place one rainbow bomb at the start; the second half
    // shows that three place none.
    player->lastLevelStreakFailCount = 10;
    session = true;
    ASSERT_TRUE(Build({"N1 N2 N3 N4 N5 N6 N1 N2 N3"}));
    RunFor(2.0);
    EXPECT_EQ(CountType(ChipType::RainbowBomb), 1);
    player->lastLevelStreakFailCount = 3;
    ASSERT_TRUE(Build({"N1 N2 N3 N4 N5 N6 N1 N2 N3"}));
    RunFor(2.0);
    EXPECT_EQ(CountType(ChipType::RainbowBomb), 0);
    engine::Paths::SetPersistentDataPath(oldHome);
}

TEST_F(PlayTest, ALevelWithAGoalNothingCountsIsRefused) {
    for (const char* goal : {"N0L:3", "O6:2", "N0R:4"}) {
        collect = goal;
        // Emptied for each goal, so the message found below was written for this goal and not for
        // the one before.
        errors.clear();
        EXPECT_FALSE(Build({"N1 N2 N3"})) << goal;
        EXPECT_TRUE(game->refused) << goal;
        EXPECT_TRUE(Logged("cannot count")) << goal;
    }
    collect = "N1:3";
    // A refusal must not outlast its level: the next one with a goal that can be counted builds as
    // usual.
    EXPECT_TRUE(Build({"N1 N2 N3"}));
    EXPECT_FALSE(game->refused);
}

TEST_F(PlayTest, ALevelWithARibbonIsRefusedNamingTheCell) {
    errors.clear();
    // The ribbon is in the second cell of the lower row, which is (1, 0) because y counts from the
    // bottom. The message counts boards from 1.
    EXPECT_FALSE(Build({"N1 N2 N3", "N1 N2:RBN01.2 N3"}));
    EXPECT_TRUE(game->refused);
    EXPECT_TRUE(Logged("a ribbon on board 1 at cell (1, 0)")) << (errors.empty() ? "" : errors.back());
    // A code no level text reaches, set by a tool, is refused the same way.
    MapData level;
    level.gid = 9;
    auto sub = std::make_unique<MapBoardData>();
    sub->blocks(2, 1) = IBlockType::FruitsBox;
    level.listBoardData.clear();
    level.listBoardData.push_back(std::move(sub));
    // Check works on the level data alone and needs no built board. It returns its finding as text
    // with level, block, board and cell.
    EXPECT_EQ(LevelPlayability::Check(level),
              "level 9 has the block FruitsBox on board 1 at cell (2, 1), which this build never places");
}

TEST_F(PlayTest, APaintedJellyGoalStopsTheInputAndWinsWithMovesLeft) {
    session = true;
    levelMoves = 10;
    collect = "J:2";
    // The opening jelly sits on (1, 0); swapping (0, 0) right matches it with its two
    // unpainted neighbours, which paints both.
    ASSERT_TRUE(Build({"N1 N2:J N1 N1"}, GoalTarget::Jelly));
    board->GenerateJellyFirst();
    // The opening jelly arrives over several frames. The checks and the swap wait until it is
    // complete.
    ASSERT_TRUE(RunUntil([] { return Slot::isFirstJellyComplete; }, 3.0));
    RunFor(0.5);
    const auto jelly = static_cast<size_t>(CollectBlockType::Jelly);
    // Still 2: the jelly that opens the level does not count towards the goal.
    EXPECT_EQ(game->countOfEachTargetCount[jelly], 2);
    EXPECT_EQ(game->countOfEachTargetCountPreValue[jelly], 2);

    // Painting a cell counts the goal and its announced value at once (nothing flies), and
    // a cell already painted counts nothing.
    S(2, 0)->PaintJelly(true);
    S(2, 0)->PaintJelly(true);
    EXPECT_EQ(game->countOfEachTargetCount[jelly], 1);
    EXPECT_EQ(game->countOfEachTargetCountPreValue[jelly], 1);
    EXPECT_FALSE(game->IsGameSuccess(true));
    // Takes the painting at (2, 0) back by hand, flag and both counters, so that the swap has two
    // cells to paint again.
    S(2, 0)->IsPaintedJelly = false;
    game->countOfEachTargetCount[jelly] = game->countOfEachTargetCountPreValue[jelly] = 2;

    C(0, 0)->Swap(Side::Right);
    // The swap gives N2 N1 N1 N1 on cells 1 to 3. The jelly at (1, 0) spreads to (2, 0) and (3,
    // 0), which takes the goal from 2 to 0.
    ASSERT_TRUE(RunUntil([this] { return game->countOfEachTargetCount[jelly] == 0; }, 3.0));
    EXPECT_EQ(game->countOfEachTargetCountPreValue[jelly], 0);
    EXPECT_TRUE(S(2, 0)->IsPaintedJelly && S(3, 0)->IsPaintedJelly);
    // With the goal met the board takes no further move, so a player who swipes the moment a
    // turn ends cannot spend the level's moves before the win is declared.
    EXPECT_TRUE(game->IsGameSuccess(true));
    EXPECT_TRUE(RunUntil([this] { return game->isGameResult; }, 5.0));
    EXPECT_EQ(game->failReason, GameFailResultReason::Clear);
    // The swap used one of the ten moves, so nine are recorded as left over at the win.
    EXPECT_EQ(game->remainMoveCount, levelMoves - 1);
}
