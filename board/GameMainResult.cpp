// The level's result and the ways out of it: the saved win with its clear popup and the next
// level, the loss with its continue offer, and the quit and retry.
#include <algorithm>
#include <string>

#include "board/GameMain.h"
#include "activities/AchievementMgr.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/SoundSFX.h"
#include "engine/Log.h"
#include "core/LocalizeUtil.h"
#include "engine/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "core/ServerDataTable.h"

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

}  // namespace

// ---- result ----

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

bool GameMain::IsFromMapTool() {
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    return scenes && scenes->OldSceneType == SceneType::MapTool;
}

void GameMain::PopupOpenWin() {
    isBonusTime = false;
    Tell(sessionOutlet.analytics.levelWon, *this);
    if (PlayerDataManager* p = PlayerDataManager::instance.Get(); p && MapData::main) {
        // Whether it was the current level is read before the score moves that on. A test play
        // of the editor's level is no clear of the player's: it reports and offers nothing.
        if (!IsFromMapTool())
            Tell(sessionOutlet.ads.levelCleared, MapData::main->gid, MapData::main->gid == p->CurrentLevelNo);
        // Reports the cleared level itself; no second level event here. The editor's level is
        // not the player's: its score is not kept, and it counts for no achievement.
        if (!IsFromMapTool()) {
            p->UpdateLevelScore(MapData::main->gid, Score, std::max(1, StarPoint()));
            AchievementMgr::UpdateAchieveProgress(AchievementEnum::PassLv, p->CurrentLevelNo - 1, false);
            engine::Log::Info("AchievementEnum.GetScore:" + std::to_string(Score));
            AchievementMgr::UpdateAchieveProgress(AchievementEnum::GetScore, Score, true);
        }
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
    if (IsFromMapTool()) {
        BackToMapTool();
        return;
    }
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

void GameMain::BackToMapTool() {
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    if (!scenes || scenes->CurrentSceneType != SceneType::Game) return;
    Tell(sessionOutlet.popups.closeAll);
    scenes->LoadScene(SceneType::MapTool, SceneChangeEffect::Color);
    Tell(sessionOutlet.editor.testPlayEnded);
}

void GameMain::EndTestPlay() {
    ForceQuitProgress();
    BackToMapTool();
}

void GameMain::GoToLobby() {
    // Every way out of a test play leads back to the editor.
    if (IsFromMapTool()) {
        BackToMapTool();
        return;
    }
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
    if (IsFromMapTool()) {
        EndTestPlay();
        return;
    }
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
    if (IsFromMapTool()) {
        isPlaying = false;
        isGameResult = true;
        failReason = reason;
        BackToMapTool();
        return;
    }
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
