/*
 * Puts the level HUD and the booster store on screen with fixed sample data. Both paths first make
 * sure the UI layer exists; ShowHud then provides a play session, finds or builds the HUD and
 * fills it, while ShowStore loads the shop table and opens the popup. The gallery entries at the
 * end only call these two.
 */
#include "ui/hud/HudGallery.h"

#include <vector>

#include "board/GameMain.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "core/ServerDataTable.h"
#include "ui/PopupGallery.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/hud/InGameUIOrientation.h"

#if __has_include("engine/ui/Gallery.h")
#include "engine/ui/Gallery.h"
// The entries are compiled only where the gallery header exists; ShowHud and ShowStore are built
// either way.
#define VEX_HAS_GALLERY 1
#endif

namespace hudgallery {

CPanelGameUI* ShowHud() {
    popupgallery::EnsureUiLayer();
    // A level shows the coin bar only over its store.
    UIManager::Instance()->HideCoinCurrentMenuLayer();
    if (!GameMain::main.Get()) engine::GameObject::Create("GameMain")->AddComponent<GameMain>();
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    if (!hud) {
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/HUD/GameUI"), nullptr, false);
        // The HUD is looked up through its Instance again after the template is built; if that is
        // still null the caller gets null.
        hud = CPanelGameUI::Instance.Get();
    }
    if (!hud) return nullptr;
    const std::vector<int> stars{1500, 4000, 7000};
    const std::vector<MapDataCollectBlock> goals{{"N1", 30}, {"J", 12}, {"B", 8}};
    // Reset comes first, because the calls below put the mid-play values over the fresh level it
    // sets up.
    hud->Reset(0, 25, stars, goals, 27);
    // Mid-play: some moves made, the jelly cleared, two stars reached.
    hud->SetMoveCount(12);
    hud->UpdateCollect(CollectBlockType::NormalRed, 14);
    hud->UpdateCollect(CollectBlockType::Jelly, 0);
    hud->UpdateCollect(CollectBlockType::RockCandy, 3);
    // 4860 lies past the star marks 1500 and 4000 but short of 7000, hence two stars.
    hud->SetTargetScore(4860);
    hud->oldScore = hud->targetScore = 4860;
    hud->SetCurrentScore(4860);
    if (InGameUIOrientationPortrait* layout = hud->varPortrait.Get()) layout->UpdateStarPoint(4860);
    return hud;
}

PopupInGameItemStore* ShowStore() {
    popupgallery::EnsureUiLayer();
    // The table is loaded before the popup opens, and only when it is still empty.
    if (ServerDataTable::Instance()->m_dicTableItemShop.empty()) ServerDataTable::Instance()->LoadTableFromLocalFile();
    auto* store = dynamic_cast<PopupInGameItemStore*>(PopupManager::Instance()->Open(PopupType::PopupInGameItemStore));
    // The cast gives null when no popup of this type was opened; the setup is then skipped and
    // null returned.
    if (store) store->SetPopup(BoosterType::Hammer, false);
    return store;
}

}  // namespace hudgallery

#ifdef VEX_HAS_GALLERY
VEX_GALLERY_ENTRY(ShowStoreGallery, "popup:12", "the in-level booster store, the hammer's packs") {
    hudgallery::ShowStore();
}
VEX_GALLERY_ENTRY(ShowHudGallery, "hud", "the level HUD: three goals, mid-play, two stars reached") {
    hudgallery::ShowHud();
}
#endif
