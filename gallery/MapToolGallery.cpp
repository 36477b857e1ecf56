// The level editor, landscape at 1280x720: a board using every layer with a chip chosen, and
// a rail link being laid.
#include <array>
#include <memory>
#include <stdexcept>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Gallery.h"
#include "gallery/MapToolSample.h"
#include "maptool/MapToolMainMenuGoals.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolSelectObject.h"

namespace {

using vantrel::qm::maptool::MapToolManager;
using vantrel::qm::maptool::MapToolSelectObject;

// A palette object by its path under the palette panel; hidden ones too.
engine::GameObject* PaletteObject(const std::string& path) {
    // Returns null for an unknown path and leaves the error to the caller, so ChooseItem can tell
    // a missing tab from a missing item.
    MapToolManager* manager = MapToolManager::Instance();
    engine::Transform* t = manager->transform()->Find("MainCanvas/PalettePanel/" + path);
    return t ? t->gameObject() : nullptr;
}

// Shows a palette tab and clicks one of its items, as the designer would.
void ChooseItem(const std::string& panelPath, const std::string& itemPath) {
    // Both paths start at the palette panel, so the item path repeats the tab's name: "PanelBlock"
    // goes with "PanelBlock/Items/N3H". The tab is selected first, then the click is handed to the
    // panel above the item.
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

// Builds a fresh sample level on each call, so edits made by one entry do not carry over into the
// next.
void OpenEditor() {
    if (!maptoolgallery::OpenEditorOn(maptoolgallery::EveryLayerLevel()))
        throw std::runtime_error("the editor scene did not load");
}

}  // namespace

VEX_GALLERY_ENTRY_SIZED(ShowMapTool, "maptool", "the level editor on a board of every layer, a striped chip chosen",
                        1280, 720) {
    OpenEditor();
    ChooseItem("PanelBlock", "PanelBlock/Items/N3H");
    // Written after the click, so that this text is the one left showing.
    MapToolManager::Instance()->SetMessageLog("Level 1 loaded");
}

VEX_GALLERY_ENTRY_SIZED(ShowMapToolRails, "maptool:rails", "the level editor laying a rail link: the rail placed, its next cell awaited",
                        1280, 720) {
    OpenEditor();
    // The rail tool lies one level down: ImgRail is clicked first, then Rail in its ObjListRail.
    ChooseItem("PanelDirection", "PanelDirection/Items/ImgRail");
    ChooseItem("PanelDirection", "PanelDirection/ObjListRail/Items/Rail");
    MapToolManager* manager = MapToolManager::Instance();
    // One click places the first cell and leaves the link open, which is the state to be shown. If
    // the slot or its object is missing, the click is skipped and nothing is thrown.
    if (engine::GameObject* cell = manager->GetSlot(4, 4) ? manager->GetSlot(4, 4)->objParent.Get() : nullptr)
        manager->OnSelectSlotObject(cell, 0);
    manager->SetMessageLog("Click the next rail cell");
}

namespace {

// The menu column's counterpart of PaletteObject, but it throws on an unknown path, so the result
// can be used directly.
engine::GameObject* MenuColumnObject(const std::string& path) {
    engine::Transform* t = MapToolManager::Instance()->transform()->Find("MainCanvas/MenuColumn/" + path);
    if (!t) throw std::runtime_error("no menu object " + path);
    return t->gameObject();
}

// Opens the editor on a plain level with two goals and the given colour weights.
void OpenEditorWithMenus(std::array<int32_t, 6> weights) {
    auto level = std::make_shared<MapData>();
    // Goals are counted from 0 here, so the first and third are filled and index 1 stays free for
    // the collect entry to set.
    level->collectBlocks[0] = {"N2", 30};
    level->collectBlocks[2] = {"J", 12};
    // Goals and weights are written before the editor opens, because its set-up works from the
    // level it is given.
    level->CurrentMapBoardData().dropBlockProb = weights;
    if (!maptoolgallery::OpenEditorOn(level)) throw std::runtime_error("the editor scene did not load");
}

}  // namespace

VEX_GALLERY_ENTRY_SIZED(ShowMapToolCollect, "maptool:collect", "the goals menu: goal 2 chosen and set to the rescue figure",
                        1280, 720) {
    OpenEditorWithMenus({20, 20, 20, 20, 10, 10});
    auto* goals = MenuColumnObject("GoalsPanel")->GetComponent<vantrel::qm::maptool::MapToolMainMenuCollect>();
    // Index 1 is goal 2. It is switched on before the block is picked, so that the pick lands on
    // this goal and not on another.
    goals->ToggleCollectBlocks[1]->SetIsOn(true);
    goals->OnPressSelectBlock(MenuColumnObject("GoalPalette/Items/RB"));
    // The count is written straight into the level, past the menu, so Refresh has to follow for
    // the menu to show it. MapData::main is the level opened above.
    MapData::main->collectBlocks[1].count = 1;
    goals->Refresh();
    MapToolManager::Instance()->SetMessageLog("Goal 2: rescue figure");
}

VEX_GALLERY_ENTRY_SIZED(ShowMapToolDrop, "maptool:drop", "the colour weights at 100 %: stacked bars in white",
                        1280, 720) {
    // 4 x 20 + 2 x 10 = 100, the full total.
    OpenEditorWithMenus({20, 20, 20, 20, 10, 10});
}

VEX_GALLERY_ENTRY_SIZED(ShowMapToolDropFaded, "maptool:drop90", "the colour weights at 90 %: the total in red, the graph faded",
                        1280, 720) {
    // 40 + 30 + 20 = 90, ten short of the full total, with the last three colours at zero.
    OpenEditorWithMenus({40, 30, 20, 0, 0, 0});
}

VEX_GALLERY_ENTRY_SIZED(ShowMapToolMode, "maptool:mode", "the mode menu of a digging level with three sub-boards",
                        1280, 720) {
    auto level = std::make_shared<MapData>();
    // A new level already has one board, so two additions make three.
    level->AddNewSubMap();
    level->AddNewSubMap();
    level->diggingScrollDirection = 2;
    // The six values add up to 100.
    level->bossThrowObsProbs = {30, 20, 20, 10, 10, 10};
    if (!maptoolgallery::OpenEditorOn(level)) throw std::runtime_error("the editor scene did not load");
    // This menu sits behind a tab, so the tab is opened after the editor is set up.
    MenuColumnObject("Tabs/TabMode")->GetComponent<vantrel::qm::maptool::MapToolMenuColumnTab>()->Open();
}
