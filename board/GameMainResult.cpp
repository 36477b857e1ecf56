// Goal counters with their collect throws, and the level result: the win test, the
// leftover-moves festival, the saved result, and the loss with its continue offer.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/blocks/BlockInterface.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "board/spawn/SpawnString.h"
#include "core/GlobalSetting.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PoolManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/SpriteRenderer.h"
#include "core/Utils.h"
#include "core/LocalizeUtil.h"
#include "core/NetRequest.h"
#include "engine/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "core/ServerDataTable.h"
#include "engine/platform/SoundManager.h"

namespace {
// Opens a result popup; a popup that cannot be opened runs its close action at once, so a
// result always leads somewhere (the popup layer runs it on the next frame; without a layer
// it runs here). True when a popup opened.
bool OpenOrClose(LevelPopupRequest request) {
    if (!sessionOutlet.popups.open) {
        if (request.close) request.close();
        return false;
    }
    return sessionOutlet.popups.open(request);
}

size_t Index(CollectBlockType t) { return static_cast<size_t>(t); }
bool ValidGoal(CollectBlockType t) { return t > CollectBlockType::Null && t < CollectBlockType::Max; }
}  // namespace

// ---- goals ----

void GameMain::SetupGoals() {
    isCollectMode = false;
    targetBringDownCount = targetBringDownRemainCount;
    countOfEachTargetCount.fill(0);
    countOfEachTargetCountPreValue.fill(0);
    if (!MapData::main) return;
    for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
        if (goal.blockType.empty() || goal.count <= 0) continue;
        const CollectBlockType kind = goal.GetCollectBlockType();
        if (!ValidGoal(kind)) continue;
        countOfEachTargetCount[Index(kind)] = goal.count;
        countOfEachTargetCountPreValue[Index(kind)] = goal.count;
        isCollectMode = true;
        if (kind == CollectBlockType::OreoCracker || kind == CollectBlockType::BringDown)
            targetBringDownRemainCount = targetBringDownCount = goal.count;
    }
}

void GameMain::PrevThrowCollectItem(CollectBlockType type) {
    if (!ValidGoal(type)) return;
    int& pre = countOfEachTargetCountPreValue[Index(type)];
    if (pre > 0) --pre;
}

void GameMain::DecreaseCollectCandy(int id, const engine::Vector3& startPos) {
    if (id < 0 || id > 5) return;
    const auto type = static_cast<CollectBlockType>(id);
    if (countOfEachTargetCountPreValue[Index(type)] <= 0) return;
    PrevThrowCollectItem(type);
    engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(
        static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::CandyCollectTailBlockRed) + id));
    if (eff) eff->transform()->SetPosition(startPos);
    ThrowCollectItem(eff, type, 0.0f, startPos);
}

void GameMain::DecreaseCollectMakeSpecialBlock(CollectBlockType type, const engine::Vector3& startPos, int id) {
    if (!ValidGoal(type) || countOfEachTargetCountPreValue[Index(type)] == 0) return;
    engine::GameObject* eff = nullptr;
    if (type == CollectBlockType::MakeSimpleBomb || type == CollectBlockType::MakeHBomb || type == CollectBlockType::MakeVBomb)
        eff = SpawnStringEffect::GetSpawnEffectObject(
            static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::CandyCollectTailRed) + std::clamp(id, 0, 5)));
    else if (type == CollectBlockType::MakeRainbowChip)
        eff = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::CollectMakeRainbowBlock);
    PrevThrowCollectItem(type);
    if (eff) eff->transform()->SetPosition(startPos);
    ThrowCollectItem(eff, type, 0.0f, startPos);
}

float GameMain::CalculateThrowingTime(const engine::Vector3& startPos, const engine::Vector3& targetPos) {
    const float cells = engine::Vector3::Distance(startPos, targetPos) / BoardManager::slotoffset;
    return throwFlyingTime * std::cbrt(cells);
}

namespace {
void WhiteSprites(engine::GameObject* item) {
    for (auto* r : item->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetColor(engine::Color::white());
}

// Back to its pool looking as it was taken, or destroyed when it has none.
void RemoveThrowCollectItem(engine::GameObject* o) {
    engine::Tweens::Kill(o);
    // A pooled piece comes back as a board piece, drawn with the board.
    GameMain::PutOnEffectLayer(o, false);
    if (engine::PoolManager::IsSpawned(o)) {
        o->transform()->SetLocalScale({1, 1, 1});
        WhiteSprites(o);
        engine::PoolManager::Despawn(o);
    } else if (!engine::PoolManager::PoolOf(o)) {
        engine::Object::Destroy(o);
    }
}
}  // namespace

void GameMain::ThrowCollectItem(engine::GameObject* item, CollectBlockType type, float startDelay,
                                const engine::Vector3& from) {
    ++throwingCollectItemCount;
    // On the effect camera's layer: the piece lands on a goal icon of the HUD.
    PutOnEffectLayer(item);
    engine::Ref<engine::GameObject> ref = item;
    const engine::Vector3 start = item ? item->transform()->position() : from;
    const engine::Vector3 target = Ask(sessionOutlet.hud.goalCounterPosition, engine::Vector3{}, type);
    const float d = CalculateThrowingTime(start, target);
    bool collect = true;
    float wait = d;
    if (type != CollectBlockType::LollimereConnect && countOfEachTargetCount[Index(type)] == 0) {
        collect = false;
    } else {
        const int n = throwingIntervalCount++;
        StartCoroutine([this]() -> engine::Routine {
            co_await engine::NextFrame{};
            throwingIntervalCount = 0;
        });
        const float moveDelay = throwingIntervalTime * static_cast<float>(n);
        if (type != CollectBlockType::PocketCandy) SoundSFX::PlayCapDelay(this, d, SFXIndex::CollectGet);
        // The piece fades just before it reaches the icon, a little earlier over the tall HUD.
        const float h = Ask(sessionOutlet.hud.portraitLayout, true) ? 0.3f : 0.2f;
        wait = std::max(0.0f, d + moveDelay - h);
        if (item) {
            WhiteSprites(item);
            engine::Transform* t = item->transform();
            engine::Tweens::Move(t, target, d).SetDelay(moveDelay).SetEase(engine::Ease::InOutCubic).SetTarget(item);
            for (auto* r : item->GetComponentsInChildren<engine::SpriteRenderer>(true))
                engine::Tweens::Fade(r, 0.0f, 0.1f).SetDelay(wait).SetTarget(item);
            const bool colour = static_cast<int>(type) >= 0 && static_cast<int>(type) <= 5;
            if (!colour) {
                const engine::Vector3 b = t->localScale();
                const float last = type == CollectBlockType::RescueGingerMan ? 0.1f : 0.5f;
                engine::Tweens::Scale(t, b * 1.18f, d / 2).SetDelay(startDelay).SetTarget(item);
                engine::Tweens::Scale(t, last, d / 2).SetDelay(d / 2 + startDelay).SetTarget(item);
            }
            if (type == CollectBlockType::Crow || type == CollectBlockType::MagicalCrow)
                StartCoroutine([ref, d] { return Utils::LookAtTarget(ref, d); });
        }
    }
    StartCoroutine([this, ref, type, collect, wait]() -> engine::Routine {
        co_await engine::WaitSeconds{wait};
        --throwingCollectItemCount;
        if (collect) DecreaseCollect(type, false);
        if (!ref.Get()) co_return;
        // The counter has its piece; the piece itself goes once its fade has played.
        if (collect) co_await engine::WaitSeconds{0.1f};
        if (engine::GameObject* o = ref.Get()) RemoveThrowCollectItem(o);
    });
}

void GameMain::DecreaseCollect(CollectBlockType type, bool countPrevValue) {
    if (!ValidGoal(type)) return;
    if (countPrevValue) PrevThrowCollectItem(type);
    int& count = countOfEachTargetCount[Index(type)];
    if (type == CollectBlockType::RescueFriend)
        if (BoardManager* board = BoardManager::main.Get(); board && board->remainRescueFriendInBoard > 0)
            --board->remainRescueFriendInBoard;
    if (count > 0) {
        --count;
        AddScore(ScoreManager::GetScoreUnit(ScoreType::CollectItem));
        Tell(sessionOutlet.hud.goalCountChanged, type, count);
    } else if (type == CollectBlockType::LollimereConnect) {
        Tell(sessionOutlet.hud.goalCountChanged, type, -1);
    }
}

// ---- result ----

bool GameMain::IsGameSuccess(bool isPreValueCheck) {
    reachedTheTarget = false;
    if (!isCollectMode) return false;
    const auto& counts = isPreValueCheck ? countOfEachTargetCountPreValue : countOfEachTargetCount;
    if (std::any_of(counts.begin(), counts.end(), [](int c) { return c > 0; })) return false;
    reachedTheTarget = true;
    return true;
}

int GameMain::StarPoint() const {
    if (!MapData::main) return 0;
    int stars = 0;
    for (int s : MapData::main->scorePoint)
        if (Score >= s) ++stars;
    return stars;
}

bool GameMain::IsCurrentLevel() const {
    PlayerDataManager* p = PlayerDataManager::instance.Get();
    return p && MapData::main && MapData::main->gid == p->CurrentLevelNo;
}

void GameMain::ResultGameWin() {
    if (isGameResult) return;
    if (MapData::main) NetRequestLevelClearRateLog::RequestLevelClear(MapData::main->gid);
    // A booster being aimed would act on the festival's board.
    Tell(sessionOutlet.hud.cancelBooster);
    engine::SoundManager::StopMusic();
    isPlaying = false;
    isGameResult = true;
    Tell(sessionOutlet.hud.hideUI);
    failReason = GameFailResultReason::Clear;
    if (IsCurrentLevel()) PlayerDataManager::instance->lastLevelStreakFailCount = 0;
    SoundSFX::Play(SFXIndex::SweetFestivalFireworks);
    StartCoroutine("ProcessSweetFestival", [this] { return ProcessSweetFestival(); });
}

engine::Routine GameMain::ProcessSweetFestival() {
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    isBonusTime = true;
    Tell(sessionOutlet.popups.closeAll);
    remainMoveCount = moveCount;
    static constexpr Powerup order[3] = {Powerup::ColorHBomb, Powerup::ColorVBomb, Powerup::SimpleBomb};
    int createIndex = 0;
    BoardManager* board = BoardManager::main.Get();
    auto isSpecial = [](ChipType t) {
        return t == ChipType::SimpleBomb || t == ChipType::RainbowBomb || t == ChipType::HBomb ||
               t == ChipType::VBomb || t == ChipType::CandyChip;
    };
    // Held by reference: the festival waits between its steps, and a board that moves on to
    // its next part in the meantime destroys the cells gathered before.
    std::vector<engine::Ref<Slot>> fire, target;
    auto gather = [&] {
        fire.clear();
        target.clear();
        if (!BoardManager::main) return;
        for (Slot* s : BoardManager::main->AllSlots()) {
            Chip* c = s->GetChip();
            if (!c || c->destroing || !s->canBeCrush) continue;
            if (isSpecial(c->chipType)) fire.push_back(s);
            else if (c->chipType == ChipType::SimpleChip) target.push_back(s);
        }
    };
    gather();
    if (!board || (fire.empty() && target.empty())) {
        engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
        PopupOpenWin();
        co_return;
    }
    // Nothing to fire and no move to spend: no party, no loop.
    engine::SoundHandle loopSound;
    bool party = false;
    if (!fire.empty() || moveCount > 0) {
        co_await ShowTextEffect(SpawnStringEffectType::TextEffectSweetParty);
        loopSound = SoundSFX::Play(SFXIndex::SweetFestivalLoop, true);
        party = true;
    }
    for (int stepCount = 0;; ++stepCount) {
        while (!CanIWait()) co_await engine::NextFrame{};
        gather();
        Utils::Shuffle(target);
        for (const engine::Ref<Slot>& ref : target) {
            if (moveCount <= 0) break;
            if (!BoardManager::main) co_return;
            Slot* s = ref.Get();
            if (!s) continue;
            --moveCount;
            Tell(sessionOutlet.hud.moveCountChanged, moveCount);
            AddScore(ScoreManager::GetScoreUnit(ScoreType::RemainMove));
            SoundSFX::PlayCap(SFXIndex::Fusion);
            BoardManager::main->AddPowerup(s->x, s->y, order[createIndex], -1);
            fire.push_back(ref);
            createIndex = (createIndex + 1) % 3;
            co_await engine::WaitSeconds{0.16f};
        }
        bool fired = false;
        for (const engine::Ref<Slot>& slot : fire) {
            Slot* s = slot.Get();
            if (!s) continue;
            Chip* c = s->GetChip();
            if (!c || c->chipType == ChipType::SimpleChip || c->destroing) continue;
            engine::Ref<Chip> ref = c;
            c->DestroyChip(-1, Side::Null, false);
            // A special that refuses the crush (not destroyable) counts as nothing fired.
            Chip* after = ref.Get();
            if (!after || after->destroing || after->GetSlot() != s) fired = true;
            if (stepCount == 0) co_await engine::WaitSeconds{0.1f};
        }
        // A wave that places and fires nothing ends the festival: a special no crush can set
        // off would otherwise keep it going for ever.
        if (!fired || (fire.empty() && moveCount <= 0)) break;
        co_await engine::WaitSeconds{0.4f};
    }
    if (party) {
        if (loopSound) loopSound->Stop();
        const bool hard = MapData::main && MapData::IsHardLevel(MapData::main->gid);
        endSound = SoundSFX::Play(hard ? SFXIndex::HardLevelEnd : SFXIndex::SweetFestivalEnd);
    }
    while (!CanIWait()) co_await engine::NextFrame{};
    co_await engine::WaitSeconds{0.4f};
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    PopupOpenWin();
}

void GameMain::PopupOpenWin() {
    isBonusTime = false;
    Tell(sessionOutlet.analytics.levelWon, *this);
    if (PlayerDataManager* p = PlayerDataManager::instance.Get(); p && MapData::main) {
        // Whether it was the current level is read before the score moves that on.
        Tell(sessionOutlet.ads.levelCleared, MapData::main->gid, MapData::main->gid == p->CurrentLevelNo);
        // Reports the cleared level itself; no second level event here.
        p->UpdateLevelScore(MapData::main->gid, Score, std::max(1, StarPoint()));
    }
    outOfGame = true;
    ++resultCount;
    if (onResult) onResult(true);
    // A purchase offer may come first; its close leads on to the clear popup.
    PlayerDataManager* player = PlayerDataManager::instance.Get();
    engine::Ref<GameMain> self = this;
    if (player && Ask(sessionOutlet.ads.offerAfterWin, false, player->CurrentLevelNo, player->lastPlayedLevel, [self] {
            if (GameMain* g = self.Get()) g->OpenClearPopup();
        }))
        return;
    OpenClearPopup();
}

void GameMain::OpenClearPopup() {
    engine::Ref<GameMain> self = this;
    LevelPopupRequest clear;
    clear.kind = LevelPopup::GameStartResult;
    clear.close = [self] {
        if (GameMain* g = self.Get()) g->OnEventWinPopupClose();
    };
    clear.ok = [self] {
        if (GameMain* g = self.Get()) g->OnEventWinPopupNext();
    };
    clear.score = Score;
    clear.stars = std::max(1, StarPoint());
    if (OpenOrClose(std::move(clear)) && MapData::main) engine::Log::Info("GameMain: the clear popup opens");
}

void GameMain::StopEndSound() {
    if (endSound) endSound->Stop();
    endSound.reset();
}

void GameMain::OnEventWinPopupClose() {
    StopEndSound();
    GoToLobby();
}

void GameMain::OnEventWinPopupNext() {
    engine::Log::Info("GameMain.OnEventWinPopupNext");
    StopEndSound();
    const int level = MapData::main ? MapData::main->gid : 0;
    const bool redPacket = Ask(sessionOutlet.prompts.redPacketOpen, false);
    engine::Ref<GameMain> self = this;
    auto next = [self] {
        if (GameMain* g = self.Get()) g->ContinueNextMapLevel();
    };
    if (level >= 10 && engine::PlayerPrefs::GetInt("Rating") == 0 && redPacket) {
        const bool asked = Ask(sessionOutlet.prompts.askYesNo, false, LocalizeUtil::GetText("rate_title"),
                               LocalizeUtil::GetText("rate_content"), [next](bool yes) {
                                   if (yes) {
                                       engine::PlayerPrefs::SetInt("Rating", 1);
                                       if (PlayerDataManager* p = PlayerDataManager::instance.Get()) p->IncreaseCoin(100);
                                   }
                                   next();
                                   if (yes) OpenStoreReview();
                               });
        if (!asked) ContinueNextMapLevel();
        return;
    }
    if (level >= 7 && engine::PlayerPrefs::GetInt("IS_PUSH_EVER_TIP") == 0 &&
        !Ask(sessionOutlet.prompts.pushOn, true) && redPacket) {
        engine::PlayerPrefs::SetInt("IS_PUSH_EVER_TIP", 1);
        const bool asked = Ask(sessionOutlet.prompts.askYesNo, false, LocalizeUtil::GetText("push_title"),
                               LocalizeUtil::GetText("push_content"), [next](bool yes) {
                                   if (yes) Tell(sessionOutlet.prompts.switchOnPush);
                                   next();
                               });
        if (!asked) ContinueNextMapLevel();
        return;
    }
    ContinueNextMapLevel();
}

void GameMain::OpenStoreReview() {
    const std::string& platform = engine::Application::platformName();
    if (platform == "IPhonePlayer" || platform == "iOS") {
        const std::string id = engine::Settings::GetString("device.iosAppId");
        if (id.empty()) {
            engine::Log::Warning("GameMain: no iOS app id in the settings; no review page opens");
            return;
        }
        engine::Application::OpenURL("https://apps.apple.com/app/id" + id + "?action=write-review");
        return;
    }
    const std::string app = engine::Settings::GetString("device.appId");
    if (!app.empty()) engine::Application::OpenURL("market://details?id=" + app);
}

void GameMain::ContinueNextMapLevel() {
    const int next = MapData::main ? MapData::main->gid + 1 : 0;
    // Past the last level, or a level that does not load: back to the map.
    if (next <= 0 || ServerDataTable::IsLockedLevel(next)) {
        GoToLobby();
    } else {
        Tell(sessionOutlet.analytics.levelLeft, MapData::main->gid);
        LoadLevelScene(next);
    }
    Tell(sessionOutlet.analytics.nextLevelChosen);
}

void GameMain::GoToLobby() {
    CompleteGameStart();
    if (MapData::main) Tell(sessionOutlet.analytics.levelLeft, MapData::main->gid);
    Tell(sessionOutlet.popups.closeAll);
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    if (scenes && scenes->CurrentSceneType == SceneType::Game) scenes->LoadScene(SceneType::Lobby, SceneChangeEffect::Color);
}

void GameMain::LoadLevelScene(int level) {
    LevelResult<MapData> loaded = MapData::Load(level);
    if (!loaded) {
        engine::Log::Error("GameMain: level " + std::to_string(level) + " can't load: " + loaded.error());
        GoToLobby();
        return;
    }
    if (PlayerDataManager* p = PlayerDataManager::instance.Get()) p->lastPlayedLevel = level;
    MapData::main = std::make_shared<MapData>(loaded.take());
    Tell(sessionOutlet.popups.closeAll);
    if (SceneControlManager* scenes = SceneControlManager::instance.Get();
        scenes && scenes->CurrentSceneType == SceneType::Game) {
        // The same scene type loads afresh only once the current one is dropped.
        scenes->RemoveCurrentScene();
        scenes->LoadScene(SceneType::Game, SceneChangeEffect::Color);
    }
    CompleteGameStart();
}

void GameMain::OnPressButtonExit() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    engine::Ref<GameMain> self = this;
    LevelPopupRequest quit;
    quit.kind = LevelPopup::Quit;
    quit.ok = [self] {
        if (GameMain* g = self.Get()) g->OnEventExitYes();
    };
    Tell(sessionOutlet.popups.open, quit);
}

void GameMain::ForceQuitProgress() {
    StopSession();
    isPlaying = false;
    // A quit is a result too: a win or loss test still under way must not open a second one.
    isGameResult = true;
    outOfGame = true;
    waitContinue = false;
    Tell(sessionOutlet.popups.closeAll);
}

void GameMain::OnEventExitYes() {
    Tell(sessionOutlet.ads.interstitialChance);
    ForceQuitProgress();
    Tell(sessionOutlet.analytics.levelQuit, *this, false);
    GoToLobby();
}

void GameMain::OnEventGameRetry() {
    const int level = MapData::main ? MapData::main->gid : 0;
    // The retry asks, and so does the quit it goes through.
    Tell(sessionOutlet.ads.interstitialChance);
    Tell(sessionOutlet.ads.interstitialChance);
    ForceQuitProgress();
    Tell(sessionOutlet.analytics.levelQuit, *this, true);
    LoadLevelScene(level);
}

void GameMain::ResultGameLose(GameFailResultReason reason) {
    if (isGameResult) return;
    SoundSFX::Play(SFXIndex::GameFailPopup);
    isPlaying = false;
    isGameResult = true;
    failReason = reason;
    if (IsCurrentLevel()) ++PlayerDataManager::instance->lastLevelStreakFailCount;
    if (reason == GameFailResultReason::ShuffleLimit) {
        // No board to go on with: no continue offer.
        PopupOpenLose();
        return;
    }
    Tell(sessionOutlet.hud.cancelBooster);
    engine::Ref<GameMain> self = this;
    engine::Log::Info("GameMain: the continue offer opens");
    LevelPopupRequest offer;
    offer.kind = GetGameOverPoupupType();
    offer.close = [self] {
        if (GameMain* g = self.Get()) g->PopupOpenLose();
    };
    OpenOrClose(std::move(offer));
}

LevelPopup GameMain::GetGameOverPoupupType() const {
    int left = 0;
    for (int c : countOfEachTargetCount) left += c;
    return isCollectMode && left >= 2 ? LevelPopup::GameOverCollectInfo : LevelPopup::GameOver;
}

void GameMain::PopupOpenLose() {
    waitContinue = false;
    outOfGame = true;
    ++resultCount;
    if (onResult) onResult(false);
    Tell(sessionOutlet.hud.hideCoinMenu);
    Tell(sessionOutlet.analytics.levelLost, *this);
    GoToLobby();
    Tell(sessionOutlet.ads.interstitialChance);
}

void GameMain::DoGameContinue() {
    PlayGameBGM();
    waitContinue = false;
    isPlaying = true;
    isGameResult = false;
    outOfGame = false;
}
