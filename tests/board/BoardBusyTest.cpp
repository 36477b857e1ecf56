// The session's count of board animations under way, held by tokens: what a token raises it
// lowers once, when released or destroyed (a routine stopped in the middle of its wait too),
// and a token from before the session's Reset lowers nothing.
#include "board/GameMain.h"
#include "engine/Routine.h"
#include "tests/board/BoardFixture.h"

TEST_F(BoardTest, ABusyTokenLowersWhatItRaisedOnceWhenReleasedOrDestroyed) {
    ASSERT_EQ(game->animate, 0);
    {
        BoardBusy first = game->HoldBusy();
        BoardBusy second = game->HoldBusy();
        EXPECT_EQ(game->animate, 2);
        EXPECT_FALSE(GameMain::CanIWait());
        first.Release();
        first.Release();
        EXPECT_EQ(game->animate, 1);
        BoardBusy moved = std::move(second);
        EXPECT_EQ(game->animate, 1);
    }
    EXPECT_EQ(game->animate, 0);
}

TEST_F(BoardTest, ARoutineStoppedInTheMiddleOfItsWaitLetsGoOfTheBoard) {
    engine::Coroutine routine = game->StartCoroutine([this]() -> engine::Routine {
        BoardBusy busy = game->HoldBusy();
        co_await engine::WaitSeconds{10.0f};
    });
    Frames(3);
    EXPECT_EQ(game->animate, 1);
    game->StopCoroutine(routine);
    Frames(1);
    EXPECT_EQ(game->animate, 0);
}

TEST_F(BoardTest, ANewBoardStartsAFreshTurnAndOlderTokensLowerNothing) {
    BoardBusy before = game->HoldBusy();
    game->Score = 900;
    game->isGameResult = true;
    game->countOfEachTargetCount[1] = 4;
    ASSERT_TRUE(Build({"N2 N4 N4", "N4 N2 N2", "N2 N4 N1"}));
    EXPECT_EQ(game->Score, 0);
    EXPECT_FALSE(game->isGameResult);
    EXPECT_EQ(game->countOfEachTargetCount[1], 0);
    EXPECT_EQ(game->moveCount, levelMoves);
    EXPECT_TRUE(game->isPlaying);
    BoardBusy after = game->HoldBusy();
    const int held = game->animate;
    before.Release();
    EXPECT_EQ(game->animate, held);
    after.Release();
    EXPECT_EQ(game->animate, held - 1);
}
