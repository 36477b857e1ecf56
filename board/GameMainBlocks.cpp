// The block steps of a turn: crows move, pastry bags shoot.
#include <vector>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/blocks/CandyFactory.h"
#include "board/blocks/Crow.h"
#include "board/blocks/GreenSlime.h"
#include "board/blocks/NumberChocolateBlock.h"
#include "board/blocks/PastryBag.h"
#include "board/cells/SlotGravity.h"
#include "core/Utils.h"

// Runs the turn's block steps as coroutines and wakes numbered chocolates with a plain call. The
// crow, pastry bag, slime and match-end steps first poll CanIWait, then read BoardManager::main,
// because the board may have changed during the wait. Block lists are copied as weak-style
// references before the blocks act, and each entry is looked up again before use. The match-end
// step runs the candy factory loop first and moves the dig board on afterwards, so the factories
// finish on the old rows.
engine::Routine GameMain::DoMoveCrow() {
    magicalCrowHitCount = 0;
    co_await Utils::WaitFor([] { return CanIWait(); }, 0.1f);
    BoardManager* board = BoardManager::main.Get();
    if (isGameResult || !board) co_return;
    isPlaying = false;
    isLockDrop = true;
    BoardBusy busy = HoldBusy();
    // A crow driven off during the step leaves the list; walk a copy.
    std::vector<engine::Ref<Crow>> crows = board->listCrowBlock;
    for (auto& c : crows)
        if (Crow* crow = c.Get(); crow && !crow->destroying) crow->MoveCrow();
    // The move and its 0.1 s margin must pass before drops are unlocked below; a nonzero hit count
    // adds another 0.4 s.
    co_await engine::WaitSeconds{CrowMovingTime + 0.1f};
    if (magicalCrowHitCount > 0) co_await engine::WaitSeconds{0.4f};
    SlotGravity::Reshading();
    isLockDrop = false;
    isPlaying = true;
    busy.Release();
    co_await Utils::WaitFor([] { return CanIWait(); }, 0.1f);
}

engine::Routine GameMain::DoShotPastryBag() {
    co_await Utils::WaitFor([] { return CanIWait(); }, 0.1f);
    co_await Utils::WaitFor([] { return CanIGravity(); }, 0.1f);
    BoardManager* board = BoardManager::main.Get();
    if (!board) co_return;
    std::vector<engine::Ref<PastryBag>> bags = board->listPastryBag;
    engine::Ref<PastryBag> lastBag;
    engine::Coroutine last;
    for (auto& b : bags) {
        PastryBag* bag = b.Get();
        // The flag is read again for each bag, and a frame passes between bags, so a change made
        // meanwhile stops the bags still to come. A false flag skips shots for this step only,
        // since it is set back to true at the end.
        if (bag && canMakeChocolateJail) {
            last = bag->StartCoroutine([bag] { return bag->ShotChocolate(); });
            lastBag = bag;
        }
        co_await engine::NextFrame{};
    }
    // Only the shot started last is waited for. If no bag fired, or that bag is destroyed while
    // shooting, the reference gives null and the loop ends.
    while (PastryBag* bag = lastBag.Get()) {
        if (!bag->IsCoroutineRunning(last)) break;
        co_await engine::NextFrame{};
    }
    canMakeChocolateJail = true;
}

engine::Routine GameMain::DoBreedingSlime() {
    co_await Utils::WaitFor([] { return CanIWait(); }, 0.1f);
    BoardManager* board = BoardManager::main.Get();
    if (!board) co_return;
    std::vector<engine::Ref<BlockInterface>> slimes = board->listSlime;
    for (auto& s : slimes) {
        if (auto* parent = dynamic_cast<GreenSlimeParent*>(s.Get())) {
            engine::Coroutine h = parent->Breeding();
            // One growth at a time: each looks at the board the one before left.
            while (parent && parent->IsCoroutineRunning(h)) {
                co_await engine::NextFrame{};
                // The parent can be destroyed during the frame just waited, so the pointer is
                // fetched again before IsCoroutineRunning is called on it.
                parent = dynamic_cast<GreenSlimeParent*>(s.Get());
            }
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine GameMain::DoMatchEndProcess() {
    co_await Utils::WaitFor([] { return CanIWait(); }, 0.1f);
    BoardManager* board = BoardManager::main.Get();
    if (board && !board->listCandyFactory.empty()) co_await DoBombCandyFactory();
    co_await Utils::WaitFor([] { return CanISpewCandyFactory(); }, 0.2f);
    if (MapData::main && MapData::main->target == GoalTarget::Digging && CheckDiggingCondition())
        if ((board = BoardManager::main.Get())) co_await board->ProcessDigMoveNextLine();
}

engine::Routine GameMain::DoBombCandyFactory() {
    canBombCandyFactory = true;
    completeBombCandyFactory = false;
    for (size_t i = 0;;) {
        BoardManager* board = BoardManager::main.Get();
        // The size is read again on each pass because factories can leave the list during a wait.
        // The loop ends after an unbroken run finds no unfinished factory: with entries 0 and 1
        // complete and 2 not, it waits a frame and starts again at 0.
        if (!board || i >= board->listCandyFactory.size()) break;
        auto* factory = dynamic_cast<CandyFactory*>(board->listCandyFactory[i].Get());
        if (factory && !factory->completeBombCandyFactory) {
            // A spreading factory: look again from the first one next frame.
            co_await engine::NextFrame{};
            i = 0;
            continue;
        }
        while (!CanIWait()) co_await engine::NextFrame{};
        ++i;
    }
    completeBombCandyFactory = true;
    canBombCandyFactory = false;
}

void GameMain::ActiveNumberChocolate(int inOrder) {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return;
    // Woken blocks leave the board; a number no block carries ends the chain.
    std::vector<engine::Ref<BlockInterface>> blocks = board->listNumberChocolate;
    for (auto& b : blocks)
        if (auto* n = dynamic_cast<NumberChocolateBlock*>(b.Get())) n->ActiveNumberChocolate(inOrder);
}
