/*
 * Runs the tile palettes: finds the tiles under each panel, gives them icons and click handling,
 * and passes a chosen tile to MapToolManager. A click on a tile reaches OnPointerClickItem, which
 * either opens the searcher or moves the selection frame and calls SelectItem; the obstacle,
 * rescue and direction panels build on SelectItem to open sub-lists or adjust the key. The panels
 * share a static list, used to clear each other's frames, and the manager's SelectedSpriteKey,
 * which decides what is still marked when a panel is shown again.
 */
#include "maptool/MapToolSelectObject.h"

#include <algorithm>

#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolSearcher.h"
#include "maptool/MapToolSpriteTable.h"

VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectObject, "MapToolSelectObject");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectObjectObstacle, "MapToolSelectObjectObstacle");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectObjectRescueBear, "MapToolSelectObjectRescueBear");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectObjectTabDirection, "MapToolSelectObjectTabDirection");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectObjectSubMenuCement, "MapToolSelectObjectSubMenuCement");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectObjectSubMenuNumberChocolate,
                          "MapToolSelectObjectSubMenuNumberChocolate");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectObjectSubMenuRail, "MapToolSelectObjectSubMenuRail");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectObjectSubMenuRibbon, "MapToolSelectObjectSubMenuRibbon");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectObjectSubMenuSpriteDrink,
                          "MapToolSelectObjectSubMenuSpriteDrink");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectObjectSubMenuTunnel, "MapToolSelectObjectSubMenuTunnel");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectItemClick, "MapToolSelectItemClick");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolMainMenuTab, "MapToolMainMenuTab");

namespace vantrel::qm::maptool {

namespace {

// Every panel alive, so that choosing an item of one takes the frame off the others.
std::vector<MapToolSelectObject*>& AllPalettePanels() {
    // Holds plain pointers and owns nothing: Awake adds a panel and OnDestroy must take it out.
    // Being a function static, the list exists by the first Awake that asks for it.
    static std::vector<MapToolSelectObject*> panels;
    return panels;
}

// The names that are items without being keys of their own: the sub-list openers.
bool IsPaletteItemName(const std::string& name) {
    return MapToolSpriteKeys().count(name) > 0;
}

// Walks the tree depth first. A child whose name is a key is taken whole and not searched further,
// so the icon inside a tile is never listed; other children are only containers to look through.
void CollectPaletteItems(engine::Transform* t, std::vector<engine::GameObject*>& out) {
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* c = t->GetChild(i);
        if (!c) continue;
        // A sub-list is a panel of its own.
        if (c->gameObject()->GetComponent<MapToolSelectObject>()) continue;
        if (IsPaletteItemName(c->gameObject()->name())) out.push_back(c->gameObject());
        else CollectPaletteItems(c, out);
    }
}

// With open true a hidden list appears and a shown one closes, so choosing the same opener twice
// opens and then shuts it. With open false the list is hidden in either case.
void ToggleSubList(engine::GameObject* list, bool open) {
    if (list) list->SetActive(open && !list->activeSelf());
}

}  // namespace

// ---- base ----

void MapToolSelectObject::Awake() {
    AllPalettePanels().push_back(this);
    OnCreatePanel();
}

void MapToolSelectObject::OnEnable() { OnShowPanel(); }

// Without this, the next click on another panel would follow a dangling pointer in
// OnPointerClickItem.
void MapToolSelectObject::OnDestroy() { std::erase(AllPalettePanels(), this); }

std::vector<engine::GameObject*> MapToolSelectObject::Items() const {
    std::vector<engine::GameObject*> items;
    if (engine::GameObject* group = layoutGroup.Get()) CollectPaletteItems(group->transform(), items);
    return items;
}

void MapToolSelectObject::OnCreatePanel() {
    if (created_) return;
    created_ = true;
    const auto& table = MapToolSpriteKeys();
    for (engine::GameObject* item : Items()) {
        auto* click = item->GetComponent<MapToolSelectItemClick>();
        if (!click) click = item->AddComponent<MapToolSelectItemClick>();
        // The way back from the tile to its panel, which MapToolSelectItemClick needs to pass a
        // click on.
        if (click) click->panel = this;
        // The tile shows what its key draws on the grid.
        auto info = table.find(item->name());
        engine::Transform* icon = item->transform()->Find("Icon");
        auto* image = icon ? icon->gameObject()->GetComponent<engine::Image>() : nullptr;
        // A tile with no "Icon" image keeps its own look but stays clickable, since its click
        // component is already in place.
        if (info == table.end() || !image) continue;
        image->sprite = engine::Resources::LoadSprite(info->second.path);
        icon->SetLocalEulerAngles({0, 0, info->second.turn});
        if (!info->second.overlay.empty() && !icon->Find("Mark")) {
            engine::GameObject* mark = engine::GameObject::CreateUI("Mark", icon);
            auto* over = mark->AddComponent<engine::Image>();
            over->sprite = engine::Resources::LoadSprite(info->second.overlay);
            over->preserveAspect = true;
            // Lets a click pass through the mark to the tile beneath it.
            over->raycastTarget = false;
            if (engine::RectTransform* rt = mark->rectTransform()) rt->SetSizeDelta({26, 26});
        }
    }
    if (engine::GameObject* frame = ObjSelectedObject.Get()) frame->SetActive(false);
}

void MapToolSelectObject::OnShowPanel() {
    engine::GameObject* frame = ObjSelectedObject.Get();
    if (!frame) return;
    MapToolManager* manager = MapToolManager::instance.Get();
    const std::string key = manager ? manager->SelectedSpriteKey : std::string();
    engine::GameObject* item = selectedItem.Get();
    // The frame stays only if the tile chosen here still matches the manager's key, either exactly
    // or with an "L" added: tile "O8" matches "O8" and "O8L". An empty key or no manager hides it.
    if (!item || key.empty() || (item->name() != key && item->name() + "L" != key)) frame->SetActive(false);
}

void MapToolSelectObject::OnPointerClick(engine::PointerEventData& eventData) {
    engine::GameObject* hit = eventData.pointerCurrentRaycast.gameObject.Get();
    // The item is the clicked object or the one up from it that carries a key.
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        // A hit on the icon climbs to its tile. If no parent carries the component, the click fell
        // between tiles and the selection stays.
        if (t->gameObject()->GetComponent<MapToolSelectItemClick>()) {
            OnPointerClickItem(t->gameObject());
            return;
        }
    }
}

void MapToolSelectObject::OnPointerClickItem(engine::GameObject* item) {
    if (!item) return;
    selectedItem = item;
    // A click with left Shift or left Control held only opens the searcher: the frame does not
    // move and the manager is not told.
    if (engine::Input::GetKey(engine::KeyCode::LeftShift)) {
        MapToolSearcher::Open("obs", item->name());
        return;
    }
    if (engine::Input::GetKey(engine::KeyCode::LeftControl)) {
        MapToolSearcher::Open("drop", item->name());
        return;
    }
    for (MapToolSelectObject* other : AllPalettePanels())
        if (other != this)
            if (engine::GameObject* f = other->ObjSelectedObject.Get()) f->SetActive(false);
    if (engine::GameObject* frame = ObjSelectedObject.Get()) {
        frame->transform()->SetParent(item->transform(), false);
        frame->transform()->SetAsLastSibling();
        if (engine::RectTransform* rt = frame->rectTransform()) {
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({1, 1});
            // With the anchors on the tile's corners, the size is the tile's plus 8: a tile 60
            // wide gets a frame 68 wide, whatever size the tiles have.
            rt->SetSizeDelta({8, 8});
            rt->SetAnchoredPosition({0, 0});
        }
        frame->SetActive(true);
    }
    SelectItem(item);
}

void MapToolSelectObject::SelectItem(engine::GameObject* item) { MapToolManager::Instance()->OnSelectItem(menuType, item); }

// ---- obstacles ----

void MapToolSelectObjectObstacle::SelectItem(engine::GameObject* item) {
    MapToolSelectObject::SelectItem(item);
    if (item) SetSubList(item->name());
}

void MapToolSelectObjectObstacle::OnShowPanel() {
    MapToolSelectObject::OnShowPanel();
    if (MapToolManager* manager = MapToolManager::instance.Get()) SetSubList(manager->SelectedSpriteKey);
}

void MapToolSelectObjectObstacle::SetSubList(const std::string& obsKey) {
    if (engine::GameObject* params = MapToolSubParamList.Get()) {
        const bool open = obsKey == "O6" && !params->activeSelf();
        params->SetActive(open);
        if (open && TextTitleParams.size() >= 2) {
            if (engine::Text* t = TextTitleParams[0].Get()) t->SetText("Turn Count");
            if (engine::Text* t = TextTitleParams[1].Get()) t->SetText("Num Count");
        }
    }
    // At most one list opens for a key, and the others close. "O8" opens ListCement and hides the
    // rest; "O8" again closes it too.
    ToggleSubList(ListCement.Get(), obsKey == "O8");
    ToggleSubList(ListNumberChocolate.Get(), obsKey == "O13");
    ToggleSubList(ListSpriteDrink.Get(), obsKey == "O11");
}

// ---- rescue figures ----

void MapToolSelectObjectRescueBear::SelectItem(engine::GameObject* item) {
    if (!item) return;
    MapToolManager* manager = MapToolManager::Instance();
    const std::string& name = item->name();
    // True when the name starts with "RB": "RB2" goes to the manager as plain "RB", while other
    // names go as they are.
    const bool figure = name.rfind("RB", 0) == 0;
    manager->OnSelectItem(menuType, figure ? std::string("RB") : name);
    // Set after OnSelectItem so that the full name is what remains; OnShowPanel compares it with
    // the tile's name, and "RB" alone would not match "RB2".
    manager->SelectedSpriteKey = name;
}

// ---- directions ----

std::vector<std::pair<const char*, engine::GameObject*>> MapToolSelectObjectTabDirection::SubLists() const {
    // Pairs each opener's name with its list. A list may be null, so whoever walks the pairs has
    // to check.
    return {{"G", generatorMenu.Get()},        {"GS", generatorSpecialMenu.Get()}, {"ImgRail", ObjListRail.Get()},
            {"ImgTunnel", ObjListTunnel.Get()}, {"ImgRibbon", ObjListRibbon.Get()}, {"ImgYarn", ObjListYarn.Get()}};
}

void MapToolSelectObjectTabDirection::SelectItem(engine::GameObject* item) {
    MapToolSelectObject::SelectItem(item);
    if (!item) return;
    for (auto& [key, list] : SubLists()) ToggleSubList(list, item->name() == key);
}

void MapToolSelectObjectTabDirection::OnShowPanel() {
    MapToolSelectObject::OnShowPanel();
    MapToolManager* manager = MapToolManager::instance.Get();
    if (!manager || manager->SelectedSpriteKey.empty()) return;
    // Set outright and not toggled as in SelectItem, so showing the panel again leaves the chosen
    // opener's list open.
    for (auto& [key, list] : SubLists())
        if (list) list->SetActive(manager->SelectedSpriteKey == key);
}

void MapToolSelectObjectTabDirection::OnValueChangedDropLock(bool) {
    // A change of the lock selects the current tile again, if it is one of the drop icons, so the
    // manager handles it anew. It calls SelectItem directly: the frame is already in place, and a
    // held Shift or Control must not open the searcher.
    engine::GameObject* item = selectedItem.Get();
    if (!item) return;
    for (const engine::Ref<engine::GameObject>& icon : ImageDropIcons)
        if (icon.Get() == item) {
            SelectItem(item);
            return;
        }
}

// ---- clicks ----

void MapToolSelectItemClick::OnPointerClick(engine::PointerEventData&) {
    if (MapToolSelectObject* p = panel.Get()) p->OnPointerClickItem(gameObject());
}

void MapToolMainMenuTab::OnPointerClick(engine::PointerEventData&) { MapToolManager::Instance()->OnSelectMainMenuTab(panel.Get()); }

void MapToolMainMenuTab::Update() {
    // The tab of the panel shown stands out, however the panel came to be shown.
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    const bool shown = panel.Get() && panel->activeSelf();
    // shown_ remembers the last state drawn, so the sprite is loaded on a change and not on every
    // update.
    if (static_cast<int>(shown) == shown_) return;
    shown_ = shown ? 1 : 0;
    image->sprite = engine::Resources::LoadSprite(shown ? "Art/MapTool/tab_on" : "Art/MapTool/tab_off");
}

}  // namespace vantrel::qm::maptool
