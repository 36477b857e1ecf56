/*
 * Brings the level HUD, its effects and the booster store into fixed sample states without playing
 * a level. ShowHud does the groundwork: it adds whichever of the pool scene, play session, camera
 * and HUD are not there yet, then writes the same mid-play numbers into the HUD. ShowPraise and
 * ShowFlight start from that HUD and trigger one effect on it, at once or after a delay, while
 * ShowStore needs only the UI layer and the shop table. State is shared through singletons, so
 * repeated calls reuse the same objects. The gallery entries at the end pass the resulting HUD to
 * SlideIn.
 */
#include "gallery/HudGallery.h"

#include <vector>

#include "board/GameMain.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/PoolManager.h"
#include "core/SceneControlManager.h"
#include "engine/SceneManager.h"
#include "engine/Resources.h"
#include "engine/ui/Camera.h"
#include "core/ServerDataTable.h"
#include "gallery/PopupGallery.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "screens/hud/InGameUIOrientation.h"

#if __has_include("engine/ui/Gallery.h")
#include "engine/ui/Gallery.h"
// Only the gallery entries at the end depend on this; the hudgallery functions compile with or
// without the gallery header.
#define VEX_HAS_GALLERY 1
#endif

namespace hudgallery {

CPanelGameUI* ShowHud() {
    popupgallery::EnsureUiLayer();
    // Goal throws and pop-ups come from the game's pools, loaded once before the first level.
    if (!engine::SceneManager::GetSceneByName(SceneControlManager::GamePoolSceneName))
        engine::SceneManager::LoadScene(SceneControlManager::GamePoolSceneName, engine::LoadSceneMode::Additive);
    // A level shows the coin bar only over its store.
    UIManager::Instance()->HideCoinCurrentMenuLayer();
    // An existing session is kept, so calling this during a level changes that level's move count
    // below.
    if (!GameMain::main.Get()) engine::GameObject::Create("GameMain")->AddComponent<GameMain>();
    // The board's camera of the game scene: one world unit per layout unit.
    if (!engine::Camera::main()) {
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -100});
        engine::Camera* c = cam->AddComponent<engine::Camera>();
        // The orthographic size is half the visible height, so 568 shows 2 x 568 = 1136 units from
        // top to bottom.
        c->orthographicSize = 568;
        c->clearFlags = engine::CameraClearFlags::Depth;
    }
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    if (!hud) {
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/HUD/GameUI"), nullptr, false);
        // The HUD is picked up through its singleton rather than from Instantiate's result, so
        // this second read is what shows whether the template built.
        hud = CPanelGameUI::Instance.Get();
    }
    if (!hud) return nullptr;
    const std::vector<int> stars{1500, 4000, 7000};
    const std::vector<MapDataCollectBlock> goals{{"N1", 30}, {"J", 12}, {"B", 8}};
    // Reset comes first because it sets up the goals and star marks that the calls below then move
    // to mid-play. It also brings a reused HUD back to the same start.
    hud->Reset(0, 25, stars, goals, 27);
    // Mid-play: some moves made, the jelly cleared, two stars reached.
    hud->SetMoveCount(12);
    // The session holds its own move count, kept equal to the one the HUD shows.
    if (GameMain* game = GameMain::main.Get()) game->moveCount = 12;
    // The numbers are what is still to collect: 14 of 30 red and 3 of 8 rock candy remain, and 0
    // means the jelly goal is met.
    hud->UpdateCollect(CollectBlockType::NormalRed, 14);
    hud->UpdateCollect(CollectBlockType::Jelly, 0);
    hud->UpdateCollect(CollectBlockType::RockCandy, 3);
    // 4860 lies between the second star mark, 4000, and the third, 7000, which gives the two
    // stars.
    hud->SetTargetScore(4860);
    // Old and target score are made equal so that no difference is left to count up.
    hud->oldScore = hud->targetScore = 4860;
    hud->SetCurrentScore(4860);
    if (InGameUIOrientationPortrait* layout = hud->varPortrait.Get()) layout->UpdateStarPoint(4860);
    return hud;
}

PopupInGameItemStore* ShowStore() {
    popupgallery::EnsureUiLayer();
    // The table is loaded before the popup opens, as SetPopup needs the packs, and only when it is
    // empty, so a table already loaded is kept.
    if (ServerDataTable::Instance()->m_dicTableItemShop.empty()) ServerDataTable::Instance()->LoadTableFromLocalFile();
    auto* store = dynamic_cast<PopupInGameItemStore*>(PopupManager::Instance()->Open(PopupType::PopupInGameItemStore));
    if (store) store->SetPopup(BoosterType::Hammer, false);
    return store;
}

CPanelGameUI* ShowPraise(int level, float delay) {
    CPanelGameUI* hud = ShowHud();
    if (!hud) return nullptr;
    GameMain* game = GameMain::main.Get();
    // The praise level is turned into a combo count: 0, 1 and 2 become 3, 4 and 6, and any other
    // value becomes 8. The count is set now even when StepEnd runs later, so it must not change
    // during the delay.
    if (game) game->ComboCount = level == 0 ? 3 : level == 1 ? 4 : level == 2 ? 6 : 8;
    // Zero or a negative delay runs StepEnd inside this call. Otherwise the HUD's own timer runs
    // it, and since the lambda holds a plain pointer, the HUD must still exist by then.
    if (delay <= 0) hud->StepEnd(false);
    else hud->Invoke("GalleryPraise", delay, [hud] { hud->StepEnd(false); });
    return hud;
}

CPanelGameUI* ShowFlight(float delay) {
    CPanelGameUI* hud = ShowHud();
    if (!hud) return nullptr;
    engine::ObjectPool* pool = engine::PoolManager::GetPool("GameEffect");
    // The pool and its template are prepared before the throw, which takes the effect from there
    // by name. Both checks let the function run again without a second pool or a duplicate
    // template.
    if (!pool) pool = engine::PoolManager::CreatePool("GameEffect");
    const std::string name = SpawnStringEffect::Get(SpawnStringEffectType::SuccessBuyMove);
    if (!pool->HasTemplate(name)) pool->AddTemplate(engine::Resources::LoadTemplate("Prefabs/Board/Eff_Success_Buy_Move"), name);
    const auto fly = [hud] { hud->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, 5); };
    if (delay <= 0) fly();
    else hud->Invoke("GalleryFlight", delay, fly);
    return hud;
}

}  // namespace hudgallery

namespace hudgallery {

// Accepts null, so the entries can pass on a Show function's result without checking it.
void SlideIn(CPanelGameUI* hud) {
    if (hud) hud->ShowUITween();
}

}  // namespace hudgallery

#ifdef VEX_HAS_GALLERY
// The screen is taken 4.5 s after an entry opens: the word and the moves set off so that
// they are on their way then.
VEX_GALLERY_ENTRY(ShowPraiseGallery, "hud:praise", "the praise word \"Amazing!\" rising over the HUD") {
    // Level 2 sets a combo of 6. Starting at 3.9 s leaves the word 4.5 - 3.9 = 0.6 s to rise
    // before the screen is taken.
    hudgallery::SlideIn(hudgallery::ShowPraise(2, 3.9f));
}
// The moves set off at 3.3 s and so have been flying for 1.2 s at 4.5 s.
VEX_GALLERY_ENTRY(ShowFlightGallery, "hud:flight", "five bought moves flying into the move counter") {
    hudgallery::SlideIn(hudgallery::ShowFlight(3.3f));
}
VEX_GALLERY_ENTRY(ShowStoreGallery, "popup:12", "the in-level booster store, the hammer's packs") {
    hudgallery::ShowStore();
}
VEX_GALLERY_ENTRY(ShowHudGallery, "hud", "the level HUD: three goals, mid-play, two stars reached") {
    hudgallery::SlideIn(hudgallery::ShowHud());
}
#endif
