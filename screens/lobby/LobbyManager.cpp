/*
 * Keeps the lobby's map and play bar in step with the player's level and with a shown banner. A
 * refresh wires the list once, refills it when its length changes and otherwise only updates the
 * live segments; it also asks for one correction of the map's position. LateUpdate makes that
 * correction once scrolling and dragging have ended. It also lifts bar and map from the base
 * heights that Awake records, so those must be read before any lift is applied.
 */
#include "screens/lobby/LobbyManager.h"

#include <algorithm>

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
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "monetization/DemoAds.h"
#include "redpacket/ButtonRedPacket.h"
#include "screens/lobby/SceneLobby.h"
#include "screens/lobby/UILevelBallButtonEvent.h"
#include "screens/lobby/LevelCellView.h"
#include "screens/lobby/LevelStart.h"
#include "screens/lobby/LobbyMap.h"

VEX_REGISTER_COMPONENT(LobbyManager);

void LobbyManager::Awake() {
    MonoSingleton<LobbyManager>::Awake();
    const int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    // Screens more than twice as high as wide get a lower bar. This comes before menuBaseY_ is
    // read, or the first change of lift would undo the drop.
    if (engine::RectTransform* menu = panelMenu.Get(); menu && w > 0 && static_cast<float>(h) / w > 2.0f) {
        engine::Vector2 p = menu->anchoredPosition();
        menu->SetAnchoredPosition({p.x, p.y - SceneLobby::kTallMenuDrop});
    }
    if (engine::RectTransform* menu = panelMenu.Get()) menuBaseY_ = menu->anchoredPosition().y;
    if (engine::RectTransform* rt = MapArea()) mapBaseY_ = rt->anchoredPosition().y;
}

// The map's clipping panel when it has one, so that what the raised bar covers is clipped too.
engine::RectTransform* LobbyManager::MapArea() const {
    engine::LoopVerticalScrollRect* list = levelList.Get();
    engine::RectTransform* rt = list ? list->gameObject()->rectTransform() : nullptr;
    if (!rt) return nullptr;
    engine::Transform* parent = rt->parent();
    if (parent && parent->gameObject()->GetComponent<engine::RectMask2D>() && parent->gameObject()->rectTransform())
        return parent->gameObject()->rectTransform();
    return rt;
}

void LobbyManager::LateUpdate() {
    if (keepCurrentClear_) KeepCurrentClearOfHub();
    engine::RectTransform* menu = panelMenu.Get();
    if (!menu) return;
    // The bar and the map above it move up together, so the current level's ball stays in
    // sight above the bar.
    const float lift = DemoBannerStrip::CoveredHeight();
    if (lift == menuLift_) return;
    // Both positions are set from the stored base, not moved by a difference, so repeated banner
    // changes cannot add up and a lift of 0 restores the base.
    menuLift_ = lift;
    menu->SetAnchoredPosition({menu->anchoredPosition().x, menuBaseY_ + lift});
    if (engine::RectTransform* rt = MapArea()) rt->SetAnchoredPosition({rt->anchoredPosition().x, mapBaseY_ + lift});
}

void LobbyManager::Start() {
    // Written only while the key is missing, so later versions leave it alone. The configuration
    // must be loaded by now, which the boot does before it asks for the lobby.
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
    // The cell itself is asked whether it came from a pool, so one copied from the template is
    // destroyed even if the pool has appeared since.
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
    keepCurrentClear_ = true;
    const int cur = PlayerDataManager::Instance()->CurrentLevelNo;
    const int count = lobbymap::Count(cur, ServerDataTable::MAX_LEVEL);
    // At level 8 the block ends at 30: 5 segments and one above make 6, and the refill starts at
    // item 1, levels 7 to 12. Going from level 30 to 31, with at least 60 levels, raises the count
    // from 6 to 11 and forces a refill. Within a block the count stays, so the live segments only
    // get their data again.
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

// Once the map rests after a show: the current level's ball (with its marker) lowered below
// the hub's top rows, never below the map's bottom or past the list's end.
void LobbyManager::KeepCurrentClearOfHub() {
    engine::LoopVerticalScrollRect* list = levelList.Get();
    ButtonRedPacket* hub = ButtonRedPacket::instance.Get();
    if (!list || !hub) {
        keepCurrentClear_ = false;
        return;
    }
    // The request stays set here, so the next frame tries again. Past this point it is cleared,
    // and the attempt is made once even if it finds nothing to move.
    if (list->isScrollingToCell() || list->isDragging()) return;
    keepCurrentClear_ = false;
    // The hub may have been made this frame: its rects want laying out first.
    engine::Canvas::ForceUpdateCanvases();
    float hubBottom = 0;
    engine::RectTransform* view = list->viewRect();
    engine::RectTransform* content = list->content.Get();
    if (!view || !content || !hub->TopRowsBottom(hubBottom)) return;
    const int cur = PlayerDataManager::Instance()->CurrentLevelNo;
    engine::GameObject* ball = nullptr;
    for (UILevelBallButtonEvent* b : content->gameObject()->GetComponentsInChildren<UILevelBallButtonEvent>(false))
        if (b->level == cur) ball = b->gameObject();
    if (!ball) return;
    float top = -1e9f, bottom = 1e9f;
    auto reach = [&](engine::RectTransform* rt) {
        engine::Vector3 corners[4];
        rt->GetWorldCorners(corners);
        for (const engine::Vector3& c : corners) {
            const float y = view->InverseTransformPoint(c).y;
            top = std::max(top, y);
            bottom = std::min(bottom, y);
        }
    };
    reach(ball->rectTransform());
    if (engine::Transform* marker = ball->transform()->Find("Current"); marker && marker->gameObject()->activeSelf())
        if (engine::RectTransform* rt = marker->gameObject()->rectTransform()) reach(rt);
    const float limit = view->InverseTransformPoint(engine::Vector3(0, hubBottom, 0)).y - kHubClearance;
    const engine::Rect area = view->rect();
    // How far the view stands from the list's start. In a reversed list the content moves down as
    // the view goes up, so the sign is turned.
    const float viewStart = list->reverseDirection ? -content->anchoredPosition().y : content->anchoredPosition().y;
    const float maxStart = std::max(0.0f, content->rect().height - area.height);
    // The smallest of three distances: to the hub's limit, to the margin above the view's bottom,
    // and what is left to scroll. With top 300, limit 250, bottom -150, view bottom -200 and 400
    // left to scroll they are 50, 38 and 400, so the map drops by 38.
    const float down = std::min({top - limit, bottom - (area.yMin() + kHubClearance), maxStart - viewStart});
    if (down <= 0 || !list->reverseDirection) return;
    engine::Vector2 p = content->anchoredPosition();
    content->SetAnchoredPosition({p.x, p.y - down});
    list->StopMovement();
}

// Positions count from the top, items from the bottom: with 6 segments, position 0 is item 5 and
// position 5 is item 0. Without a list the result is false.
bool LobbyManager::ScrollToPosition(int position, float speed, float factor) {
    engine::LoopVerticalScrollRect* list = levelList.Get();
    if (!list) return false;
    return list->ScrollToCell(lobbymap::ItemOfPosition(position, list->totalCount), speed, factor);
}

void LobbyManager::OnPressStartLevel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    lobby::StartLevel(PlayerDataManager::Instance()->CurrentLevelNo);
}
