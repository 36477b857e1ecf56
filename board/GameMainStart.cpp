/*
 * Sets up a play session and carries a level from its data to the first free move. Awake fills the
 * hooks through which the board and the animator reach the session. StartProto then checks the
 * level, makes it the current one, starts board and session, and opens an intro whose close action
 * leads on. From there a coroutine waits for the board to grow and settle before it hands over
 * play. Reset clears the board and the turn's state, and finds the session through the static
 * main.
 */
#include "board/GameMain.h"

#include <string>

#include "board/AnimationAssistant.h"
#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/blocks/BlockInterface.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "board/level/LevelPlayability.h"
#include "core/GlobalSetting.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/PoolManager.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "core/ServerDataTable.h"
#include "engine/Tween.h"
#include "engine/platform/SoundManager.h"
#include "board/spawn/SpawnString.h"
#include "engine/platform/PlayerPrefs.h"

// The wake and the level start drive the session's other steps, the board's and the
// animator's, so they stand above all of them.

void GameMain::Awake() {
    main = this;
    // These hooks are shared by the whole class, so they take the session as an argument or look
    // it up through main instead of capturing one.
    BoardManager::sessionSteps.resetBoard = &GameMain::ResetBoard;
    BoardManager::sessionSteps.reset = &GameMain::Reset;
    BoardManager::sessionSteps.addScore = [](GameMain& g, int points) { g.AddScore(points); };
    AnimationAssistant::turnSteps.start = [](GameMain& g) { g.TurnStart(); };
    AnimationAssistant::turnSteps.end = [](GameMain& g, bool passToBossTurn) { g.TurnEnd(passToBossTurn); };
    // These capture a bare this, so they must not be called once this session is gone.
    steps.decreaseCollect = [this](CollectBlockType type, bool countPrevValue) { DecreaseCollect(type, countPrevValue); };
    steps.decreaseCollectCandy = [this](int id, const engine::Vector3& startPos) { DecreaseCollectCandy(id, startPos); };
    steps.prevThrowCollectItem = [this](CollectBlockType type) { PrevThrowCollectItem(type); };
    steps.throwCollectItem = [this](engine::GameObject* item, CollectBlockType type, float startDelay,
                                    const engine::Vector3& from) { ThrowCollectItem(item, type, startDelay, from); };
    steps.checkRescueGingerMan = [this](int x, int y) { CheckRescueGingerMan(x, y); };
    steps.increaseMoveCount = [this](int count) { IncreaseMoveCount(count); };
    steps.activeNumberChocolate = [this](int inOrder) { ActiveNumberChocolate(inOrder); };
    // Every use of the animator waits on a session at play, so the session wires it; the hooks
    // ask for the animator each time and do nothing without one.
    animations.swapTwoItem = [](Chip* a, Chip* b, Side swapDirection) {
        if (AnimationAssistant* anim = AnimationAssistant::main.Get()) anim->SwapTwoItem(a, b, swapDirection);
    };
    animations.swaping = [] {
        AnimationAssistant* anim = AnimationAssistant::main.Get();
        return anim && anim->Swaping();
    };
    // False tells the caller that no teleport was begun, as there was no animator to run it.
    animations.teleportChip = [](Chip* chip, Slot* target) {
        AnimationAssistant* anim = AnimationAssistant::main.Get();
        if (!anim) return false;
        anim->TeleportChip(chip, target);
        return true;
    };
    // Comes last, so the hooks above are already filled when it runs.
    Publish(this);
}

void GameMain::StartProto(int level) {
    LevelResult<MapData> loaded = MapData::Load(level);
    if (!loaded) {
        engine::Log::Error("GameMain: level " + std::to_string(level) + " can't start: " + loaded.error());
        RefuseLevel();
        return;
    }
    StartProto(std::make_shared<MapData>(loaded.take()));
}

// A null level is dropped silently, while one that fails the check is logged and refused.
// MapData::main is replaced here only after the check has passed.
void GameMain::StartProto(std::shared_ptr<MapData> mapData) {
    if (!mapData) return;
    if (std::string why = LevelPlayability::Check(*mapData); !why.empty()) {
        engine::Log::Error("GameMain: " + why);
        RefuseLevel();
        return;
    }
    refused = false;
    MapData::main = std::move(mapData);
    // Play begins at the first board and line entry, whatever indexes the object came with.
    MapData::main->currentBoardDataIndex = 0;
    MapData::main->currentLineDataIndex = 0;
    engine::Log::Info("GameMain: level " + std::to_string(MapData::main->gid) + " starts");
    Tell(sessionOutlet.analytics.levelStarted, MapData::main->gid);
    BoardManager* board = BoardManager::main.Get();
    if (!board) return;
    board->StartBoard();
    // Stays set until firstDyanmicBoard has run to its end.
    isFirstBoardSetting = true;
    StartSession();
    Tell(sessionOutlet.hud.levelShown, *MapData::main);
    engine::PlayerPrefs::SetInt(OutMoveKey(MapData::main->gid), 0);
    // The goal jingle plays over silence; the level's music follows once it has ended.
    engine::SoundManager::StopMusic();
    const GoalStartSound start = GoalStartSoundOf(MapData::main->target);
    if (start.sound) SoundSFX::Play(*start.sound);
    // The delay is copied into the lambda because start is a local and the coroutine can run on
    // after this method returns.
    StartCoroutine("SoundConnectDelay", [this, d = start.musicAfter] { return SoundConnectDelay(d); });
    ScaleInBoard();
    // A popup that cannot open runs its close action itself, so the play still begins.
    engine::Ref<GameMain> self = this;
    LevelPopupRequest intro;
    intro.kind = LevelPopup::MessageStart;
    // The popup may outlive the session, so it holds a Ref and does nothing if the session is
    // gone.
    intro.close = [self] {
        if (GameMain* g = self.Get()) g->OnMessageStartCompleted();
    };
    // A test play of the editor's level starts at once.
    if (!sessionOutlet.popups.open || IsFromMapTool()) {
        // Running the close action directly takes the same path as a player closing the intro, so
        // there is one way into play.
        intro.close();
        return;
    }
    if (sessionOutlet.popups.open(intro)) engine::Log::Info("GameMain: the goals intro opens");
}

engine::Routine GameMain::SoundConnectDelay(float delay) {
    if (delay > 0) co_await engine::WaitSeconds{delay};
    PlayGameBGM();
}

void GameMain::ScaleInBoard() {
    BoardManager* board = BoardManager::main.Get();
    engine::GameObject* root = board ? board->slotGroup.Get() : nullptr;
    if (!root) return;
    // firstDyanmicBoard waits on this flag. Without a slot group it is not raised here, so nothing
    // waits for a tween that never starts.
    doingStartCameraTween = true;
    engine::Transform* t = root->transform();
    const engine::Vector3 own = t->localScale();
    engine::Ref<GameMain> self = this;
    // Grows the board from 70% of its own width and height, leaving z alone: a scale of (2, 2, 1)
    // starts at (1.4, 1.4, 1) and is back at (2, 2, 1) after 0.1 s of delay and 0.8 s of growth.
    engine::Tweens::Scale(t, own, 0.8f)
        .From(engine::Vector3{0.7f * own.x, 0.7f * own.y, own.z})
        .SetDelay(0.1f)
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(root)
        .OnComplete([self] {
            if (GameMain* g = self.Get()) g->doingStartCameraTween = false;
        })
        .OnKill([self] {
            // A tween killed before its end must clear the flag too, or firstDyanmicBoard would
            // wait for good.
            if (GameMain* g = self.Get()) g->doingStartCameraTween = false;
        });
    Tell(sessionOutlet.hud.backgroundScaledIn);
}

void GameMain::OnMessageStartCompleted() {
    Tell(sessionOutlet.hud.boosterCountsChanged);
    ProcessAfterOnMessageStartCompleted();
}

void GameMain::ProcessAfterOnMessageStartCompleted() {
    // This rate holds for the opening; firstDyanmicBoard switches to LOW_FPS when it is done.
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    if (BoardManager* board = BoardManager::main.Get(); board && MapData::main && MapData::main->target == GoalTarget::Jelly) {
        board->GenerateJellyFirst();
        board->GenerateEmptyTile();
    }
    float delay = 0;
    // The delay and the pause belong together: firstDyanmicBoard turns play back on after its wait
    // when the delay is above zero.
    if (MapData::main && MapData::main->target == GoalTarget::Lollimere) {
        isPlaying = false;
        delay = 1.0f;
    }
    StartCoroutine("firstDyanmicBoard", [this, delay] { return firstDyanmicBoard(delay); });
    // -1 stands for no tutorial, and is also used when there is no level. The card carries no
    // close action, so the opening coroutine started above does not wait for it.
    const int tutorial = MapData::main ? ServerDataTable::Instance()->GetTutorialIndex(MapData::main->gid) : -1;
    if (tutorial != -1) {
        LevelPopupRequest card;
        card.kind = LevelPopup::LiteTutorial;
        card.tutorial = tutorial;
        Tell(sessionOutlet.popups.open, card);
    }
    if (rewardMove3ByADStart) {
        // Cleared before the grant, so the three moves are given once and not again at the next
        // start.
        rewardMove3ByADStart = false;
        // No counter to fly to: the moves are granted at once.
        if (!Ask(sessionOutlet.hud.flyBoughtMoves, false, 3, std::nullopt)) IncreaseMoveCount(3);
    }
}

// Runs the opening in order: board grown, optional delay, board settled, a possible gift, then
// play. The steps depend on each other, so a new one must go before isFirstBoardSetting is cleared
// if it still counts as setup.
engine::Routine GameMain::firstDyanmicBoard(float delayTime) {
    co_await engine::NextFrame{};
    // The cells stand where the board's logic puts them only once it has grown to its size.
    while (doingStartCameraTween) co_await engine::NextFrame{};
    if (delayTime > 0) {
        // Play is held off for the delay only: nothing falls while it is off, and the board
        // steps below wait for a resting board.
        while (!Slot::isFirstJellyComplete) co_await engine::NextFrame{};
        co_await engine::WaitSeconds{delayTime};
        isPlaying = true;
    }
    co_await waitDynamicBoard(true, 0.0f);
    PlayerDataManager* player = PlayerDataManager::instance.Get();
    // ResultGameLose raises this count with each loss on the player's current level. The test is
    // for exactly 10, so a count of 9 or 11 brings no gift; buff 6 places one RainbowBomb.
    if (player && IsCurrentLevel() && player->lastLevelStreakFailCount == 10) co_await playWithBuffItems(6, 1);
    isTurnResultEnd = true;
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    isPlaying = true;
    isFirstBoardSetting = false;
    // No crush would ever check a figure that nothing covers.
    CheckAllRescueGingerMan();
}

// Waits until the board allows it, then turns a random plain chip's cell into the special that
// buffID selects. An unknown id, or a board with no fitting cell, changes nothing. rewardCount
// matters for id 12 alone.
engine::Routine GameMain::playWithBuffItems(int buffID, int rewardCount) {
    co_await Utils::WaitFor([] { return CanIWait(); }, 0.1f);
    BoardManager* board = BoardManager::main.Get();
    if (!board) co_return;
    // Plain chips free of a block that holds a chip: a special placed there would be caught.
    std::vector<Slot*> cells;
    for (Slot* s : board->AllSlots()) {
        Chip* c = s->GetChip();
        BlockInterface* b = s->GetBlock();
        if (c && c->chipType == ChipType::SimpleChip && (!b || !MapData::IsBlockTypeIncludingChip(b->blockType)))
            cells.push_back(s);
    }
    if (cells.empty()) co_return;
    Powerup kind = Powerup::None;
    switch (buffID) {
        case 2: kind = Powerup::CandyChip; break;
        case 3: kind = Powerup::ColorHBomb; break;
        case 4: kind = Powerup::ColorVBomb; break;
        case 5: kind = Powerup::SimpleBomb; break;
        case 6: kind = Powerup::RainbowBomb; break;
        case 12:
            // Bought moves; without a counter to fly to they are granted at once.
            if (!Ask(sessionOutlet.hud.flyBoughtMoves, false, rewardCount, std::nullopt)) IncreaseMoveCount(rewardCount);
            co_return;
        default: co_return;
    }
    // No wait stands between gathering the cells and this pick, so the Slot pointers are still
    // current. A co_await added in between would break that.
    Slot* s = cells[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cells.size())))];
    const int x = s->x, y = s->y;
    board->AddPowerup(x, y, kind, -1);
    SoundSFX::Play(SFXIndex::MakeDailyRewardBuffItem);
    if (ContentAssistant* content = ContentAssistant::main.Get())
        if (engine::GameObject* glow = content->GetItem("Eff_DB_booster", board->GetSlotPosition(x, y)))
            engine::Object::Destroy(glow, 2.0f);
    // Holds the caller for half of the glow's two seconds, so the player sees the gift before play
    // is handed over.
    co_await engine::WaitSeconds{1.0f};
}

// Static, since the board calls it through a plain hook; without a live session it does nothing.
void GameMain::Reset() {
    GameMain* g = main.Get();
    if (!g) return;
    if (engine::PoolManager::HasPool("GameEffect")) engine::PoolManager::DespawnAll("GameEffect");
    if (engine::PoolManager::HasPool("Blocks")) engine::PoolManager::DespawnAll("Blocks");
    // Swaps are stopped before the slots they work on are destroyed.
    if (AnimationAssistant* anim = AnimationAssistant::main.Get()) anim->StopSwaps();
    if (BoardManager* board = BoardManager::main.Get()) board->DestroySlotGroup();
    // Assigns just the TurnState base, so each field declared there returns to its default while
    // GameMain's other fields keep their values. The lines below must follow it, or their values
    // could be overwritten.
    static_cast<TurnState&>(*g) = TurnState{};
    ++g->busyEpoch;
    g->isPlaying = true;
    // A negative count in the level data becomes 0, as does a missing level.
    g->moveCount = MapData::main ? std::max(0, MapData::main->moveCount) : 0;
}
