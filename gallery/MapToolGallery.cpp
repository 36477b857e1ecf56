// The level editor, landscape at 1280x720: a board using every layer with a chip chosen, and
// a rail link being laid.
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Gallery.h"
#include "gallery/MapToolSample.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolSelectObject.h"

namespace {

using vantrel::qm::maptool::MapToolManager;
using vantrel::qm::maptool::MapToolSelectObject;

// A palette object by its path under the palette panel; hidden ones too.
engine::GameObject* PaletteObject(const std::string& path) {
    MapToolManager* manager = MapToolManager::Instance();
    engine::Transform* t = manager->transform()->Find("MainCanvas/PalettePanel/" + path);
    return t ? t->gameObject() : nullptr;
}

// Shows a palette tab and clicks one of its items, as the designer would.
void ChooseItem(const std::string& panelPath, const std::string& itemPath) {
    MapToolManager* manager = MapToolManager::Instance();
    engine::GameObject* tab = PaletteObject(panelPath);
    if (!tab) throw std::runtime_error("no palette panel " + panelPath);
    manager->OnSelectMainMenuTab(tab);
    engine::GameObject* item = PaletteObject(itemPath);
    if (!item) throw std::runtime_error("no palette item " + itemPath);
    MapToolSelectObject* panel = item->GetComponentInParent<MapToolSelectObject>();
    if (!panel) throw std::runtime_error("no panel above " + itemPath);
    panel->OnPointerClickItem(item);
}

void OpenEditor() {
    if (!maptoolgallery::OpenEditorOn(maptoolgallery::EveryLayerLevel()))
        throw std::runtime_error("the editor scene did not load");
}

}  // namespace

VEX_GALLERY_ENTRY_SIZED(ShowMapTool, "maptool", "the level editor on a board of every layer, a striped chip chosen",
                        1280, 720) {
    OpenEditor();
    ChooseItem("PanelBlock", "PanelBlock/Items/N3H");
    MapToolManager::Instance()->SetMessageLog("Level 1 loaded");
}

VEX_GALLERY_ENTRY_SIZED(ShowMapToolRails, "maptool:rails", "the level editor laying a rail link: the rail placed, its next cell awaited",
                        1280, 720) {
    OpenEditor();
    ChooseItem("PanelDirection", "PanelDirection/Items/ImgRail");
    ChooseItem("PanelDirection", "PanelDirection/ObjListRail/Items/Rail");
    MapToolManager* manager = MapToolManager::Instance();
    if (engine::GameObject* cell = manager->GetSlot(4, 4) ? manager->GetSlot(4, 4)->objParent.Get() : nullptr)
        manager->OnSelectSlotObject(cell, 0);
    manager->SetMessageLog("Click the next rail cell");
}
