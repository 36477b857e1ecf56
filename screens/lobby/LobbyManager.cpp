#include "screens/lobby/LobbyManager.h"

#include "core/GlobalSetting.h"
#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/PoolManager.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/DemoAds.h"
#include "screens/lobby/SceneLobby.h"
#include "screens/lobby/LevelCellView.h"
#include "screens/lobby/LevelStart.h"
#include "screens/lobby/LobbyMap.h"

VEX_REGISTER_COMPONENT(LobbyManager);

void LobbyManager::Awake() {
    MonoSingleton<LobbyManager>::Awake();
    const int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    if (engine::RectTransform* menu = panelMenu.Get(); menu && w > 0 && static_cast<float>(h) / w > 2.0f) {
        engine::Vector2 p = menu->anchoredPosition();
        menu->SetAnchoredPosition({p.x, p.y - SceneLobby::kTallMenuDrop});
    }
    if (engine::RectTransform* menu = panelMenu.Get()) menuBaseY_ = menu->anchoredPosition().y;
    if (engine::LoopVerticalScrollRect* list = levelList.Get())
        if (engine::RectTransform* rt = list->gameObject()->rectTransform()) mapBaseY_ = rt->anchoredPosition().y;
}

void LobbyManager::LateUpdate() {
    engine::RectTransform* menu = panelMenu.Get();
    if (!menu) return;
    // The bar and the map above it move up together, so the current level's ball stays in
    // sight above the bar.
    const float lift = DemoBannerStrip::CoveredHeight();
    if (lift == menuLift_) return;
    menuLift_ = lift;
    menu->SetAnchoredPosition({menu->anchoredPosition().x, menuBaseY_ + lift});
    if (engine::LoopVerticalScrollRect* list = levelList.Get())
        if (engine::RectTransform* rt = list->gameObject()->rectTransform())
            rt->SetAnchoredPosition({rt->anchoredPosition().x, mapBaseY_ + lift});
}

void LobbyManager::Start() {
    if (!engine::PlayerPrefs::HasKey("FirstInstalledVersion")) {
        engine::PlayerPrefs::SetString("FirstInstalledVersion", GlobalSetting::ConfigData.AppVersion);
        engine::PlayerPrefs::Save();
    }
    RefreshMap();
}

void LobbyManager::OnEnable() {
    StopAllCoroutines();
    StartCoroutine(MarkInitialised());
}

engine::Routine LobbyManager::MarkInitialised() {
    isInitialised = true;
    co_await engine::NextFrame{};
}

void LobbyManager::WireList() {
    engine::LoopVerticalScrollRect* list = levelList.Get();
    list->reverseDirection = true;
    list->getCell = [list](int) -> engine::GameObject* {
        if (engine::PoolManager::HasPool(kPoolName))
            return engine::PoolManager::Spawn(kPoolName, kCellName, engine::Vector3(), engine::Vector3(),
                                              list->content.Get());
        return list->cellTemplate ? engine::Instantiate(list->cellTemplate, list->content.Get()) : nullptr;
    };
    list->returnCell = [](engine::GameObject* cell) {
        if (engine::PoolManager::IsSpawned(cell)) engine::PoolManager::Despawn(cell);
        else engine::Object::Destroy(cell);
    };
    list->provideData = [](engine::GameObject* cell, int index) {
        if (auto* view = cell->GetComponent<LevelCellView>()) view->PrivateDataCallBack(index);
    };
}

void LobbyManager::RefreshMap() {
    engine::LoopVerticalScrollRect* list = levelList.Get();
    if (!list) return;
    const int cur = PlayerDataManager::Instance()->CurrentLevelNo;
    const int count = lobbymap::Count(cur, ServerDataTable::MAX_LEVEL);
    if (!filled_ || list->totalCount != count) {
        if (!filled_) WireList();
        filled_ = true;
        list->ClearCells();
        list->totalCount = count;
        // The current segment at the bottom edge, the list filled upwards from it.
        list->RefillCells(lobbymap::CurRow(cur) - 1);
        return;
    }
    list->RefreshCells();
}

bool LobbyManager::ScrollToPosition(int position, float speed, float factor) {
    engine::LoopVerticalScrollRect* list = levelList.Get();
    if (!list) return false;
    return list->ScrollToCell(lobbymap::ItemOfPosition(position, list->totalCount), speed, factor);
}

void LobbyManager::OnPressStartLevel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    lobby::StartLevel(PlayerDataManager::Instance()->CurrentLevelNo);
}
