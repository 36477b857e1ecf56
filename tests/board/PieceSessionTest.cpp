// What the board's pieces see of the play session: the session GameMain::main holds, a hold
// on one that reads null once it is destroyed, and the swap animator's hooks, which do
// nothing once the animator is gone.
#include "board/GameMain.h"
#include "board/PieceSession.h"
#include "core/Utils.h"
#include "tests/board/BoardFixture.h"

TEST_F(BoardTest, ThePiecesSeeTheSessionGameMainHoldsUntilItIsDestroyed) {
    ASSERT_EQ(GameMain::main.Get(), game);
    EXPECT_EQ(PieceSession::Current(), static_cast<PieceSession*>(game));
    PieceSession::Handle first = PieceSession::Current();
    EXPECT_EQ(first.Get(), static_cast<PieceSession*>(game));

    // A second session that wakes takes over; the first, destroyed, leaves it in place.
    GameMain* second = engine::GameObject::Create("Other")->AddComponent<GameMain>();
    EXPECT_EQ(PieceSession::Current(), static_cast<PieceSession*>(second));
    EXPECT_EQ(first.Get(), static_cast<PieceSession*>(game));
    engine::Object::DestroyImmediate(game);
    game = nullptr;
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(GameMain::main.Get(), second);
    EXPECT_EQ(PieceSession::Current(), static_cast<PieceSession*>(second));

    PieceSession::Handle held = second;
    engine::Object::DestroyImmediate(second);
    EXPECT_EQ(GameMain::main.Get(), nullptr);
    EXPECT_EQ(PieceSession::Current(), nullptr);
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_FALSE(PieceSession::CanIWait());
    EXPECT_FALSE(PieceSession::CanIGravity());
    EXPECT_FALSE(PieceSession::CanIMatch());
    EXPECT_FALSE(PieceSession::CanISpewCandyFactory());
}

TEST_F(BoardTest, TheSwapAnimatorsHooksDoNothingOnceItIsGone) {
    // Null chips: the animator takes the teleport and starts nothing.
    EXPECT_TRUE(Ask(PieceSession::animations.teleportChip, false, nullptr, nullptr));
    EXPECT_FALSE(Ask(PieceSession::animations.swaping, true));
    engine::Object::DestroyImmediate(anim);
    anim = nullptr;
    EXPECT_FALSE(Ask(PieceSession::animations.teleportChip, true, nullptr, nullptr));
    EXPECT_FALSE(Ask(PieceSession::animations.swaping, true));
    Tell(PieceSession::animations.swapTwoItem, nullptr, nullptr, Side::Right);
}
