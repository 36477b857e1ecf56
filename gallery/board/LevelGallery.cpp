// Shipped levels at rest in the game scene, with the goals intro and any tutorial card sent
// away as the player would: a yarn level, a milk path's first board and three late episodes'
// mixes. Over one of them, the play session's two effects: the glow of a special brought in
// after ten failed plays and the festival's fireworks, each placed where the session places
// it and held at a moment of its clip.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/GameMain.h"
#include "board/SceneGame.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "board/level/MapData.h"
#include "core/SceneControlManager.h"
#include "engine/Animation.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Gallery.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

// Sends the level's opening popups away and, once the board rests, runs `atRest` once.
class LevelBackdrop : public engine::Behaviour {
public:
    std::function<void()> atRest;

protected:
    void Update() override {
        if (SceneControlManager::Instance()->IsLoadingScene || !GameMain::main) return;
        PopupManager* popups = PopupManager::Instance();
        if (popups->IsOpendPopupObject(PopupType::PopupGameMessageStart) ||
            popups->IsOpendPopupObject(PopupType::PopupLiteTutorial))
            popups->CloseAllPopup(true);
        GameMain* game = GameMain::main.Get();
        if (!game->isPlaying || !game->isTurnResultEnd || !GameMain::CanIWait()) return;
        if (atRest) atRest();
        engine::Object::Destroy(gameObject());
    }
};

// The game scene on shipped level `level`, as the lobby opens it from a lobby not yet shown.
void OpenAtRest(int level, std::function<void()> atRest = nullptr) {
    LevelResult<MapData> loaded = MapData::Load(level);
    if (!loaded) {
        engine::Log::Error("gallery level " + std::to_string(level) + ": " + loaded.error());
        return;
    }
    engine::GameObject::Create("GalleryLevelBackdrop")->AddComponent<LevelBackdrop>()->atRest = std::move(atRest);
    MapData::main = std::make_shared<MapData>(loaded.take());
    SceneGame::playChosenLevelAsIs = true;
    UIManager::Instance()->HideCoinCurrentMenuLayer();
    SceneControlManager* scenes = SceneControlManager::Instance();
    scenes->CurrentSceneType = SceneType::FirstLoad;
    scenes->LoadScene(SceneType::Game, SceneChangeEffect::None);
}

VEX_GALLERY_ENTRY(ShowLevelYarn, "level:66", "a yarn line between two cloth buttons (level 66)") { OpenAtRest(66); }
VEX_GALLERY_ENTRY(ShowLevelMilkPath, "level:102", "the first of a milk path's two boards (level 102)") {
    OpenAtRest(102);
}
VEX_GALLERY_ENTRY(ShowLevelLateRails, "level:639", "rails, yarn and pieces to bring down on a stepped board (level 639)") {
    OpenAtRest(639);
}
VEX_GALLERY_ENTRY(ShowLevelLateRescue, "level:654", "rescue figures, empty cells and slime (level 654)") {
    OpenAtRest(654);
}
VEX_GALLERY_ENTRY(ShowLevelLateRotation, "level:617",
                  "a turning part, jelly, number chocolates and drop directions (level 617)") {
    OpenAtRest(617);
}

// Holds a template's own clip at `time`: the still the gallery shows.
void Hold(engine::GameObject* effect, float time) {
    auto* player = effect ? effect->GetComponent<engine::Animation>() : nullptr;
    if (!player || !player->Play()) return;
    if (engine::AnimationState* state = player->GetState(player->clip)) state->time = time;
    player->Sample();
    player->Stop();
}

void PlaceEffects() {
    BoardManager* board = BoardManager::main.Get();
    ContentAssistant* content = ContentAssistant::main.Get();
    if (!board || !content || !board->slotGroup) return;
    // The special on the plain chip nearest the middle of the board's foot, clear of the fireworks.
    Slot* cell = nullptr;
    auto away = [](const Slot* s) { return std::abs(s->x - 4) + std::abs(s->y - 1); };
    for (Slot* s : board->AllSlots()) {
        Chip* c = s->GetChip();
        if (c && c->chipType == ChipType::SimpleChip && !s->GetBlock() && (!cell || away(s) < away(cell))) cell = s;
    }
    if (cell) {
        board->AddPowerup(cell->x, cell->y, Powerup::RainbowBomb, -1);
        Hold(content->GetItem("Eff_DB_booster", board->GetSlotPosition(cell->x, cell->y)), 0.45f);
    }
    const float y = board->slotGroup->transform()->position().y - 4 * BoardManager::slotoffset;
    Hold(content->GetItem("Eff_Finale", {0, y, 800}), 1.05f);
}

VEX_GALLERY_ENTRY(ShowBoardEffects, "board:effects",
                  "a brought-in rainbow bomb in its glow and the festival's fireworks, over level 41's board") {
    OpenAtRest(41, PlaceEffects);
}

}  // namespace
