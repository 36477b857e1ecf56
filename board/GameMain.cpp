/*
 * Covers refusing a level, choosing its opening sound, clearing the milk counter and the BoardBusy
 * token that counts running animations. A token is tied to the session and epoch it was made in,
 * and both must still match when it lets go.
 */
#include "board/GameMain.h"

#include <string>

#include "core/SceneControlManager.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(GameMain);

// The flags are set before onResult, so a listener sees a stopped, refused session. The lobby is
// loaded only when the game scene is the current one.
void GameMain::RefuseLevel() {
    isPlaying = false;
    refused = true;
    if (onResult) onResult(false);
    if (SceneControlManager* scenes = SceneControlManager::instance.Get();
        scenes && scenes->CurrentSceneType == SceneType::Game)
        scenes->LoadScene(SceneType::Lobby);
}

GameMain::GoalStartSound GameMain::GoalStartSoundOf(GoalTarget target) {
    switch (target) {
        case GoalTarget::Score: return {SFXIndex::GameStartGoalTargetNormal, 3.6f};
        case GoalTarget::BringDown: return {SFXIndex::GameStartGoalTargetBringDown, 3.6f};
        case GoalTarget::Lollimere: return {SFXIndex::GameStartGoalTargetLollimere, 3.6f};
        case GoalTarget::RescueVS: return {SFXIndex::GameStartGoalTargetVS, 4.366f};
        case GoalTarget::RescueGingerMan: return {SFXIndex::GameStartGoalTargetGingerman, 4.366f};
        case GoalTarget::Jelly: return {SFXIndex::GameStartGoalTargetJelly, 2.7f};
        case GoalTarget::Digging: return {SFXIndex::GameStartGoalTargetDigging, 2.7f};
        default: return {std::nullopt, 0.0f};
    }
}

void GameMain::ResetBoard() {
    if (GameMain* g = main.Get()) g->fillingMilkEffectCount = 0;
}

BoardBusy::BoardBusy(GameMain* game) {
    if (!game) return;
    game_ = game;
    epoch_ = game->busyEpoch;
    ++game->animate;
}

BoardBusy::BoardBusy(BoardBusy&& other) noexcept : game_(std::move(other.game_)), epoch_(other.epoch_) {
    // Cleared so that the moved-from token's destructor does not lower the same hold a second
    // time.
    other.game_ = nullptr;
}

BoardBusy& BoardBusy::operator=(BoardBusy&& other) noexcept {
    if (this != &other) {
        // The hold already owned is let go first; the self check keeps that from dropping the hold
        // being assigned.
        Release();
        game_ = std::move(other.game_);
        epoch_ = other.epoch_;
        other.game_ = nullptr;
    }
    return *this;
}

void BoardBusy::Release() {
    GameMain* g = game_.Get();
    // Forgetting the session makes a second Release, such as the destructor's, do nothing. A token
    // from epoch 4 leaves the count alone once the epoch is 5.
    game_ = nullptr;
    if (g && g->busyEpoch == epoch_ && g->animate > 0) --g->animate;
}
