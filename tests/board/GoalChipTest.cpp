// Goal chips: bring-down objects and crackers at their exits, and the number chocolate chain.
#include "board/animation/AnimationController.h"
#include "board/blocks/ChocolateJail.h"
#include "board/blocks/NumberChocolateBlock.h"
#include "board/blocks/Pocket.h"
#include "board/blocks/RescueFriend.h"
#include "board/chips/BringDownChip.h"
#include "board/chips/NumberChocolateChip.h"
#include "board/spawn/SpawnString.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/board/BoardFixture.h"

// Plays small boards by hand and checks when goal pieces count and when idle goal animations are
// queued. The goal tests set collect, build the board, call SetupGoals and then advance time with
// RunFor, since collection and flight take time. Goal returns what is still to be collected, so it
// falls as pieces arrive, while the PreValue counterpart drops as soon as a piece is taken. Rows
// are listed from the top, so in a board of three rows the first is y 2 and the last is y 0.
class GoalChipTest : public BoardTest {
protected:
    int Goal(CollectBlockType t) const { return game->countOfEachTargetCount[static_cast<size_t>(t)]; }
    // A goal piece dropped on the top of a column of three empty cells whose middle is an exit.
    Chip* DropThroughExit(Powerup kind, GoalTarget target) {
        // The null return covers a failed Build as well as a refused AddPowerup, so callers assert
        // on the pointer before they run any time.
        if (!Build({"N1", "E:BDE", "E"}, target)) return nullptr;
        game->SetupGoals();
        game->isPlaying = true;
        Chip* c = board->AddPowerup(0, 2, kind, -1);
        // Clears any offset from the parent, so the piece starts its fall at the parent's origin.
        if (c) c->transform()->SetLocalPosition({});
        return c;
    }
};

TEST_F(GoalChipTest, ABringDownFallingThroughAnExitStaysAndOneRestingOnItIsCollected) {
    collect = "N0D:2";
    Chip* bd = DropThroughExit(Powerup::BringDownObject, GoalTarget::BringDown);
    ASSERT_NE(bd, nullptr);
    const int remain = game->targetBringDownRemainCount;
    RunFor(1.5);
    // The same chip must arrive at y 0: passing the exit at y 1 neither collects it nor replaces
    // it.
    EXPECT_EQ(C(0, 0), bd) << "it fell through the exit to the bottom";
    EXPECT_EQ(game->targetBringDownRemainCount, remain);
    // One that comes to rest on the exit is collected and flies to its goal.
    ASSERT_TRUE(Build({"R:BDE"}, GoalTarget::BringDown));
    game->SetupGoals();
    game->isPlaying = true;
    Chip* resting = board->AddPowerup(0, 0, Powerup::BringDownObject, -1);
    ASSERT_NE(resting, nullptr);
    resting->transform()->SetLocalPosition({});
    RunFor(0.1);
    EXPECT_TRUE(resting->destroing);
    // The goal of 2 is already 1 here, after 0.1 seconds, while the piece is still on its way. The
    // count read by Goal is checked only after the longer run below.
    EXPECT_EQ(game->countOfEachTargetCountPreValue[static_cast<size_t>(CollectBlockType::BringDown)], 1);
    RunFor(3.0);
    EXPECT_EQ(Goal(CollectBlockType::BringDown), 1);
    EXPECT_EQ(C(0, 0), nullptr);
    // A matching count left above zero would mean the collection began and never reported its end.
    EXPECT_EQ(game->matching, 0);
}

TEST_F(GoalChipTest, ACrackerIsCollectedAsItPassesAnExit) {
    collect = "N0O:2";
    Chip* cracker = DropThroughExit(Powerup::OreoCracker, GoalTarget::CollectCracker);
    ASSERT_NE(cracker, nullptr);
    RunFor(1.5);
    // Unlike the bring-down object, the cracker needs no rest on the exit: the goal goes from 2 to
    // 1 and both lower cells end empty.
    EXPECT_EQ(Goal(CollectBlockType::OreoCracker), 1);
    EXPECT_EQ(C(0, 0), nullptr);
    EXPECT_EQ(C(0, 1), nullptr);
}

TEST_F(GoalChipTest, AGoalPieceOnAnExitWaitsWhileThePlayIsPaused) {
    collect = "N0O:2";
    ASSERT_TRUE(Build({"R:BDE"}, GoalTarget::CollectCracker));
    game->SetupGoals();
    game->isPlaying = false;
    Chip* cracker = board->AddPowerup(0, 0, Powerup::OreoCracker, -1);
    ASSERT_NE(cracker, nullptr);
    RunFor(0.5);
    // Half a second on the exit takes nothing while isPlaying is false. The piece is not placed
    // again afterwards, so setting the flag alone must be enough to collect it.
    EXPECT_EQ(Goal(CollectBlockType::OreoCracker), 2);
    game->isPlaying = true;
    RunFor(0.2);
    EXPECT_EQ(Goal(CollectBlockType::OreoCracker), 1);
}

TEST_F(GoalChipTest, EachCrushedNumberWakesTheNextAndAMissingNumberEndsTheChain) {
    collect = "O13:4";
    // Numbers 1, 2, 2 and 4: two blocks wake together, and 4 never does (no 3).
    ASSERT_TRUE(Build({"O13.3:1 O13.1:2 O13.6:2 O13.2:4", "N1 N2 N3 N4"}));
    game->SetupGoals();
    EXPECT_EQ(board->listNumberChocolate.size(), 4u);
    // This cell was written O13.1:2, so the block code follows the digit after the dot, and the
    // number 2 is kept apart from it.
    EXPECT_EQ(board->boardData->blocks(1, 1), IBlockType::NumberChocolate_1);
    // The play's start woke number 1; waking it again changes nothing.
    game->ActiveNumberChocolate(1);
    auto* one = dynamic_cast<NumberChocolateChip*>(C(0, 1));
    ASSERT_NE(one, nullptr);
    // The digit after the dot is one higher than colorID: O13.3 gives 2 here, and O13.1 and O13.6
    // give 0 and 5 below.
    EXPECT_EQ(one->colorID, 2);
    EXPECT_EQ(one->inOrder, 1);
    EXPECT_EQ(one->gameObject()->name(), "NumberChocolate_0x1");
    // Waking swaps the block for a chip in the same cell, so the board data must drop the block
    // code and the slot must take part in gravity again.
    EXPECT_EQ(board->boardData->blocks(0, 1), IBlockType::None);
    EXPECT_TRUE(S(0, 1)->gravity);
    EXPECT_NE(dynamic_cast<NumberChocolateBlock*>(S(1, 1)->GetBlock()), nullptr) << "2 still sleeps";
    one->DestroyChip(-1, Side::Null, false);
    RunFor(0.3);
    EXPECT_EQ(Goal(CollectBlockType::NumberChocolate), 3);
    EXPECT_EQ(game->matching, 0);
    auto* twoA = dynamic_cast<NumberChocolateChip*>(C(1, 1));
    auto* twoB = dynamic_cast<NumberChocolateChip*>(C(2, 1));
    ASSERT_NE(twoA, nullptr);
    ASSERT_NE(twoB, nullptr);
    EXPECT_EQ(twoA->colorID, 0);
    EXPECT_EQ(twoB->colorID, 5);
    twoA->DestroyChip(-1, Side::Null, false);
    twoB->DestroyChip(-1, Side::Null, false);
    RunFor(0.3);
    // Four to collect, less number 1 and both 2s, leaves 1. With no 3 to crush, the 4 is still a
    // block.
    EXPECT_EQ(Goal(CollectBlockType::NumberChocolate), 1);
    EXPECT_NE(dynamic_cast<NumberChocolateBlock*>(S(3, 1)->GetBlock()), nullptr);
    EXPECT_EQ(game->matching, 0);
}

TEST_F(GoalChipTest, ANumberChipShowsTheSpriteOfItsColourAndNumber) {
    engine::GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::NumberChocolate);
    ASSERT_NE(obj, nullptr);
    auto* chip = obj->GetComponent<NumberChocolateChip>();
    ASSERT_NE(chip, nullptr);
    ASSERT_EQ(chip->activeBlockSprites.size(), 54u);
    chip->Initialize(2, 3);
    // All 54 sprites share one flat list, so colour 2 and number 3 must together select index 20.
    EXPECT_EQ(obj->GetComponent<engine::SpriteRenderer>()->sprite, chip->activeBlockSprites[20]);
    EXPECT_EQ(chip->id, 2);
}

// ---- the goal queue ----

TEST_F(GoalChipTest, AOneJailGoalGivesTheJailEntryAndTwoPausesAndAResetDoesNotRepeatThem) {
    AnimationController* idle = AnimationController::Instance();
    for (int reset = 0; reset < 2; ++reset) {
        idle->RegistGoalAnimation({CollectBlockType::ChocolateJail});
        const auto& q = idle->animationQueueGoal;
        // The controller is shared, so its queue outlives a call. A second registration must
        // rebuild it: appending would give 6 entries, not 3.
        ASSERT_EQ(q.size(), 3u);
        EXPECT_EQ(q[0].first, AnimationController::IdleAnimationType::ChocolateJail);
        EXPECT_EQ(q[0].second.numOfAni, 2);
        EXPECT_EQ(q[0].second.numOfAniObj, 5);
        EXPECT_FLOAT_EQ(q[0].second.time, 3.0f);
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_EQ(q[i].first, AnimationController::IdleAnimationType::Pause);
            EXPECT_FLOAT_EQ(q[i].second.time, 3.0f);
        }
    }
    // A goal kind without an idle still gets its two pauses.
    idle->RegistGoalAnimation({CollectBlockType::NormalRed, CollectBlockType::Crow});
    // NormalRed adds only its two pauses, at 0 and 1, so Crow lands at index 2 with its own pauses
    // at 3 and 4.
    ASSERT_EQ(idle->animationQueueGoal.size(), 5u);
    EXPECT_EQ(idle->animationQueueGoal[2].first, AnimationController::IdleAnimationType::Crow);
    EXPECT_FLOAT_EQ(idle->animationQueueGoal[2].second.time, 10.767f);
}

TEST_F(GoalChipTest, AnEntryOfFiveWakesEachOfThreeJailsOnce) {
    ASSERT_TRUE(Build({"N1:O1 N2:O1 N3:O1 N4"}));
    AnimationController* idle = AnimationController::Instance();
    idle->RegistGoalAnimation({CollectBlockType::ChocolateJail});
    idle->PlayAnimation(idle->animationQueueGoal[0]);
    for (int x = 0; x < 3; ++x) {
        auto* jail = dynamic_cast<ChocolateJail*>(S(x, 0)->GetBlock());
        ASSERT_NE(jail, nullptr);
        // The entry asks for 5 objects but only 3 jails exist. The surplus must not wake a jail
        // twice, which would show as 2 here.
        EXPECT_EQ(jail->idlePlays, 1) << x;
    }
    // A level with its result wakes nothing.
    game->isGameResult = true;
    idle->PlayAnimation(idle->animationQueueGoal[0]);
    EXPECT_EQ(dynamic_cast<ChocolateJail*>(S(0, 0)->GetBlock())->idlePlays, 1);
}

// ---- pockets and rescue friends ----

TEST_F(GoalChipTest, TwoCandiesInAPocketCountTwiceAndThePocketStays) {
    collect = "N0P:3";
    ASSERT_TRUE(Build({"N1 O12 N2"}));
    game->SetupGoals();
    auto* pocket = dynamic_cast<Pocket*>(S(1, 0)->GetBlock());
    ASSERT_NE(pocket, nullptr);
    EXPECT_EQ(pocket->blockType, IBlockType::Pocket);
    EXPECT_FALSE(S(1, 0)->gravity);
    // Crushes beside it and on it leave it as it is.
    game->EventCounter();
    board->SlotCrush(0, 0, true, ScoreType::None, false, 0, 0, Side::Null, false, -1);
    board->SlotCrush(1, 0, true, ScoreType::None, false, 0, 0, Side::Null, false, -1);
    EXPECT_EQ(S(1, 0)->GetBlock(), pocket);
    EXPECT_FALSE(pocket->destroying);
    pocket->GoalIn(Side::Right);
    pocket->GoalIn(Side::Top);
    // Two candies take 3 down to 1 at once, and the pocket accepts the second without waiting for
    // the first to finish.
    EXPECT_EQ(game->countOfEachTargetCountPreValue[static_cast<size_t>(CollectBlockType::PocketCandy)], 1);
    RunFor(3.0);
    EXPECT_EQ(Goal(CollectBlockType::PocketCandy), 1);
    EXPECT_EQ(S(1, 0)->GetBlock(), pocket);
}

TEST_F(GoalChipTest, ARescuedFriendCountsOnceAndLeavesAnEmptyCell) {
    collect = "O5:2";
    ASSERT_TRUE(Build({"N1 O5 N2"}));
    game->SetupGoals();
    auto* friendBlock = dynamic_cast<RescueFriend*>(S(1, 0)->GetBlock());
    ASSERT_NE(friendBlock, nullptr);
    EXPECT_EQ(board->remainRescueFriendInBoard, 1);
    game->EventCounter();
    board->SlotCrush(1, 0, true, ScoreType::None, false, 0, 0, Side::Null, false, -1);
    EXPECT_FALSE(friendBlock->destroying) << "a crush does not touch it";
    friendBlock->Rescue();
    // The repeated call must do nothing: counted twice, the goal of 2 would end at 0, not 1.
    friendBlock->Rescue();
    RunFor(4.0);
    EXPECT_EQ(Goal(CollectBlockType::RescueFriend), 1);
    EXPECT_EQ(S(1, 0)->GetBlock(), nullptr);
    // Once the friend has left, its cell must let chips fall again.
    EXPECT_TRUE(S(1, 0)->gravity);
}
