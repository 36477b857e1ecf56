/*
 * Turns the moments of a play into calls on the shared event manager, keeping the counters between
 * them in its one temp box. LevelSetUp readies the box, PlayBegins stores the goals, and MoveUsed
 * and UnmatchedSwap add to it. A play then ends through LevelWon, LevelLost or LevelQuit, which
 * record the result in the box before sending their events. The start and these three endings
 * return early for a play from the level editor.
 */
#include "monetization/LevelAnalytics.h"

#include <algorithm>
#include <vector>

#include "board/GameMain.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "monetization/AppEventManager.h"
#include "monetization/OrvikAdManager.h"

namespace {

AppEventManager& Events() { return *AppEventManager::Instance(); }
AppEventTempBox& Box() { return AppEventManager::m_TempBox(); }

// The level editor's test plays are no plays of the player.
bool FromLevelEditor() {
    // With no scene manager the play counts as a real one and is reported.
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    return scenes && scenes->OldSceneType == SceneType::MapTool;
}

// With no map loaded, events carry level 0.
int Gid() { return MapData::main ? MapData::main->gid : 0; }

// Copies the counts as they stand at the call: the full goals when play begins, what remains when
// it is lost or quit.
std::vector<int> GoalsLeft(const GameMain& game) {
    return {game.countOfEachTargetCount.begin(), game.countOfEachTargetCount.end()};
}

// The failed, unmatched-move, special-chip and shuffle events of a play that did not clear.
void SendNotCleared(const GameMain& game, GameFailResultReason reason) {
    const int gid = Gid();
    Events().SendAppEventLevelFail(gid, game.StarPoint(), game.Score, game.moveCount, GoalsLeft(game));
    Events().SendAppEventMISCUnMatchedMove(reason, gid);
    Events().SendAppEventCreateSpecialBlock(gid, false);
    Events().SendAppEventShuffleOccurred(gid, false, game.shuffleOccurredCount);
}

}  // namespace

namespace LevelAnalytics {

void LevelSetUp(int gid) {
    Box().InitGamePlay();
    Events().SendAppEventTimeSpent(SceneType::Lobby, gid);
}

void LevelStarted(int gid) {
    if (FromLevelEditor()) return;
    AppEventTempBox& box = Box();
    // The count goes up before the event is sent, so a sender that reads the box finds this start
    // included.
    ++box.sessionGamePlayCount;
    Events().SendAppEventLevelStart(gid, box.prevGamePlayCount, box.prevGameClearCount, box.prevGameFailCount,
                                    box.prevGameStar, box.prevGameBestScore);
}

void PlayBegins(const GameMain& game) { Box().SetTotalCollectCount(GoalsLeft(game)); }

void MoveUsed() { ++Box().UsedMoveCount; }

void UnmatchedSwap() { ++Box().GameUnMatchedMoveBlockCount; }


void LevelWon(const GameMain& game) {
    if (FromLevelEditor()) return;
    const int gid = Gid();
    // A win reports at least one star: 0 points become 1, while 3 stay 3. SendNotCleared passes
    // the star points unchanged.
    const int stars = std::max(1, game.StarPoint());
    Box().RecordLevelResult(true);
    Events().SendAppEventLevelClear(gid, stars, game.Score, game.remainMoveCount);
    Events().SendAppEventLevelClearScore(gid, stars, game.Score, game.remainMoveCount);
    Events().SendAppEventCreateSpecialBlock(gid, true);
    Events().SendAppEventMISCUnMatchedMove(GameFailResultReason::Clear, gid);
    Events().SendAppEventShuffleOccurred(gid, true, game.shuffleOccurredCount);
}

void LevelLost(const GameMain& game) {
    if (FromLevelEditor()) return;
    AppEventTempBox& box = Box();
    PlayerDataManager* profile = PlayerDataManager::instance.Get();
    // The flag is lowered before sending, so later losses skip this event. Without a profile the
    // flag stays up.
    if (profile && profile->IsFirstSession && box.firstSessionFailCheck) {
        box.firstSessionFailCheck = false;
        Events().AppsFlyerAppEvent("1st_session_level_failed", {});
    }
    box.RecordLevelResult(false);
    box.didPlayerQuit = 0;
    SendNotCleared(game, GameFailResultReason::Other);
    if (!box.IsFirstLevelFail) Events().SendAppEventFirstTimeLevelFailed(Gid());
}

void LevelQuit(const GameMain& game, bool retry) {
    if (FromLevelEditor()) return;
    AppEventTempBox& box = Box();
    // The box tells the endings apart: 1 for a retry, -1 for a quit, 0 for a loss. It is set
    // before SendNotCleared so the failed event can read it.
    box.didPlayerQuit = retry ? 1 : -1;
    box.RecordLevelQuit();
    SendNotCleared(game, GameFailResultReason::UserManualQuitButton);
    if (retry && !game.IsGettingItem) Events().SendAppEventLevelResetWithoutUsingMove(Gid());
}

void LevelLeft(int gid) { Events().SendAppEventTimeSpent(SceneType::Game, gid); }

void NextLevelInterstitial() {
    // The event below does not depend on whether an ad was shown.
    OrvikAdManager::ShowInterstitialAdProb(false);
    Events().SendAppEventShowIntetstitialAD(AppEventEnums::AdAccessedBy::Level_Clear_Click_Next_Button);
}

}  // namespace LevelAnalytics
