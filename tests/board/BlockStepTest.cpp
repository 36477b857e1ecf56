// The block steps of a turn: pastry bags shooting jails and crows moving.
#include <string>
#include <vector>

#include "board/blocks/CandyFactory.h"
#include "board/blocks/ChocolateJail.h"
#include "board/blocks/Crow.h"
#include "board/blocks/GreenSlime.h"
#include "board/blocks/PastryBag.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/board/BoardFixture.h"

// Plays single block steps on small boards built from text rows and checks the board state they
// leave. A test builds a board, starts a block's or the game's coroutine, lets engine time pass
// until it ends or for a fixed span, and then reads cells, block codes and game flags. Turn drives
// one bag directly, while the crow tests and the bag step test go through the game's own
// coroutines. Hit stands in for a match, and EventCounter opens a new event when blocks must not
// take a crush for a repeat. The slime and factory fixtures further down reuse these helpers.
class BlockStepTest : public BoardTest {
protected:
    // One turn of a bag, run to its end.
    void Turn(PastryBag* bag) {
        engine::Coroutine h = bag->StartCoroutine([bag] { return bag->ShotChocolate(); });
        // The wait is on this handle, so other coroutines of the same bag do not prolong the turn.
        engine::Engine::RunUntil([bag, h] { return !bag->IsCoroutineRunning(h); }, 10.0, 50.0);
    }
    // A breaking jail still sits in its cell for a while, so it is left out by its flag and the
    // count falls as soon as the jail is hit.
    int Jails() const {
        int n = 0;
        for (Slot* s : board->AllSlots())
            if (auto* j = dynamic_cast<ChocolateJail*>(s->GetBlock()); j && !j->destroying) ++n;
        return n;
    }
    // Gives null for an empty cell or another kind of block. The cell itself must exist, because S
    // is dereferenced unchecked.
    PastryBag* Bag(int x, int y) const { return dynamic_cast<PastryBag*>(S(x, y)->GetBlock()); }
    // The radius is on, so neighbours that take near hits feel the crush too, and the chip is left
    // out. Colours count from 0, so N4 has colour 3 and the default -1 matches no chip.
    bool Hit(int x, int y, int colour = -1) {
        return board->SlotCrush(x, y, true, ScoreType::None, false, 0, colour, Side::Null, false, -1);
    }
};

// A bag with turn count n rests n turns, shoots, and starts over, which gives a period of n + 1.
// With n = 1 it shoots on turns 2 and 4; with n = 2 it shoots on turn 3, and the next shot would
// be turn 6, past the four turns played.
TEST_F(BlockStepTest, ABagShootsOnEveryTurnAfterItsTurnCount) {
    struct Case {
        int turns;
        std::vector<int> shots;  // turns (from 1) that make a jail
    };
    for (const Case& c : {Case{0, {1, 2, 3, 4}}, Case{2, {3}}, Case{1, {2, 4}}}) {
        SCOPED_TRACE(c.turns);
        // The first number after O6 is the turn count and the second the number of jails a shot
        // makes.
        const std::string bag = "O6:O6." + std::to_string(c.turns) + ".1";
        ASSERT_TRUE(Build({bag + " N1 N2 N3", "N4 N5 N6 N1", "N2 N3 N4 N5"}));
        // Rows are given from the top, so in a board of three the first row is y = 2.
        PastryBag* b = Bag(0, 2);
        ASSERT_NE(b, nullptr);
        std::vector<int> shots;
        for (int turn = 1; turn <= 4; ++turn) {
            const int before = Jails();
            Turn(b);
            // Jails from earlier turns stay on the board, so a shot shows as growth over the count
            // before the turn, not as a count above zero.
            if (Jails() > before) shots.push_back(turn);
        }
        EXPECT_EQ(shots, c.shots);
        // Each case needs a fresh board. Ending with SetUp leaves the fixture up for the TearDown
        // that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(BlockStepTest, AShotJailsAPlainChipAwayFromGeneratorsAndBlocksAndShowsWhenItLands) {
    // The top row generates, (1, 0) is jailed and (3, 0) crunchy: (0, 0) and (2, 0) are left.
    ASSERT_TRUE(Build({"O6:O6.0.1:G N1:G N2:G N3:G", "N4 N5:O1 N6 O2.1"}));
    PastryBag* b = Bag(0, 1);
    ASSERT_NE(b, nullptr);
    engine::Coroutine h = b->StartCoroutine([b] { return b->ShotChocolate(); });
    // Two frames are enough for the shot to pick its cell and place the jail, and the checks below
    // need this halfway state.
    Frames(2);
    ASSERT_NE(b->lastJail.Get(), nullptr);
    Slot* target = b->lastJail->slot.Get();
    ASSERT_NE(target, nullptr);
    // Both cells are valid picks, so the test accepts either and prints the cell if it was
    // neither.
    EXPECT_TRUE(target == S(0, 0) || target == S(2, 0)) << target->x << "," << target->y;
    // The code is written before the jail can be seen, so the board data already counts the cell
    // as taken while the shot is in flight.
    EXPECT_EQ(board->boardData->blocks(target->x, target->y), IBlockType::ChocolateJail);
    // The jail stands at once but shows only at the end; the board waits meanwhile.
    EXPECT_FALSE(game->isPlaying);
    EXPECT_TRUE(game->isLockDrop);
    auto* r = b->lastJail->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->enabled());
    engine::Engine::RunUntil([b, h] { return !b->IsCoroutineRunning(h); }, 10.0, 50.0);
    EXPECT_TRUE(r->enabled());
    // The coroutine has to give back both flags when it ends, or the board would go on waiting.
    EXPECT_TRUE(game->isPlaying);
    EXPECT_FALSE(game->isLockDrop);
}

TEST_F(BlockStepTest, ABagWithNoCandidateMakesNoJailAndStartsCountingAgain) {
    ASSERT_TRUE(Build({"O6:O6.0.1 N1:O1 O2.1"}));
    PastryBag* b = Bag(0, 0);
    Turn(b);
    // This is the jail the board was built with at (1, 0). The only other cell is crunchy, so the
    // shot had nowhere to go.
    EXPECT_EQ(Jails(), 1);
    EXPECT_EQ(b->currentTurnCount, 0);
    EXPECT_EQ(b->lastJail.Get(), nullptr);
}

TEST_F(BlockStepTest, AStunSkipsExactlyOneTurnAndTheBagKeepsItsCode) {
    ASSERT_TRUE(Build({"O6:O6.0.1 N1 N2 N3", "N4 N5 N6 N1"}));
    PastryBag* b = Bag(0, 1);
    // Each crush gets its own event, so the second one cannot be dismissed as a repeat within the
    // first.
    game->EventCounter();
    Hit(0, 1);
    // A second crush while stunned changes nothing more.
    game->EventCounter();
    Hit(0, 1);
    EXPECT_TRUE(b->isStunned);
    // A crush stuns the bag instead of removing it, so its code stays in the board data.
    EXPECT_EQ(board->boardData->blocks(0, 1), IBlockType::PastryBag);
    EXPECT_FALSE(b->destroying);
    RunFor(0.7);
    EXPECT_NE(b->mObjCrushedEffect.Get(), nullptr);
    // The stun uses up this turn: no jail appears, the flag clears and the turn count is zero.
    // With a turn count of 0 the bag then shoots on the very next turn.
    Turn(b);
    EXPECT_EQ(Jails(), 0);
    EXPECT_FALSE(b->isStunned);
    EXPECT_EQ(b->currentTurnCount, 0);
    Turn(b);
    EXPECT_EQ(Jails(), 1);
    // The stun loop went back to its pool and the bag forgot it.
    EXPECT_EQ(b->mObjCrushedEffect.Get(), nullptr);
    EXPECT_TRUE(b->EnableBoosterHammer());
}

TEST_F(BlockStepTest, AKillDuringAShotShowsTheWreckOnlyAfterTheJail) {
    ASSERT_TRUE(Build({"O6:O6.0.1 N1 N2 N3", "N4 N5 N6 N1"}));
    PastryBag* b = Bag(0, 1);
    b->StartCoroutine([b] { return b->ShotChocolate(); });
    // Half a second in, the shot is still running, so the kill lands in the middle of it.
    RunFor(0.5);
    b->CrushByBooster(BoosterType::Hammer);
    // The kill is recorded at once and the hammer is refused from here on; just the visible wreck
    // is put off.
    EXPECT_TRUE(b->isCrushed);
    EXPECT_FALSE(b->EnableBoosterHammer());
    RunFor(1.5);
    EXPECT_EQ(b->objCrushedEffect.Get(), nullptr) << "the wreck waits for the jail";
    // lastJail is tested first because it may still be null while the loop runs.
    engine::Engine::RunUntil([b] { return b->lastJail.Get() && b->lastJail->GetComponent<engine::SpriteRenderer>()->enabled(); },
                             5.0, 50.0);
    // The wreck is not there yet at the moment the jail shows; it follows within the next second.
    EXPECT_EQ(b->objCrushedEffect.Get(), nullptr);
    RunFor(1.0);
    EXPECT_NE(b->objCrushedEffect.Get(), nullptr);
    // A killed bag shoots no more.
    const int jails = Jails();
    Turn(b);
    Turn(b);
    EXPECT_EQ(Jails(), jails);
}

TEST_F(BlockStepTest, TheBagStepMakesNoJailInATurnThatBrokeOne) {
    collect = "O1:5";
    ASSERT_TRUE(Build({"O6:O6.0.1 N1 N2 N3", "N4:O1 N5 N6 N1"}));
    game->SetupGoals();
    game->EventCounter();
    // Colour 3 is that of the N4 chip under the jail. Breaking the jail lowers
    // canMakeChocolateJail.
    Hit(0, 0, 3);
    EXPECT_FALSE(game->canMakeChocolateJail);
    // A broken jail keeps its cell for about half a second, so this wait lets it go before the bag
    // step starts.
    RunFor(1.0);
    // This step finds the flag down, makes no jail and raises the flag again, so the second step
    // below is free to shoot.
    game->StartCoroutine([this] { return game->DoShotPastryBag(); });
    RunFor(5.0);
    EXPECT_EQ(Jails(), 0);
    EXPECT_TRUE(game->canMakeChocolateJail);
    game->StartCoroutine([this] { return game->DoShotPastryBag(); });
    RunFor(5.0);
    EXPECT_EQ(Jails(), 1);
}

// ---- crows ----

TEST_F(BlockStepTest, ACrowHopsOntoItsOnlyFreeNeighbourAndTheChipTakesItsCell) {
    // Around the crow at (1, 1): a jail above, crunchy left, no cell right, a chip below.
    ASSERT_TRUE(Build({"N1 N2:O1 N3", "O2.1 O4 0", "N4 N5 N6"}));
    auto* crow = dynamic_cast<Crow*>(S(1, 1)->GetBlock());
    ASSERT_NE(crow, nullptr);
    Chip* chip = C(1, 0);
    ASSERT_NE(chip, nullptr);
    game->StartCoroutine([this] { return game->DoMoveCrow(); });
    RunFor(0.3);
    // The chip is locked while it trades places with the crow, and the lock must be gone once the
    // hop is over.
    EXPECT_TRUE(chip->isLockOnCrowMove);
    RunFor(1.5);
    EXPECT_EQ(S(1, 0)->GetBlock(), crow);
    EXPECT_EQ(crow->slot.Get(), S(1, 0));
    EXPECT_EQ(C(1, 1), chip);
    // The swap has to reach the board data as well as the cells, and gravity follows it: the
    // crow's new cell holds chips up and the cell it left lets them fall again.
    EXPECT_EQ(board->boardData->blocks(1, 0), IBlockType::Crow);
    EXPECT_EQ(board->boardData->blocks(1, 1), IBlockType::None);
    EXPECT_FALSE(S(1, 0)->gravity);
    EXPECT_TRUE(S(1, 1)->gravity);
    EXPECT_FALSE(chip->isLockOnCrowMove);
    EXPECT_NEAR(crow->transform()->position().x, S(1, 0)->transform()->position().x, 0.5f);
    EXPECT_NEAR(chip->transform()->position().y, S(1, 1)->transform()->position().y, 0.5f);
    // The step raises this counter while it runs, so zero shows that it was given back.
    EXPECT_EQ(game->animate, 0);
    EXPECT_TRUE(game->isPlaying);
}

// With a single row there is nothing above or below, and the two sides are crunchy and jailed.
TEST_F(BlockStepTest, ACrowWithoutAFreeNeighbourStays) {
    ASSERT_TRUE(Build({"O2.1 O4 N1:O1"}));
    auto* crow = dynamic_cast<Crow*>(S(1, 0)->GetBlock());
    game->StartCoroutine([this] { return game->DoMoveCrow(); });
    RunFor(2.0);
    EXPECT_EQ(S(1, 0)->GetBlock(), crow);
}

TEST_F(BlockStepTest, ACrowIsDrivenOffByACrushBesideItOnceAndCountsItsGoal) {
    struct Case {
        const char* token;
        CollectBlockType goal;
    };
    for (const Case& c : {Case{"O4", CollectBlockType::Crow}, Case{"O7", CollectBlockType::MagicalCrow}}) {
        SCOPED_TRACE(c.token);
        collect = std::string(c.token) + ":2";
        ASSERT_TRUE(Build({std::string("N1 ") + c.token + " N2"}));
        game->SetupGoals();
        game->EventCounter();
        Hit(0, 0, 0);
        // Both crushes fall in one event and touch the crow from either side, yet the goal of 2
        // drops just to 1.
        Hit(2, 0, 1);
        EXPECT_EQ(game->countOfEachTargetCount[static_cast<size_t>(c.goal)], 1);
        // The list, the board data and gravity are settled at the hit itself, while the cell's
        // block pointer is checked a frame later.
        EXPECT_TRUE(board->listCrowBlock.empty());
        EXPECT_EQ(board->boardData->blocks(1, 0), IBlockType::None);
        EXPECT_TRUE(S(1, 0)->gravity);
        Frame();
        EXPECT_EQ(S(1, 0)->GetBlock(), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(BlockStepTest, AMagicalCrowJailsOnePlainChipAndLengthensTheStep) {
    ASSERT_TRUE(Build({"O7 N1 N2", "N3 N4 N5"}));
    game->StartCoroutine([this] { return game->DoMoveCrow(); });
    RunFor(0.9);
    EXPECT_EQ(game->magicalCrowHitCount, 1);
    EXPECT_EQ(Jails(), 1);
    // The step is still waiting its extra 0.4 s.
    EXPECT_EQ(game->animate, 1);
    RunFor(1.0);
    EXPECT_EQ(game->animate, 0);
    for (Slot* s : board->AllSlots())
        if (dynamic_cast<ChocolateJail*>(s->GetBlock())) {
            ASSERT_NE(s->GetChip(), nullptr);
            // The chip is marked as a target during the attack, and the mark must not outlast the
            // step.
            EXPECT_FALSE(s->GetChip()->targetAttakMagicCrow);
        }
}

// ---- green slimes ----

class SlimeTest : public BlockStepTest {
protected:
    GreenSlimeParent* Parent(int x, int y) const { return dynamic_cast<GreenSlimeParent*>(S(x, y)->GetBlock()); }
    GreenSlimeChild* Child(int x, int y) const { return dynamic_cast<GreenSlimeChild*>(S(x, y)->GetBlock()); }
    // Breeding starts its own coroutine and returns the handle, unlike ShotChocolate, which Turn
    // has to start.
    void Grow(GreenSlimeParent* p) {
        engine::Coroutine h = p->Breeding();
        engine::Engine::RunUntil([p, h] { return !p->IsCoroutineRunning(h); }, 10.0, 50.0);
    }
};

TEST_F(SlimeTest, ChildrenSpreadOnlyThroughJoinedChildrenAndCoverTheirChips) {
    // A row: parent, two chips, a jail, a chip; the jail stops the spread.
    ASSERT_TRUE(Build({"O9 N1 N2 N3:O1 N4"}));
    GreenSlimeParent* p = Parent(0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(board->listSlime.size(), 1u);
    Chip* covered = C(1, 0);
    Grow(p);
    ASSERT_NE(Child(1, 0), nullptr);
    // The child sits over the chip without replacing it, so the cell still holds the same chip
    // object.
    EXPECT_EQ(C(1, 0), covered);
    EXPECT_EQ(board->boardData->blocks(1, 0), IBlockType::GreenSlimeChild);
    EXPECT_FALSE(S(1, 0)->gravity);
    EXPECT_TRUE(game->isPlaying);
    EXPECT_FALSE(game->isLockDrop);
    game->EventCounter();
    Grow(p);
    // This cell does not touch the parent; it is reached through the child grown at (1, 0).
    ASSERT_NE(Child(2, 0), nullptr);
    // Nothing is left to reach: the jail cuts the row.
    game->EventCounter();
    Grow(p);
    EXPECT_EQ(S(4, 0)->GetBlock(), nullptr);
    // The third growth added nothing, so the list holds the children at (1, 0) and (2, 0).
    EXPECT_EQ(p->listSimeChild.size(), 2u);
}

TEST_F(SlimeTest, AChildIsImmuneInItsBirthEventAndAPopCancelsOneGrowth) {
    ASSERT_TRUE(Build({"O9 N1 N2 N3", "N4 N5 N6 N1"}));
    GreenSlimeParent* p = Parent(0, 1);
    Grow(p);
    int children = static_cast<int>(p->listSimeChild.size());
    ASSERT_EQ(children, 1);
    // The parent has chips to its right and below, so the child is asked which of the two cells it
    // took.
    Slot* cell = p->listSimeChild.front()->slot.Get();
    // Same event: the crush does nothing to the newborn.
    Hit(cell->x, cell->y, 0);
    EXPECT_FALSE(p->listSimeChild.front()->destroying);
    game->EventCounter();
    Hit(cell->x, cell->y, 0);
    EXPECT_TRUE(p->listSimeChild.front()->destroying);
    // Popping a child reaches back to the parent, which loses its next growth.
    EXPECT_FALSE(p->CanBreeding);
    RunFor(0.4);
    EXPECT_EQ(cell->GetBlock(), nullptr);
    EXPECT_NE(cell->GetChip(), nullptr);
    EXPECT_TRUE(cell->gravity);
    // The next growth is skipped, the one after runs.
    Grow(p);
    EXPECT_TRUE(p->CanBreeding);
    int live = 0;
    for (Slot* s : board->AllSlots()) live += Child(s->x, s->y) != nullptr;
    EXPECT_EQ(live, 0);
    Grow(p);
    live = 0;
    for (Slot* s : board->AllSlots()) live += Child(s->x, s->y) != nullptr;
    EXPECT_EQ(live, 1);
}

TEST_F(SlimeTest, ACrushStunsTheParentOnceAndAParentWithoutChipsAroundGrowsNothing) {
    ASSERT_TRUE(Build({"O9 N1 N2"}));
    GreenSlimeParent* p = Parent(0, 0);
    game->EventCounter();
    Hit(0, 0);
    EXPECT_FALSE(p->CanBreeding);
    RunFor(0.3);
    ASSERT_NE(p->objCrushedEffect.Get(), nullptr);
    // A crush while the stun shows changes nothing.
    p->CanBreeding = true;
    game->EventCounter();
    Hit(0, 0);
    EXPECT_TRUE(p->CanBreeding);
    // Back to the stunned state, so the first growth below is the skipped one.
    p->CanBreeding = false;
    Grow(p);
    EXPECT_EQ(S(1, 0)->GetBlock(), nullptr);
    Grow(p);
    EXPECT_EQ(p->objCrushedEffect.Get(), nullptr) << "the growth after the skipped one ends the stun";
    EXPECT_NE(Child(1, 0), nullptr);

    // Here the parent has a crunchy block to the right and an empty cell below, so no chip is in
    // reach, and the growth must still release the board.
    ASSERT_TRUE(Build({"O9 O2.1", "E O9"}));
    Grow(Parent(0, 1));
    EXPECT_TRUE(Parent(0, 1)->listSimeChild.empty());
    EXPECT_TRUE(game->isPlaying);
    EXPECT_FALSE(game->isLockDrop);
}

// ---- candy factories ----

class FactoryTest : public BlockStepTest {
protected:
    CandyFactory* Factory(int x, int y) const { return dynamic_cast<CandyFactory*>(S(x, y)->GetBlock()); }
    void EndOfTurn() {
        game->StartCoroutine([this] { return game->DoMatchEndProcess(); });
        // The wait asks for two things: the factories are done and the bombing step is closed
        // again. The seconds after it leave time for matches the new colours make.
        engine::Engine::RunUntil([this] { return game->completeBombCandyFactory && !game->canBombCandyFactory; }, 10.0, 50.0);
        RunFor(2.0);
    }
    // Special chips are left out even when they have the colour, and a chip locked under a block
    // is counted.
    int OfColour(int colour) const {
        int n = 0;
        for (Slot* s : board->AllSlots())
            if (Chip* c = s->GetChip(); c && c->chipType == ChipType::SimpleChip && c->id == colour) ++n;
        return n;
    }
};

TEST_F(FactoryTest, AFactoryFillsOncePerEventAndSpreadsOnItsThirdHit) {
    // A red factory among blue chips; none of them match alone.
    ASSERT_TRUE(Build({"O3.1 N5 N6 N5", "N6 N5 N6 N5"}));
    CandyFactory* f = Factory(0, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->CreateCount, 3);
    EXPECT_EQ(f->SpewCandyCount, 5);
    // The token counts colours from 1 and the block from 0, so O3.1 is colour 0 and O3.4 is colour
    // 3.
    EXPECT_EQ(f->SpewCandyID, 0);
    EXPECT_TRUE(f->completeBombCandyFactory);
    EXPECT_EQ(board->listCandyFactory.size(), 1u);
    for (int event = 1; event <= 3; ++event) {
        game->EventCounter();
        Hit(1, 1);
        Hit(0, 0);  // a second near hit in the same event
        // Both hits touch the factory, from the right and from below, but an event takes off one:
        // 2, 1, then 0 are left.
        EXPECT_EQ(f->needCreateCandyCount, 3 - event);
    }
    EXPECT_FALSE(f->completeBombCandyFactory);
    EXPECT_EQ(OfColour(0), 0) << "a full factory waits for the bombing step";
    EndOfTurn();
    EXPECT_EQ(f->lastSpreadDrops, 5);
    EXPECT_GE(OfColour(0), 3) << "five of seven chips turned red (some may have matched away)";
    EXPECT_TRUE(f->completeBombCandyFactory);
    // After the spread the factory is ready for another round of three hits.
    EXPECT_EQ(f->needCreateCandyCount, 3);
    EXPECT_EQ(game->SpewingCandyFactoryCount, 0);
}

TEST_F(FactoryTest, ABoosterSpreadThrowsDoubleAndNeverHitsItsColourABlockOrASafeCell) {
    // Targets: (1, 0), (2, 0) only; the rest are red, jailed or safe.
    ASSERT_TRUE(Build({"O3.1 N1 N5:O1 N6", "N1 N5 N6 N2"}));
    // Both chips have a colour the factory could change, so it is this flag alone that keeps them
    // from being picked.
    S(3, 1)->isSafeObs = true;
    S(3, 0)->isSafeObs = true;
    CandyFactory* f = Factory(0, 1);
    Chip* jailed = C(2, 1);
    f->SpewCandyByBooster(BoosterType::CandyPack);
    // The end-of-turn process does not run here, so the test opens the bombing step itself. The
    // second half sets the flag before the booster call, so either order must work.
    game->canBombCandyFactory = true;
    engine::Engine::RunUntil([f] { return f->completeBombCandyFactory; }, 10.0, 50.0);
    EXPECT_EQ(f->lastSpreadDrops, 2) << "ten drops asked, two targets";
    EXPECT_EQ(C(2, 1), jailed);
    EXPECT_EQ(jailed->id, 4);
    EXPECT_EQ(C(3, 1)->id, 5);
    EXPECT_EQ(C(3, 0)->id, 1);
    // The hammer's spread: ten drops when there are enough chips.
    ASSERT_TRUE(Build({"O3.4 N1 N5 N1 N5 N1", "N5 N1 N5 N1 N5 N1", "N1 N5 N1 N5 N1 N5"}));
    f = Factory(0, 2);
    ASSERT_EQ(f->SpewCandyID, 3);
    game->canBombCandyFactory = true;
    f->SpewCandyByBooster(BoosterType::Hammer);
    engine::Engine::RunUntil([f] { return f->completeBombCandyFactory; }, 10.0, 50.0);
    // None of the 17 chips has colour 3, so the spread gets its full double amount, 2 * 5 = 10.
    EXPECT_EQ(f->lastSpreadDrops, 10);
}

TEST_F(FactoryTest, AFactoryOfTheOnlyColourThrowsNothingAndStillCompletes) {
    ASSERT_TRUE(Build({"O3.1 N1 E", "N1 E N1"}));
    CandyFactory* f = Factory(0, 1);
    f->SpewCandyByBooster(BoosterType::CandyPack);
    // The wait inside needs the factory to report itself done, so a spread without targets must
    // still complete or the turn would hang.
    EndOfTurn();
    EXPECT_EQ(f->lastSpreadDrops, 0);
    EXPECT_TRUE(f->completeBombCandyFactory);
    EXPECT_TRUE(game->completeBombCandyFactory);
    EXPECT_FALSE(game->canBombCandyFactory);
}
