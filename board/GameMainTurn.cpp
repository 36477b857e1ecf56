// The turn pipeline: gates, the play routine, the start and end of a turn, the per-turn wait
// routines and the solutions routine that resolves one ready match per frame.
#include <algorithm>
#include <string>

#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/GameMain.h"
#include "board/animation/AnimationController.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "core/GlobalSetting.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/PoolManager.h"
#include "engine/Time.h"
#include "engine/ui/Camera.h"

bool GameMain::CanIAnimate() {
    GameMain* g = main.Get();
    return g && g->gravity == 0 && g->matching == 0 && g->rolling == 0;
}

bool GameMain::CanINextTurn() {
    GameMain* g = main.Get();
    return g && g->isTurnResultEnd && g->animate == 0 && g->matching == 0 && g->gravity == 0 && g->rolling == 0;
}

bool GameMain::CanIShuffle() {
    GameMain* g = main.Get();
    return g && g->animate == 0 && g->matching == 0 && g->gravity == 0 && g->rolling == 0 &&
           g->fillingMilkEffectCount == 0 && g->isTurnResultEnd && !g->isLockDrop && !g->isJustGenerateChip;
}

bool GameMain::IsCompletedThrowCollectItem() {
    GameMain* g = main.Get();
    return g && g->throwingCollectItemCount == 0;
}

bool GameMain::CanMoveBoard() {
    GameMain* g = main.Get();
    return g && g->fillingMilkEffectCount == 0;
}

void GameMain::IncreaseMoveCount(int count) {
    moveCount += count;
    Tell(sessionOutlet.hud.moveCountChanged, moveCount);
}

void GameMain::AddScore(int points) {
    Score += points;
    Tell(sessionOutlet.hud.scoreChanged, Score);
}

void GameMain::StartSession() {
    StopSession();
    if (!MapData::main || MapData::main->target != GoalTarget::Jelly) Slot::isFirstJellyComplete = true;
    session_ = StartCoroutine("GamePlaySession", [this] { return GamePlaySession(); });
    hint_ = StartCoroutine("ShowingHintRoutine", [this] { return ShowingHintRoutine(); });
    solutions_ = StartCoroutine("FindingSolutionsRoutine", [this] { return FindingSolutionsRoutine(); });
    if (MapData::main && MapData::main->target == GoalTarget::Lollimere)
        StartCoroutine("LollimereRoutine", [this] { return LollimereRoutine(); });
    bestMove.reset();
}

void GameMain::StopSession() {
    StopAllCoroutines();
    session_ = hint_ = solutions_ = {};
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
    if (!isGameResult && !isConnectedLollimere && !IsGameSuccess(true)) {
        co_await waitDynamicBoard(false, 0.0f);
        if (!isGameResult && moveCount == 5) co_await ShowTextEffect(SpawnStringEffectType::TextEffect5Move);
    }
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    isTurnResultEnd = true;
    // Asked only when someone listens: the success check records whether the goals are met.
    if (sessionOutlet.hud.stepEnded) sessionOutlet.hud.stepEnded(IsGameSuccess(true), false);
}

engine::Routine GameMain::waitDynamicBoard(bool firstMove, float delayTime) {
    while (!Slot::isFirstJellyComplete) co_await engine::NextFrame{};
    if (delayTime > 0) co_await engine::WaitSeconds{delayTime};
    isTurnResultEnd = false;
    if (!isGameResult) {
        co_await waitDynamicBoardCommon(firstMove);
        BoardManager* board = BoardManager::main.Get();
        if (board && !board->listPastryBag.empty()) co_await DoShotPastryBag();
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

engine::Routine GameMain::waitDynamicBoardCommon(bool moveBoardForce) {
    (void)moveBoardForce;
    while (!completeBombCandyFactory) co_await engine::NextFrame{};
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
            ResultGameLose(Score < firstStar ? GameFailResultReason::ScoreNoStar : GameFailResultReason::MissionFailed);
            waitContinue = true;
            while (waitContinue) co_await engine::NextFrame{};
        }
        while (!CanINextTurn()) co_await engine::NextFrame{};
        if (isGameResult) {
            co_await engine::NextFrame{};
            continue;
        }
        co_await Utils::WaitFor([] { return CanINextTurn(); }, 0.1f);
        while (fillingMilkEffectCount != 0) co_await engine::NextFrame{};
        if (isPlaying && shuffleOrder < eventCount) {
            shuffleOrder = eventCount;
            co_await Shuffle(false);
        }
        co_await Utils::WaitFor([] { return CanINextTurn(); }, 0.1f);
        co_await engine::NextFrame{};
    }
}

engine::Routine GameMain::FindingSolutionsRoutine() {
    for (;;) {
        BoardManager* board = BoardManager::main.Get();
        if ((isPlaying || isBonusTime) && board && board->slotGroup.Get()) {
            std::vector<Solution> list = FindSolutions();
            if (!list.empty()) {
                const Solution* best = &list.front();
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
    isTurnResultEnd = true;
    if (sessionOutlet.hud.stepEnded) sessionOutlet.hud.stepEnded(IsGameSuccess(true), true);
    EventCounter();
    TurnStart();
    // The turn that follows waits for a swipe: the frame rate stays at rest's.
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
}

// ---- board text effects ----

engine::Routine GameMain::ShowTextEffect(SpawnStringEffectType effectTextType) {
    float delay = showTextEffectBaseDelayTime;
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->slotGroup) co_return;
    SoundSFX::Play(SFXIndex::SlidePopupShow);
    StartCoroutine([]() -> engine::Routine {
        co_await engine::WaitSeconds{0.9f};
        SoundSFX::Play(SFXIndex::SlidePopupHide);
    });
    if (effectTextType == SpawnStringEffectType::TextEffectSweetParty) {
        SoundSFX::Play(SFXIndex::SweetFestivalStart);
        SoundSFX::Play(SFXIndex::word_YouWin);
    } else if (effectTextType == SpawnStringEffectType::TextEffectShuffle) {
        SoundSFX::Play(SFXIndex::Shuffle);
    }
    BoardBusy busy = HoldBusy();
    engine::GameObject* text = SpawnStringEffect::GetSpawnEffectObject(effectTextType);
    if (text) {
        engine::Vector3 at{};
        if (engine::Camera* cam = engine::Camera::main()) at = cam->transform()->position();
        text->transform()->SetPosition({at.x, at.y, 0});
    }
    engine::Ref<engine::GameObject> textRef = text;
    co_await engine::NextFrame{};
    if (effectTextType == SpawnStringEffectType::TextEffectSweetParty) {
        ContentAssistant* content = ContentAssistant::main.Get();
        BoardManager* b = BoardManager::main.Get();
        if (content && b && b->slotGroup) {
            const float y = b->slotGroup->transform()->position().y - 4 * BoardManager::slotoffset;
            if (engine::GameObject* finale = content->GetItem("Eff_Finale", {0, y, 800})) engine::Object::Destroy(finale, 2.2f);
        }
        delay = 1.2f;
    }
    StartCoroutine([textRef]() -> engine::Routine {
        co_await engine::WaitSeconds{0.9f};
        if (engine::GameObject* o = textRef.Get(); o && engine::PoolManager::IsSpawned(o)) engine::PoolManager::Despawn(o);
    });
    co_await engine::WaitSeconds{delay};
    busy.Release();
}
