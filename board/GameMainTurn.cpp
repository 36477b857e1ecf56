// The turn pipeline: the play routine, the start and end of a turn, the per-turn wait
// routines, the solutions routine that resolves one ready match per frame, and the booster
// turns.
#include <algorithm>
#include <string>

#include "board/BoardManager.h"
#include "board/BoosterAction.h"
#include "board/GameMain.h"
#include "board/animation/AnimationController.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "core/GlobalSetting.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/Log.h"
#include "engine/Time.h"

// The old routines are stopped first; a restart would otherwise leave two session loops judging
// the same board.
void GameMain::StartSession() {
    StopSession();
    // waitDynamicBoard loops until this flag is true, so a level with no jelly goal sets it at
    // once to let its turns end.
    if (!MapData::main || MapData::main->target != GoalTarget::Jelly) Slot::isFirstJellyComplete = true;
    session_ = StartCoroutine("GamePlaySession", [this] { return GamePlaySession(); });
    hint_ = StartCoroutine("ShowingHintRoutine", [this] { return ShowingHintRoutine(); });
    solutions_ = StartCoroutine("FindingSolutionsRoutine", [this] { return FindingSolutionsRoutine(); });
    if (MapData::main && MapData::main->target == GoalTarget::Lollimere)
        StartCoroutine("LollimereRoutine", [this] { return LollimereRoutine(); });
    bestMove.reset();
}

void GameMain::TurnStart() {
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    ComboCount = 0;
    GemCrushCount = 0;
    Tell(sessionOutlet.hud.turnStarted);
    if (BoardManager* board = BoardManager::main.Get()) {
        if (board->boardData) {
            for (MapDataMovingSlot& part : board->boardData->listMovingSlot) part.TurnStartGamePlay();
            for (MapDataRotationSlot& part : board->boardData->listRotationSlot) part.TurnStartGamePlay();
        }
        board->RemoveTutorialOutlineEffect();
    }
}

// isTurnResultEnd falls before the move is spent. When the last move brings moveCount to 0, the
// session loop therefore cannot declare a loss until waitPlayResult has run the after-turn steps
// and raised the flag again.
void GameMain::TurnEnd(bool passToBossTurn) {
    (void)passToBossTurn;
    bestMove.reset();
    isTurnResultEnd = false;
    IncreaseMoveCount(-1);
    Tell(sessionOutlet.analytics.moveUsed);
    StartCoroutine([this] { return waitPlayResult(); });
}

engine::Routine GameMain::waitPlayResult() {
    co_await engine::NextFrame{};
    co_await Utils::WaitFor([] { return CanIWait(); }, 0.1f);
    // Once the goals are met or a result stands, the board's own steps are skipped, so nothing
    // more moves on a decided board.
    if (!isGameResult && !isConnectedLollimere && !IsGameSuccess(true)) {
        co_await waitDynamicBoard(false, 0.0f);
        // TurnEnd has already taken the move, so the text follows a turn that began with 6 moves
        // left.
        if (!isGameResult && moveCount == 5) co_await ShowTextEffect(SpawnStringEffectType::TextEffect5Move);
    }
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    // Raised only after the steps and the text have finished, since this is what reopens
    // CanINextTurn for the session loop.
    isTurnResultEnd = true;
    // Asked only when someone listens: the success check records whether the goals are met.
    if (sessionOutlet.hud.stepEnded) sessionOutlet.hud.stepEnded(IsGameSuccess(true), false);
}

// Clears isTurnResultEnd but never sets it again: the caller must do that, as waitPlayResult does.
// The closing EventCounter call makes the session loop's shuffle test due, because these steps may
// have changed which moves exist.
engine::Routine GameMain::waitDynamicBoard(bool firstMove, float delayTime) {
    while (!Slot::isFirstJellyComplete) co_await engine::NextFrame{};
    if (delayTime > 0) co_await engine::WaitSeconds{delayTime};
    isTurnResultEnd = false;
    if (!isGameResult) {
        co_await waitDynamicBoardCommon(firstMove);
        BoardManager* board = BoardManager::main.Get();
        if (board && !board->listPastryBag.empty()) co_await DoShotPastryBag();
        // Each step can last many frames, so the board is fetched afresh before its lists are
        // read.
        if ((board = BoardManager::main.Get()) && !board->listSlime.empty()) co_await DoBreedingSlime();
        if (HasMatchEndStep()) co_await DoMatchEndProcess();
    }
    EventCounter();
}

bool GameMain::HasMatchEndStep() {
    BoardManager* board = BoardManager::main.Get();
    const bool digging = MapData::main && MapData::main->target == GoalTarget::Digging;
    return board && (!board->listCandyFactory.empty() || digging);
}

// The flag skips rails and crows only; moving parts, rotating parts and chameleons act either way.
// The best move is dropped at the end because it was found on the layout before these steps.
engine::Routine GameMain::waitDynamicBoardCommon(bool moveBoardForce) {
    (void)moveBoardForce;
    while (!completeBombCandyFactory) co_await engine::NextFrame{};
    // Tested after the wait, since a result or a milk connection may have come while the factories
    // were finishing.
    if (isConnectedLollimere || isGameResult) co_return;
    BoardManager* board = BoardManager::main.Get();
    if (!moveBoardForce && board && !board->listRailStartSlot.empty()) co_await DoMoveRailBoard();
    if ((board = BoardManager::main.Get()) && board->boardData && !board->boardData->listMovingSlot.empty())
        co_await DoMoveBoard(moveBoardForce);
    if ((board = BoardManager::main.Get()) && board->boardData && !board->boardData->listRotationSlot.empty())
        co_await DoRotationBoard(moveBoardForce);
    if (!moveBoardForce && (board = BoardManager::main.Get()) && !board->listCrowBlock.empty()) co_await DoMoveCrow();
    if ((board = BoardManager::main.Get()) && board->HasChameleon()) co_await DoChameleonChangeColor();
    SetBestMovesNull();
}

// Each pass waits for play and a resting board, then judges a win, then a loss, and last tests
// whether a shuffle is due. A win ends the routine; a loss only parks it, so that a continued game
// goes on in the same loop.
engine::Routine GameMain::GamePlaySession() {
    SetupGoals();
    Tell(sessionOutlet.analytics.playBegan, *this);
    ActiveNumberChocolate(1);
    // The goal pieces on the board idle a few at a time while the player thinks.
    AnimationController* idle = AnimationController::Instance();
    idle->RegistGoalAnimation();
    idle->ProcessAnimation();
    for (;;) {
        while (!isPlaying) co_await engine::NextFrame{};
        while (!(CanIWait() && completeBombCandyFactory)) co_await engine::NextFrame{};
        if (IsGameSuccess(false)) {
            ResultGameWin();
            co_return;
        }
        // When only the true form of the check holds, the win is settled but not yet shown: the
        // loop waits for the false form too, and the loss test below is never reached.
        if (IsGameSuccess(true)) {
            while (!IsGameSuccess(false)) co_await engine::NextFrame{};
            ResultGameWin();
            co_return;
        }
        if (moveCount <= 0 && isTurnResultEnd && !reachedTheTarget) {
            const int firstStar = MapData::main ? MapData::main->scorePoint[0] : 0;
            if (!isCollectMode && Score >= firstStar) {
                // A level without goal counters is won by reaching the first star.
                ResultGameWin();
                co_return;
            }
            // With a first star at 1000, a score of 900 fails as ScoreNoStar, while 1200 on a
            // collecting level fails as MissionFailed because the goals were what was missing.
            ResultGameLose(Score < firstStar ? GameFailResultReason::ScoreNoStar : GameFailResultReason::MissionFailed);
            // Set after the result is reported; the loop then sleeps until code elsewhere clears
            // it, and goes on to the shuffle test.
            waitContinue = true;
            while (waitContinue) co_await engine::NextFrame{};
        }
        while (!CanINextTurn()) co_await engine::NextFrame{};
        if (isGameResult) {
            // Gives up a frame before starting over; without it the loop could spin inside a
            // single frame.
            co_await engine::NextFrame{};
            continue;
        }
        co_await Utils::WaitFor([] { return CanINextTurn(); }, 0.1f);
        while (fillingMilkEffectCount != 0) co_await engine::NextFrame{};
        // eventCount rises with each board event and shuffleOrder remembers the count last tested.
        // With 7 events and 5 tested, shuffleOrder becomes 7 before the shuffle. If the test did
        // not run and no event came, it goes back to 5 and the next pass tries again; if an event
        // made the count 8, 7 < 8 already asks for a new test.
        if (isPlaying && shuffleOrder < eventCount) {
            const int tested = shuffleOrder;
            shuffleOrder = eventCount;
            bool ran = false;
            co_await Shuffle(false, &ran);
            // The board moved again in the test's wait (a yarn pull freeing a cell late): the
            // test runs once more when it rests, or a board left without a move waits for ever.
            if (!ran && shuffleOrder == eventCount) shuffleOrder = tested;
        }
        co_await Utils::WaitFor([] { return CanINextTurn(); }, 0.1f);
        // Guarantees that each pass yields at least once, even when none of the waits above had to
        // suspend.
        co_await engine::NextFrame{};
    }
}

engine::Routine GameMain::FindingSolutionsRoutine() {
    for (;;) {
        BoardManager* board = BoardManager::main.Get();
        if ((isPlaying || isBonusTime) && board && board->slotGroup.Get()) {
            // Searched anew each frame, because resolving one match can spoil or create others.
            std::vector<Solution> list = FindSolutions();
            if (!list.empty()) {
                const Solution* best = &list.front();
                // The strict comparison keeps the earliest among equals: potentials 3, 5, 5 pick
                // the second entry.
                for (const Solution& s : list)
                    if (s.potential > best->potential) best = &s;
                MatchSolution(*best);
            }
        }
        co_await engine::NextFrame{};
    }
}

// ---- booster turns ----

void GameMain::TurnEndAfterUsingBooster(BoosterType boosterType) {
    engine::Log::Info("TurnEndAfterUsingBooster");
    itemBoosterType = boosterType;
    bestMove.reset();
    if (BoardManager* board = BoardManager::main.Get()) board->RemoveTutorialOutlineEffect();
    StartCoroutine([this] { return waitPlayResultAfterUsingBooster(false); });
}

engine::Routine GameMain::waitPlayResultAfterUsingBooster(bool firstMove) {
    if (!isGameResult && !isConnectedLollimere) {
        isTurnResultEnd = false;
        co_await engine::NextFrame{};
        co_await Utils::WaitFor([] { return CanIWait(); }, 0.1f);
        co_await waitDynamicBoardCommon(firstMove);
        // A factory the booster filled spreads now, and the earth it cleared scrolls, as
        // after a swipe, not one turn late.
        if (!isGameResult && HasMatchEndStep()) co_await DoMatchEndProcess();
    }
    // Reached also when the steps were skipped for a result or a milk connection, so the flag
    // cannot stay down from this routine.
    isTurnResultEnd = true;
    if (sessionOutlet.hud.stepEnded) sessionOutlet.hud.stepEnded(IsGameSuccess(true), true);
    EventCounter();
    // TurnStart resets the combo counts and raises the frame rate, so the rate has to be lowered
    // after it, not before.
    TurnStart();
    // The turn that follows waits for a swipe: the frame rate stays at rest's.
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
}

namespace {
// The player's side of a used booster, once it has acted.
void SpentBooster(GameMain& g, BoosterType kind) {
    g.IsGettingItem = true;
    g.IsUseBooster = true;
    g.CountUsedBooster(kind);
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    // A booster changes the board as a swipe does, so the session loop must test again for a
    // possible move.
    g.EventCounter();
}
}  // namespace

// The answer in `used` stays false on every early return and turns true only once the booster has
// acted, so a caller can tell a refusal from a use. The pointer may be null.
engine::Routine GameMain::UseBoosterAt(BoosterType kind, int x, int y, bool* used) {
    if (used) *used = false;
    BoardManager* board = BoardManager::main.Get();
    if (!board || !isPlaying || isGameResult || !CanIWait() || currentTurn == VSTurn::CPU || isConnectedLollimere) co_return;
    // Handled before the cell lookup, since a shuffle needs no cell and x and y do not matter to
    // it.
    if (kind == BoosterType::Shuffle) {
        // The shuffle ends its own turn.
        bool shuffled = false;
        co_await ShuffleBooster(&shuffled);
        if (!shuffled) co_return;
        SpentBooster(*this, kind);
        if (used) *used = true;
        co_return;
    }
    Slot* cell = board->GetSlot(x, y);
    if (!cell || !board->boardData) co_return;
    switch (kind) {
        case BoosterType::Hammer:
            // Asked before isPlaying is cleared, so a refused cell leaves the session as it was.
            if (!booster_action::HammerAccepts(cell)) co_return;
            // With isPlaying down, the session loop parks and another call to this method is
            // refused while the booster is still on its way.
            isPlaying = false;
            co_await engine::WaitSeconds{0.5f};
            // The board may have been destroyed during the wait, and the crush needs one.
            if (!BoardManager::main) co_return;
            booster_action::HammerCrush(x, y);
            break;
        case BoosterType::CandyPack:
            isPlaying = false;
            SoundSFX::Play(SFXIndex::GameItemUseCandyBomb);
            // The pack's fall and landing, as the button's booster plays them.
            co_await engine::WaitSeconds{2.3f};
            if (!BoardManager::main) co_return;
            co_await booster_action::CandyPackBurst(x, y);
            break;
        case BoosterType::HBomb:
        case BoosterType::VBomb:
            isPlaying = false;
            SoundSFX::Play(SFXIndex::GameItemUseHammer);
            booster_action::FireLine(x, y, kind == BoosterType::HBomb);
            break;
        default:
            engine::Log::Warning("GameMain: the booster " + std::to_string(static_cast<int>(kind)) +
                                 " cannot be used on a cell");
            co_return;
    }
    SpentBooster(*this, kind);
    // Play reopens before the booster's turn is closed; from there isTurnResultEnd, lowered in the
    // routine started below, holds the session loop back until the board steps are done.
    isPlaying = true;
    if (used) *used = true;
    TurnEndAfterUsingBooster(kind);
}
