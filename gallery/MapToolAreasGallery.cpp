// The level editor's drop-list panels, the obstacle tab's sub-lists and the rotating and
// moving areas, landscape at 1280x720.
#include <memory>
#include <stdexcept>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Selectable.h"
#include "gallery/MapToolSample.h"
#include "maptool/MapToolAreas.h"
#include "maptool/MapToolGeneratorMenu.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolSelectObject.h"

namespace {

using vantrel::qm::maptool::MapToolManager;
using vantrel::qm::maptool::MapToolSelectObject;

// Throws with the path instead of returning null, so callers use the result unchecked and a
// renamed palette object is named in the error.
engine::GameObject* AreasGalleryPalette(const std::string& path) {
    engine::Transform* t = MapToolManager::Instance()->transform()->Find("MainCanvas/PalettePanel/" + path);
    if (!t) throw std::runtime_error("no palette object " + path);
    return t->gameObject();
}

// Shows a palette tab and clicks one of its items, as the designer would.
void AreasGalleryChoose(const std::string& panel, const std::string& item) {
    // The tab is selected before the item is looked up and clicked. The item path is relative to
    // the panel, so "PanelSlot" with "AreaItems/Moving" finds "PanelSlot/AreaItems/Moving".
    MapToolManager::Instance()->OnSelectMainMenuTab(AreasGalleryPalette(panel));
    engine::GameObject* obj = AreasGalleryPalette(panel + "/" + item);
    // The click goes to the panel component found through the item's parents, so an item in a
    // nested list needs no extra argument.
    MapToolSelectObject* owner = obj->GetComponentInParent<MapToolSelectObject>();
    if (!owner) throw std::runtime_error("no panel above " + item);
    owner->OnPointerClickItem(obj);
}

// The level is shared: a caller that passes its own pointer by copy still holds the same MapData
// that the editor now works on.
void AreasGalleryOpen(std::shared_ptr<MapData> level) {
    if (!maptoolgallery::OpenEditorOn(std::move(level))) throw std::runtime_error("the editor scene did not load");
}

}  // namespace

VEX_GALLERY_ENTRY_SIZED(ShowMapToolDirection, "maptool:direction",
                        "the drop lists of three generators, an entry of the second chosen and its generator in red",
                        1280, 720) {
    auto level = std::make_shared<MapData>();
    MapBoardData& board = level->CurrentMapBoardData();
    // Each generator gets its drop list before entries are put in it. They are added from left to
    // right, which makes the one at x = 4 the second.
    for (int x : {1, 4, 7}) board.AddGeneratorDropList(BoardPosition(x, 8));
    board.SetGeneratorDropBlock(BoardPosition(1, 8), 0, "N1");
    board.SetGeneratorDropBlock(BoardPosition(1, 8), 1, "N1");
    board.SetGeneratorDropBlock(BoardPosition(1, 8), 2, "N2");
    board.SetGeneratorDropBlock(BoardPosition(4, 8), 0, "N3");
    board.SetGeneratorDropBlock(BoardPosition(4, 8), 1, "N5H");
    board.SetGeneratorDropBlock(BoardPosition(4, 8), 2, "N4");
    board.SetGeneratorDropBlock(BoardPosition(4, 8), 3, "N6");
    // Only index 5 is set for the third generator, so its list shows an entry placed without the
    // ones before it being set here.
    board.SetGeneratorDropBlock(BoardPosition(7, 8), 5, "N0W");
    AreasGalleryOpen(level);
    AreasGalleryChoose("PanelDirection", "Items/G");
    auto* menu = MapToolManager::Instance()->generatorMenu.Get();
    if (!menu || !menu->Panel(2)) throw std::runtime_error("no drop-list panel 2");
    // Panels count from 1 and entries from 0: panel 2 with index 4 is the "Generator 2, entry 5"
    // of the message. Indexes 0 to 3 of that list were filled above, so this is the first one left
    // unset.
    menu->Panel(2)->OnPressSelectDropBlockButton(4);
    MapToolManager::Instance()->SetMessageLog("Generator 2, entry 5: press 1-6 or pick a chip");
}

namespace {

// Three number chocolates in order and a pastry bag on a plain level.
void AreasGalleryOpenObstacles() {
    auto level = std::make_shared<MapData>();
    MapBoardData& board = level->CurrentMapBoardData();
    int order = 1;
    for (int x : {2, 4, 6}) {
        board.SetBlock(x, 4, IBlockType::NumberChocolate_1);
        // The order is kept apart from the block, so it is written separately: x = 2 gets 1, x = 4
        // gets 2 and x = 6 gets 3.
        board.inOrder(x, 4) = order++;
    }
    board.SetBlock(4, 6, IBlockType::PastryBag);
    // The bag's two parameters also lie outside the block type and get different values, 3 and 1.
    board.param1(4, 6) = 3;
    board.param2(4, 6) = 1;
    AreasGalleryOpen(level);
}

}  // namespace

// The tab opens one sub-list at a time: the number chocolates and the pastry bag's fields are
// two entries.
VEX_GALLERY_ENTRY_SIZED(ShowMapToolObstacle, "maptool:obstacle",
                        "the obstacle tab's number-chocolate list, three of them on the board in order", 1280, 720) {
    AreasGalleryOpenObstacles();
    // Two clicks are needed: O13 first, then the entry inside its ListNumberChocolate. The second
    // call selects the same tab again before it clicks.
    AreasGalleryChoose("PanelObstacle", "Items/O13");
    AreasGalleryChoose("PanelObstacle", "ListNumberChocolate/Items/O13.3");
}

VEX_GALLERY_ENTRY_SIZED(ShowMapToolObstacleBag, "maptool:obstacle:bag",
                        "the obstacle tab's pastry bag with its Turn Count and Num Count fields", 1280, 720) {
    AreasGalleryOpenObstacles();
    AreasGalleryChoose("PanelObstacle", "Items/O6");
}

VEX_GALLERY_ENTRY_SIZED(ShowMapToolRotation, "maptool:rotation",
                        "the rotation sub-menu: a clockwise 3x3 area at (4, 4) and the centres still free for size 3",
                        1280, 720) {
    AreasGalleryOpen(std::make_shared<MapData>());
    AreasGalleryChoose("PanelSlot", "AreaItems/Rotation");
    MapToolManager* m = MapToolManager::Instance();
    auto* menu = m->slotRotationMenu.Get();
    if (!menu || !menu->DropdownSizeWidth.Get()) throw std::runtime_error("no rotation sub-menu");
    // The size has to be chosen before the cell is clicked, as the click lays the area with the
    // menu's current size. A 3x3 area centred on (4, 4) covers 3 to 5 in both directions.
    menu->DropdownSizeWidth->SetValue(1);  // size 3
    // at() throws when the cell has no button, so a wrong position ends the entry instead of
    // adding an empty map element.
    m->OnSelectRotationSlot(m->dicCellRotationButton.at(BoardPosition(4, 4)));
    m->SetMessageLog("Rotating area 3x3 at (4, 4)");
}

VEX_GALLERY_ENTRY_SIZED(ShowMapToolMoving, "maptool:moving",
                        "the moving sub-menu: two areas laid, the anchors still free for a 2x2 area moving right by 2",
                        1280, 720) {
    auto level = std::make_shared<MapData>();
    // This area is in the level data before the editor opens; the second one is laid by the click
    // below, so the picture shows a loaded area beside a placed one.
    level->CurrentMapBoardData().AddMovingSlot(0, 8, static_cast<int>(MovingDirection::Down), 3, 2, 3);
    AreasGalleryOpen(level);
    AreasGalleryChoose("PanelSlot", "AreaItems/Moving");
    MapToolManager* m = MapToolManager::Instance();
    // No size or direction is picked here, so the area takes what the sub-menu holds on opening,
    // which the message puts as 2x2 and two cells right.
    m->OnSelectMovingSlot(m->dicCellMovingButton.at(BoardPosition(4, 4)));
    m->SetMessageLog("Moving area 2x2 at (4, 4), 2 cells right");
}
