// The manager's part of the rotating and moving areas: the button fields over the grid, which
// buttons are offered for the sub-menu's settings, and the clicks that lay or remove an area.
#include <cstdlib>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "maptool/MapToolAreas.h"
#include "maptool/MapToolManager.h"

namespace vantrel::qm::maptool {

namespace {

// A cell's centre in the button fields, which share the cell holder's frame.
engine::Vector2 AreaCellCentre(float x, float y) {
    // The grid is centred on the holder's origin, so the middle cell lies at 0. With 9 columns, x
    // 0 gives (0 - 4) * 50 = -200 and x 8 gives 200. Fractional cells are allowed: x 0.5 gives
    // -175, the corner between columns 0 and 1. Dividing by 2.0f keeps the half that an even
    // column count would need.
    return {(x - (MapToolManager::BOARD_MAX_COL - 1) / 2.0f) * MapToolManager::CellSize,
            (y - (MapToolManager::BOARD_MAX_ROW - 1) / 2.0f) * MapToolManager::CellSize};
}

void AreaPlace(engine::GameObject* obj, engine::Vector2 at) {
    // Both anchors sit at the middle of the parent, so the position counts from there, as
    // AreaCellCentre assumes. A null object, or one without a RectTransform, is left alone.
    if (engine::RectTransform* rt = obj ? obj->rectTransform() : nullptr) {
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetAnchoredPosition(at);
    }
}

template <class T>
std::vector<T*> AreaMake(engine::GameObject* holder, const std::shared_ptr<const engine::Template>& prefab, int count,
                         const char* what) {
    std::vector<T*> made;
    // Without a holder or template the list stays empty. The loops over the buttons then do
    // nothing, so the editor runs on without that field.
    if (!holder || !prefab) {
        engine::Log::Error(std::string("MapToolManager: no holder or template for the ") + what + " buttons");
        return made;
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject* obj = engine::Instantiate(prefab, holder->transform(), false);
        // A copy without the component is not listed, so the result can be shorter than count. The
        // Init methods number the buttons by their place in this list, which leaves any shortfall
        // at the end of the last row.
        if (T* b = obj ? obj->GetComponent<T>() : nullptr) made.push_back(b);
    }
    return made;
}

// A square of cells or points, all inside [lo, hi] on both axes.
struct AreaField {
    int w, h;
    std::vector<char> taken;
    AreaField(int width, int height) : w(width), h(height), taken(static_cast<size_t>(width * height), 0) {}
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void Take(int x, int y) {
        // Cells outside the field are dropped silently, so an area reaching over the edge can be
        // marked without clipping it first.
        if (In(x, y)) taken[static_cast<size_t>(x + w * y)] = 1;
    }
    // Outside the field counts as not free. A caller testing a whole square therefore refuses one
    // that hangs over the edge without a bounds test of its own.
    bool Free(int x, int y) const { return In(x, y) && !taken[static_cast<size_t>(x + w * y)]; }
};

}  // namespace

void MapToolManager::MakeAreaButtons() {
    // On a 9 by 9 board this makes 7 * 7 = 49 cell buttons, 8 * 8 = 64 grid buttons and 81 moving
    // buttons. The counts must agree with the walks in InitRotationButton and InitMovingButton,
    // which turn list order into positions.
    const int cols = BOARD_MAX_COL, rows = BOARD_MAX_ROW;
    if (!PrefabRotationButton) PrefabRotationButton = engine::Resources::LoadTemplate("Prefabs/MapTool/RotationButton");
    if (!PrefabMovingButton) PrefabMovingButton = engine::Resources::LoadTemplate("Prefabs/MapTool/MovingButton");
    // One cell-centre button per interior cell, one grid button per interior grid point and one
    // moving button per cell.
    cellRotationButtons_ =
        AreaMake<MapToolRotationButton>(BoardRotationInfoInCell.Get(), PrefabRotationButton, (cols - 2) * (rows - 2), "rotation");
    // The type is more than a label: OnSelectRotationSlot passes it to the sub-board to tell an
    // area centred on a cell from one centred on a corner.
    for (MapToolRotationButton* b : cellRotationButtons_) b->positionType = MapToolRotationButton::ButtonPositionType::Cell;
    gridRotationButtons_ =
        AreaMake<MapToolRotationButton>(BoardRotationInfoInGrid.Get(), PrefabRotationButton, (cols - 1) * (rows - 1), "rotation");
    for (MapToolRotationButton* b : gridRotationButtons_) b->positionType = MapToolRotationButton::ButtonPositionType::Grid;
    movingButtons_ = AreaMake<MapToolMovingButton>(BoardMovingInfoInCell.Get(), PrefabMovingButton, cols * rows, "moving");
}

void MapToolManager::InitRotationButton() {
    const int cols = BOARD_MAX_COL;
    // The look-ups are rebuilt from nothing, and SelectAreaButtonsFromBoard finds its buttons
    // through them, so this has to run before areas can be shown.
    dicCellRotationButton.clear();
    dicGridRotationButton.clear();
    // Cell centres from (1, 1) row by row, the first and last column skipped.
    int n = cols + 1;
    for (MapToolRotationButton* b : cellRotationButtons_) {
        b->posX = n % cols;
        b->posY = n / cols;
        dicCellRotationButton[BoardPosition(b->posX, b->posY)] = b;
        AreaPlace(b->gameObject(), AreaCellCentre(static_cast<float>(b->posX), static_cast<float>(b->posY)));
        // After the last interior column the step is 3, over the last column and the first of the
        // next row. With 9 columns, n 16 is (7, 1) and n 19 is (1, 2).
        n += b->posX == cols - 2 ? 3 : 1;
    }
    // Grid points from (1, 1) row by row, x 1 to cols - 1; point (x, y) is the corner the cells
    // (x - 1, y - 1) to (x, y) share.
    n = cols + 1;
    for (MapToolRotationButton* b : gridRotationButtons_) {
        b->posX = n % cols;
        b->posY = n / cols;
        dicGridRotationButton[BoardPosition(b->posX, b->posY)] = b;
        AreaPlace(b->gameObject(), AreaCellCentre(b->posX - 0.5f, b->posY - 0.5f));
        // Here column cols - 1 is in use and just column 0 is skipped, so the step is 2: with 9
        // columns, 17 is (8, 1) and 19 is (1, 2).
        n += b->posX == cols - 1 ? 2 : 1;
    }
    HideRotationButton();
}

void MapToolManager::InitMovingButton() {
    const int cols = BOARD_MAX_COL;
    dicCellMovingButton.clear();
    int n = 0;
    for (MapToolMovingButton* b : movingButtons_) {
        b->posX = n % cols;
        b->posY = n / cols;
        dicCellMovingButton[BoardPosition(b->posX, b->posY)] = b;
        AreaPlace(b->gameObject(), AreaCellCentre(static_cast<float>(b->posX), static_cast<float>(b->posY)));
        ++n;
    }
    HideMovingButton();
}

void MapToolManager::HideRotationButton() {
    for (auto* list : {&cellRotationButtons_, &gridRotationButtons_})
        for (MapToolRotationButton* b : *list) b->SetOffered(false);
}

void MapToolManager::HideMovingButton() {
    for (MapToolMovingButton* b : movingButtons_) b->SetOffered(false);
}

void MapToolManager::ToggleShowMovingLayer(bool changed) {
    if (engine::GameObject* layer = GroupMovingPoint.Get()) layer->SetActive(changed);
}

void MapToolManager::ToggleShowRotationLayer(bool changed) {
    if (engine::GameObject* layer = GroupRotationPoint.Get()) layer->SetActive(changed);
}

void MapToolManager::ShowEnableRotationButton() {
    ToggleShowRotationLayer(true);
    const int cols = BOARD_MAX_COL, rows = BOARD_MAX_ROW;
    // The parity of the size decides which field is offered: an odd square has a cell at its
    // centre, an even one a corner. Without the sub-menu the size is 2, the same default
    // OnSelectRotationSlot lays.
    const int s = slotRotationMenu.Get() ? slotRotationMenu->size : 2;
    const int h = s / 2;
    // Two fields are kept because odd areas are tested by cells and even ones by corner points.
    // There is one more point than cells on each axis.
    AreaField cells(cols, rows), points(cols + 1, rows + 1);
    for (MapToolRotationButton* b : cellRotationButtons_) {
        if (!b->IsSelected) continue;
        // Size 3 at cell (4, 4) gives H 1: it takes cells 3 to 5 and points 3 to 6 on each axis,
        // its border points included.
        const int H = b->SizeWidth / 2;
        for (int i = b->posX - H; i <= b->posX + H; ++i)
            for (int j = b->posY - H; j <= b->posY + H; ++j) cells.Take(i, j);
        for (int i = b->posX - H; i <= b->posX + H + 1; ++i)
            for (int j = b->posY - H; j <= b->posY + H + 1; ++j) points.Take(i, j);
    }
    for (MapToolRotationButton* b : gridRotationButtons_) {
        if (!b->IsSelected) continue;
        // Size 2 at point (4, 4) takes cells 3 to 4 and points 3 to 5. Size 4 there takes cells 2
        // to 5 and points 2 to 6.
        const int H = b->SizeWidth / 2;
        for (int i = b->posX - H; i <= b->posX + H - 1; ++i)
            for (int j = b->posY - H; j <= b->posY + H - 1; ++j) cells.Take(i, j);
        for (int i = b->posX - H; i <= b->posX + H; ++i)
            for (int j = b->posY - H; j <= b->posY + H; ++j) points.Take(i, j);
    }
    for (MapToolRotationButton* b : cellRotationButtons_) {
        // A selected button stays offered whatever size the menu has, since clicking it is how its
        // area is removed. Its own cells are taken, so the test below would refuse it.
        bool offered = b->IsSelected;
        if (!offered && s % 2 == 1 && cells.Free(b->posX, b->posY)) {
            offered = true;
            for (int i = b->posX - h; i <= b->posX + h && offered; ++i)
                for (int j = b->posY - h; j <= b->posY + h && offered; ++j) offered = cells.Free(i, j);
        }
        b->SetOffered(offered);
    }
    for (MapToolRotationButton* b : gridRotationButtons_) {
        bool offered = b->IsSelected;
        if (!offered && s % 2 == 0 && points.Free(b->posX, b->posY)) {
            offered = true;
            // Just the points inside the new square are tested, not its border, so two areas may
            // share an edge. With size 2 at (4, 4), point (5, 4) is refused and (6, 4) is offered.
            // The limits 1 to cols - 1 keep the square on the board: size 4 at x 1 would need
            // point 0.
            for (int i = b->posX - h + 1; i <= b->posX + h - 1 && offered; ++i)
                for (int j = b->posY - h + 1; j <= b->posY + h - 1 && offered; ++j)
                    offered = i >= 1 && i <= cols - 1 && j >= 1 && j <= rows - 1 && points.Free(i, j);
        }
        b->SetOffered(offered);
    }
}

void MapToolManager::ShowEnableMovingButton() {
    ToggleShowMovingLayer(true);
    const int cols = BOARD_MAX_COL, rows = BOARD_MAX_ROW;
    MapToolMainMenuSlotSubMenuMoving* menu = slotMovingMenu.Get();
    const int w = menu ? menu->sizeWidth : 1, hh = menu ? menu->sizeHeight : 1, m = menu ? menu->movingCount : 1;
    const MovingDirection d = menu ? menu->direction : MovingDirection::Right;
    // The whole rectangle shifts by m cells along one axis; y grows upwards, so Down is negative.
    const int dx = d == MovingDirection::Right ? m : d == MovingDirection::Left ? -m : 0;
    const int dy = d == MovingDirection::Up ? m : d == MovingDirection::Down ? -m : 0;
    AreaField cells(cols, rows);
    for (MapToolMovingButton* b : movingButtons_) {
        if (!b->IsSelected) continue;
        // The button's cell is the top left corner: the area runs right and down. Width 2 and
        // height 3 at (2, 5) cover x 2 to 3 and y 5 to 3. Just the cells where an area starts are
        // marked, not those it moves to.
        for (int i = b->posX; i <= b->posX + b->SizeWidth - 1; ++i)
            for (int j = b->posY; j >= b->posY - b->SizeHeight + 1; --j) cells.Take(i, j);
    }
    for (MapToolMovingButton* b : movingButtons_) {
        bool offered = b->IsSelected;
        if (!offered && cells.Free(b->posX, b->posY)) {
            offered = true;
            // Each starting cell must be free, while its shifted cell need only be on the board.
            // With width 2 moving right by 3 on 9 columns, x 4 is the last start, as its cells 4
            // and 5 end on 7 and 8.
            for (int i = b->posX; i <= b->posX + w - 1 && offered; ++i)
                for (int j = b->posY; j >= b->posY - hh + 1 && offered; --j)
                    offered = cells.Free(i, j) && cells.In(i + dx, j + dy);
        }
        b->SetOffered(offered);
    }
}

void MapToolManager::OnSelectRotationSlot(MapToolRotationButton* btn) {
    if (!btn) return;
    MapBoardData& board = CurrentBoard();
    // A click toggles: an unselected button lays an area with the sub-menu's settings, a selected
    // one removes its area whatever the menu says. Button and sub-board change together.
    if (!btn->IsSelected) {
        MapToolMainMenuSlotSubMenuRotation* menu = slotRotationMenu.Get();
        const int size = menu ? menu->size : 2;
        const bool clockwise = menu ? menu->isClockwise : true;
        btn->Select(size, clockwise);
        board.AddRotationSlot(btn->positionType == MapToolRotationButton::ButtonPositionType::Grid, btn->posX, btn->posY,
                              size, clockwise);
    } else {
        btn->Deselect();
        board.RemoveRotationSlot(btn->posX, btn->posY);
    }
    // The area just laid or removed changes which neighbours still fit, so the offers are worked
    // out again.
    ShowEnableRotationButton();
}

void MapToolManager::OnSelectMovingSlot(MapToolMovingButton* btn) {
    if (!btn) return;
    MapBoardData& board = CurrentBoard();
    if (!btn->IsSelected) {
        MapToolMainMenuSlotSubMenuMoving* menu = slotMovingMenu.Get();
        // Laying needs the sub-menu's settings, so without it nothing changes; removing an area
        // still works.
        if (!menu) return;
        btn->Select(static_cast<int>(menu->direction), menu->sizeWidth, menu->sizeHeight, menu->movingCount);
        board.AddMovingSlot(btn->posX, btn->posY, static_cast<int>(menu->direction), menu->sizeWidth, menu->sizeHeight,
                            menu->movingCount);
    } else {
        btn->Deselect();
        board.RemoveMovingSlot(btn->posX, btn->posY);
    }
    ShowEnableMovingButton();
}

void MapToolManager::SelectAreaButtonsFromBoard() {
    // Everything is deselected first, otherwise a button whose area is gone from the sub-board
    // would still block its cells.
    for (auto* list : {&cellRotationButtons_, &gridRotationButtons_})
        for (MapToolRotationButton* b : *list) b->Deselect();
    for (MapToolMovingButton* b : movingButtons_) b->Deselect();
    MapBoardData& board = CurrentBoard();
    for (const MapDataMovingSlot& a : board.listMovingSlot) {
        auto it = dicCellMovingButton.find(BoardPosition(a.startX, a.startY));
        if (it == dicCellMovingButton.end()) continue;
        MovingDirection d = MovingDirection::None;
        // The record holds start and target rather than a direction. Start (2, 5) with target (5,
        // 5) gives Right and a count of 3. The x axis is looked at first, and an area whose target
        // equals its start selects no button.
        if (a.targetX < a.startX) d = MovingDirection::Left;
        else if (a.targetX > a.startX) d = MovingDirection::Right;
        else if (a.targetY < a.startY) d = MovingDirection::Down;
        else if (a.targetY > a.startY) d = MovingDirection::Up;
        if (d == MovingDirection::None) continue;
        const int count = std::abs(a.targetX - a.startX) + std::abs(a.targetY - a.startY);
        it->second->Select(static_cast<int>(d), a.width, a.height, count);
    }
    for (const MapDataRotationSlot& a : board.listRotationSlot) {
        // The same pair names a cell in one look-up and a corner in the other, so the record's own
        // kind has to choose.
        auto& dic = a.isGrid ? dicGridRotationButton : dicCellRotationButton;
        auto it = dic.find(BoardPosition(a.centerX, a.centerY));
        if (it != dic.end()) it->second->Select(a.size, a.isClockwork);
    }
    // The field shown follows the new areas; the other keeps only the areas' frames.
    auto shown = [](auto& menu) { return menu.Get() && menu->gameObject()->activeInHierarchy(); };
    // The offers read IsSelected and the sizes, so this step comes after the selections above.
    if (shown(slotRotationMenu)) ShowEnableRotationButton();
    else HideRotationButton();
    if (shown(slotMovingMenu)) ShowEnableMovingButton();
    else HideMovingButton();
}

}  // namespace vantrel::qm::maptool
