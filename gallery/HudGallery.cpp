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
#include "screens/hud/InGameTextDepth.h"
#include "screens/hud/InGameUICollectBlockTreasure.h"
#include "screens/hud/InGameUIOrientation.h"
#include "screens/hud/InGameUIScoreTarget.h"

#if __has_include("engine/ui/Gallery.h")
#include "engine/ui/Gallery.h"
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
    if (!GameMain::main.Get()) engine::GameObject::Create("GameMain")->AddComponent<GameMain>();
    // The board's camera of the game scene: one world unit per layout unit.
    if (!engine::Camera::main()) {
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -100});
        engine::Camera* c = cam->AddComponent<engine::Camera>();
        c->orthographicSize = 568;
        c->clearFlags = engine::CameraClearFlags::Depth;
    }
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    if (!hud) {
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/HUD/GameUI"), nullptr, false);
        hud = CPanelGameUI::Instance.Get();
    }
    if (!hud) return nullptr;
    const std::vector<int> stars{1500, 4000, 7000};
    const std::vector<MapDataCollectBlock> goals{{"N1", 30}, {"J", 12}, {"B", 8}};
    hud->Reset(0, 25, stars, goals, 27);
    // Mid-play: some moves made, the jelly cleared, two stars reached.
    hud->SetMoveCount(12);
    if (GameMain* game = GameMain::main.Get()) game->moveCount = 12;
    hud->UpdateCollect(CollectBlockType::NormalRed, 14);
    hud->UpdateCollect(CollectBlockType::Jelly, 0);
    hud->UpdateCollect(CollectBlockType::RockCandy, 3);
    hud->SetTargetScore(4860);
    hud->oldScore = hud->targetScore = 4860;
    hud->SetCurrentScore(4860);
    if (InGameUIOrientationPortrait* layout = hud->varPortrait.Get()) layout->UpdateStarPoint(4860);
    return hud;
}

PopupInGameItemStore* ShowStore() {
    popupgallery::EnsureUiLayer();
    if (ServerDataTable::Instance()->m_dicTableItemShop.empty()) ServerDataTable::Instance()->LoadTableFromLocalFile();
    auto* store = dynamic_cast<PopupInGameItemStore*>(PopupManager::Instance()->Open(PopupType::PopupInGameItemStore));
    if (store) store->SetPopup(BoosterType::Hammer, false);
    return store;
}

CPanelGameUI* ShowPraise(int level, float delay) {
    CPanelGameUI* hud = ShowHud();
    if (!hud) return nullptr;
    GameMain* game = GameMain::main.Get();
    if (game) game->ComboCount = level == 0 ? 3 : level == 1 ? 4 : level == 2 ? 6 : 8;
    if (delay <= 0) hud->StepEnd(false);
    else hud->Invoke("GalleryPraise", delay, [hud] { hud->StepEnd(false); });
    return hud;
}

CPanelGameUI* ShowFlight(float delay) {
    CPanelGameUI* hud = ShowHud();
    if (!hud) return nullptr;
    engine::ObjectPool* pool = engine::PoolManager::GetPool("GameEffect");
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

// A goal widget of its own in the HUD's goal row, in place of the three sample goals.
template <class Widget>
Widget* ShowGoalWidget(CPanelGameUI* hud, const char* templatePath) {
    InGameUIOrientationPortrait* layout = hud ? hud->varPortrait.Get() : nullptr;
    engine::GameObject* row = layout ? layout->ObjCollectParent.Get() : nullptr;
    if (!row) return nullptr;
    for (engine::Transform* child : row->transform()->children()) child->gameObject()->SetActive(false);
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate(templatePath), row->transform(), false);
    return go ? go->GetComponent<Widget>() : nullptr;
}

void SlideIn(CPanelGameUI* hud) {
    if (hud) hud->ShowUITween();
}

}  // namespace hudgallery

#ifdef VEX_HAS_GALLERY
// The screen is taken 4.5 s after an entry opens: the word and the moves set off so that
// they are on their way then.
VEX_GALLERY_ENTRY(ShowPraiseGallery, "hud:praise", "the praise word \"Amazing!\" rising over the HUD") {
    hudgallery::SlideIn(hudgallery::ShowPraise(2, 3.9f));
}
VEX_GALLERY_ENTRY(ShowFlightGallery, "hud:flight", "five bought moves flying into the move counter") {
    hudgallery::SlideIn(hudgallery::ShowFlight(3.3f));
}
VEX_GALLERY_ENTRY(ShowStoreGallery, "popup:12", "the in-level booster store, the hammer's packs") {
    hudgallery::ShowStore();
}
VEX_GALLERY_ENTRY(ShowTreasureGoalGallery, "hud:treasure", "the digging treasure goal: five chests, two of them found") {
    CPanelGameUI* hud = hudgallery::ShowHud();
    if (auto* goal = hudgallery::ShowGoalWidget<InGameUICollectBlockTreasure>(hud, "Prefabs/HUD/CollectBlockTreasure")) {
        goal->SetData(2, 2, 1);
        goal->UpdateTargetCount(0, 3);  // the gold chest
        goal->UpdateTargetCount(1, 1);  // one of the two bronze ones
    }
    hudgallery::SlideIn(hud);
}
VEX_GALLERY_ENTRY(ShowScoreTargetGallery, "hud:scoretarget", "a bonus level's score target, the first one passed") {
    CPanelGameUI* hud = hudgallery::ShowHud();
    if (auto* target = hudgallery::ShowGoalWidget<InGameUIScoreTarget>(hud, "Prefabs/HUD/ScoreTarget")) {
        target->SetData({3000, 6000, 9000}, {1, 7, 8});
        target->UpdateScore(4860);
    }
    hudgallery::SlideIn(hud);
}
VEX_GALLERY_ENTRY(ShowTextDepthGallery, "hud:depth", "the digging depth counter, layer 2 of 5, over the board") {
    CPanelGameUI* hud = hudgallery::ShowHud();
    if (engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/HUD/TextDepth"), nullptr, false)) {
        go->transform()->SetPosition({0, 230, 0});
        if (auto* depth = go->GetComponent<InGameTextDepth>()) depth->SetNumber(2, 5);
    }
    hudgallery::SlideIn(hud);
}
VEX_GALLERY_ENTRY(ShowHudGallery, "hud", "the level HUD: three goals, mid-play, two stars reached") {
    hudgallery::SlideIn(hudgallery::ShowHud());
}
#endif
