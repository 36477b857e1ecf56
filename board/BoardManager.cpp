/*
 * Lays the drop walls, jelly, milk and empty layers over the cells of a sub-board, and holds a few
 * small cell, camera and scale helpers. Each layer step walks the cells, reads the matching grid
 * of boardData and asks the Slot to show it, so the cells must be made first. Apart from
 * GenerateMilkTileRow, these steps use boardData without a null test, so it must be set before
 * they run.
 */
#include "board/BoardManager.h"

#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"

VEX_REGISTER_COMPONENT(BoardManager);

// The saved position is cleared once used, so a second call does nothing until a new one is saved.
void BoardManager::RestoreCameraHome() {
    if (!cameraHome) return;
    if (engine::Camera* cam = engine::Camera::main()) cam->transform()->SetPosition(*cameraHome);
    cameraHome.reset();
}

void BoardManager::DestroySlotGroup() {
    if (engine::GameObject* group = slotGroup.Get()) Destroy(group);
    slotGroup = nullptr;
    slots.fill(nullptr);
}

// A horizontal flag at (x, y) stands for the edge between that cell and (x, y + 1), a vertical one
// for the edge to (x + 1, y). Both cells get the wall on their facing sides. A flag lacking either
// cell is cleared in the board data itself.
void BoardManager::GenerateDropWalls() {
    MapBoardData& data = *boardData;
    for (int x = 0; x < data.width; ++x) {
        for (int y = 0; y < data.height; ++y) {
            if (data.dropWallsH(x, y)) {
                Slot* a = GetSlot(x, y);
                Slot* b = GetSlot(x, y + 1);
                if (a && b) {
                    b->SetDropWall(Side::Bottom);
                    a->SetDropWall(Side::Top);
                } else {
                    data.dropWallsH(x, y) = false;
                }
            }
            if (data.dropWallsV(x, y)) {
                Slot* a = GetSlot(x, y);
                Slot* b = GetSlot(x + 1, y);
                if (a && b) {
                    b->SetDropWall(Side::Left);
                    a->SetDropWall(Side::Right);
                } else {
                    data.dropWallsV(x, y) = false;
                }
            }
        }
    }
}

void BoardManager::GenerateJelly() {
    bool anyJelly = false;
    for (Slot* s : AllSlots()) {
        if (boardData->jellyTile(s->x, s->y)) anyJelly = true;
        s->GenerateJellyLayer();
    }
    // Without a jelly cell no opening flight lands, so the board input must not wait for one.
    if (anyJelly) Slot::isFirstJellyComplete = false;
}

void BoardManager::GenerateJellyFirst() {
    for (Slot* s : AllSlots())
        if (boardData->jellyTile(s->x, s->y)) s->PaintJellyFirst();
}

void BoardManager::GenerateMilkTileFirst() {
    GameMain* g = GameMain::main.Get();
    // Ends as the highest row with a milk tile, or 0 when there is none.
    if (g) g->curOreoMilkHeight = 0;
    for (Slot* s : AllSlots()) {
        if (!boardData->milkTile(s->x, s->y)) continue;
        if (g) g->curOreoMilkHeight = std::max(g->curOreoMilkHeight, s->y.Value());
        s->FillMilkTile();
    }
}

void BoardManager::GenerateMilkTileRow(int row) {
    if (!boardData || row < 0 || row >= boardData->height) return;
    for (int x = 0; x < boardData->width; ++x)
        if (Slot* s = GetSlot(x, row)) s->FillMilkTile();
}

BlockInterface* BoardManager::GetBlock(int x, int y) const {
    Slot* s = GetSlot(x, y);
    return s ? s->GetBlock() : nullptr;
}

// Compares each cell's own x and y instead of its key in the table, so it also finds a cell whose
// coordinates no longer match its key. The cost is a scan of the whole table.
Slot* BoardManager::GetSlotFromSlotPosition(int x, int y) const {
    for (int px = 0; px < MapData::MaxWidth; ++px)
        for (int py = 0; py < MapData::MaxHeight; ++py) {
            Slot* s = slots[static_cast<size_t>(Key(px, py))].Get();
            if (s && s->x == x && s->y == y) return s;
        }
    return nullptr;
}

void BoardManager::GenerateEmptyTile() {
    if (Slot::jellyModeTileTestLogicIndex == 0) return;
    for (Slot* s : AllSlots()) {
        s->GenerateEmptyLayer();
        const int code = static_cast<int>(boardData->blocks(s->x, s->y));
        if ((code >= 3 && code <= 8) || code == static_cast<int>(IBlockType::PastryBag)) s->EnableEmptyLayer();
    }
}

// One pulse lasts 0.24 + 0.5 + 0.24 = 0.98 s. The object is tested again before shrinking, as it
// may be destroyed during the waits.
engine::Routine BoardManager::TweenScaleSlot(engine::Ref<engine::GameObject> obj, engine::Ease easeType) {
    if (!obj) co_return;
    engine::Tweens::Scale(obj->transform(), 1.2f, 0.24f).SetEase(easeType);
    co_await engine::WaitSeconds{0.24f};
    co_await engine::WaitSeconds{0.5f};
    if (!obj) co_return;
    engine::Tweens::Scale(obj->transform(), 1.0f, 0.24f).SetEase(easeType);
    co_await engine::WaitSeconds{0.24f};
}
