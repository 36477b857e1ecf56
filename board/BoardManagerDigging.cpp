// The scroll of a digging board: when the earth lies near the entry edge, every cell moves one
// square on, the far line leaves and a new line enters from the digging data.
#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotGenerator.h"
#include "board/cells/SlotGravity.h"
#include "board/chips/Chip.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/Tween.h"

namespace {
// The one-square step of the scroll. Cells move by +d, while a new cell starts at its square minus
// d, and the cell following a leaving one is also found at minus d.
int2 Delta() { return MapData::main ? MapData::main->GetDiggingDirectionXYDelta() : int2(0, 0); }
// Blocks that take no chip on their cell.
bool HoldsChip(IBlockType t) {
    // True for a bare cell and for the two blocks that share their cell with a chip. With other
    // block types DigCreateChip leaves the cell without one.
    return t == IBlockType::None || t == IBlockType::ChocolateJail || t == IBlockType::GreenSlimeChild;
}
}  // namespace

bool BoardManager::IsDigBlock(int x, int y) const {
    if (!boardData || !GetSlot(x, y)) return false;
    const int code = static_cast<int>(boardData->blocks(x, y));
    // The test relies on the numeric values of IBlockType, both ends included: 35 counts, 36 does
    // not. Renumbering the enum changes what counts as earth.
    return (code >= 21 && code <= 35) || (code >= 42 && code <= 50);
}

// Finds how far the farthest dig block lies from the edge where new lines enter. In direction 2
// lines enter at the top, so with height 9 and lowest block y = 6 the result is 9 - 1 - 6 = 2.
// Zero means either that the blocks lie only on the entry line or that there are none.
int BoardManager::SearchHighestDigBlock() const {
    const int direction = MapData::main ? MapData::main->diggingScrollDirection : 0;
    int lowX = width, highX = -1, lowY = height, highY = -1;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (IsDigBlock(x, y)) {
                lowX = std::min(lowX, x), highX = std::max(highX, x);
                lowY = std::min(lowY, y), highY = std::max(highY, y);
            }
    if (highX < 0) return 0;
    switch (direction) {
        case 1: return highY;
        case 2: return height - 1 - lowY;
        case 3: return highX;
        case 4: return width - 1 - lowX;
        default: return 0;
    }
}

bool BoardManager::DigCheckLineDataIndexEnd() const {
    const MapData* m = MapData::main.get();
    if (!m) return true;
    switch (m->diggingScrollDirection) {
        case 1:
        // The index may equal the size and still scroll: with heightDig 12, index 12 goes on and
        // 13 ends. A missing map also counts as the end.
        case 2: return m->currentLineDataIndex > m->heightDig;
        case 3:
        case 4: return m->currentLineDataIndex > m->widthDig;
        default: return false;
    }
}

void BoardManager::DigAddUpLineDataIndex() {
    if (MapData::main) ++MapData::main->currentLineDataIndex;
}

bool BoardManager::DigCheckRangeOut(int x, int y) const {
    const int2 d = Delta();
    const int nx = x + d.x, ny = y + d.y;
    return nx < 0 || ny < 0 || nx >= width || ny >= height;
}

// Runs one scroll step and calls itself again while CheckDiggingCondition asks for more.
// ProcessDigBoard has cleared isProcessDigBoard by then, so the nested call gets past the guard.
engine::Routine BoardManager::ProcessDigMoveNextLine() {
    if (isProcessDigBoard) co_return;
    co_await engine::NextFrame{};
    // The index advances before the cells are made, since they pick their data through it.
    DigAddUpLineDataIndex();
    if (DigCheckLineDataIndexEnd()) co_return;
    Tell(sessionOutlet.hud.cameraMask, SessionMask::Digging);
    co_await ProcessDigBoard();
    GameMain* g = GameMain::main.Get();
    if (g && g->CheckDiggingCondition()) co_await ProcessDigMoveNextLine();
}

engine::Routine BoardManager::ProcessDigBoard() {
    isProcessDigBoard = true;
    SoundSFX::Play(SFXIndex::DigLine);
    const int direction = MapData::main ? MapData::main->diggingScrollDirection : 0;
    // The leading cells move first, so no cell moves onto one still standing.
    switch (direction) {
        case 1:
            for (int x = 0; x < width; ++x)
                for (int y = height - 1; y >= 0; --y) DigExecuteForLoopContents(x, y);
            break;
        case 3:
            for (int x = width - 1; x >= 0; --x)
                for (int y = 0; y < height; ++y) DigExecuteForLoopContents(x, y);
            break;
        // Both directions move towards lower indices, so counting x and y upwards puts the leading
        // cell first in either case.
        case 2:
        case 4:
            for (int x = 0; x < width; ++x)
                for (int y = 0; y < height; ++y) DigExecuteForLoopContents(x, y);
            break;
        default: break;
    }
    GameMain* g = GameMain::main.Get();
    // The flag and the camera mask stay on for as long as the slides last, which keeps a second
    // scroll from starting meanwhile.
    co_await engine::WaitSeconds{g ? g->movingSlotTime : MOVING_SLOT_TIME};
    Tell(sessionOutlet.hud.cameraUnmask);
    isProcessDigBoard = false;
}

void BoardManager::DigExecuteForLoopContents(int x, int y) {
    if (DigCheckRangeOut(x, y)) {
        // A cell on the far line has no square to move to, so its own coroutine slides it out
        // while the loop carries on with the others.
        StartCoroutine([this, x, y] { return ProcessDigDestroySlot(int2(x, y)); });
        return;
    }
    GameMain* g = GameMain::main.Get();
    const float time = g ? g->movingSlotTime : MOVING_SLOT_TIME;
    const engine::Ease ease = g ? g->movingSlotEase : engine::Ease::OutBounce;
    const int2 d = Delta();
    MoveSlot(x, y, x + d.x, y + d.y, time, ease);
    // Only the entry line goes on from here. MoveSlot has just emptied (x, y), which DigCreateSlot
    // needs, and the block, chip and powerup steps in turn need the slot it registers.
    if (!MapData::main || !MapData::main->DigCheckLastLine(x, y)) return;
    Slot* made = DigCreateSlot(x, y);
    DigCreateBlock(x, y);
    DigCreateChip(x, y);
    DigCreatePowerups(x, y);
    RefreshNearSlots();
    SlotGravity::Reshading();
    // The new cell was placed one step outside the board and now slides in with the same time and
    // ease as the rest.
    if (made) engine::Tweens::Move(made->transform(), GetSlotPosition(x, y), time).SetEase(ease);
}

Slot* BoardManager::DigCreateSlot(int x, int y) {
    if (!boardData || !MapData::main || GetSlot(x, y) || !slotGroup) return nullptr;
    MapData& m = *MapData::main;
    const int2 d = Delta();
    const int2 data = m.TransformXYConsiderCurrentLineDataIndex(x, y);
    ContentAssistant* content = ContentAssistant::main.Get();
    engine::GameObject* obj = content ? content->GetItem("SlotEmpty") : nullptr;
    if (!obj) return nullptr;
    obj->transform()->SetParent(slotGroup->transform(), false);
    // With d = (0, 1) and y = 0 the cell starts at row -1. The offset centres the board on the
    // group: at width 9, column 4 lies at 0 and column 0 at -4 * slotoffset.
    const int px = x - d.x, py = y - d.y;
    obj->transform()->SetLocalPosition({slotoffset * (px - (boardData->width - 1) / 2.0f),
                                        slotoffset * (py - (boardData->height - 1) / 2.0f), 0});
    Slot* s = obj->GetComponent<Slot>();
    if (!s) {
        Destroy(obj);
        return nullptr;
    }
    // The cell belongs to its final square from the start, although it is drawn one step back.
    s->x = x;
    s->y = y;
    s->gravity = true;
    // The shade follows the data coordinates, so it belongs to the line itself and not to the
    // square where it enters.
    s->SetSlotBackground((data.x + data.y) % 2);
    auto at = [&data](const auto& grid, auto fallback) {
        return grid.InRange(data.x, data.y) ? grid(data.x, data.y) : fallback;
    };
    boardData->rockCandyTile(x, y) = at(m.rockCandyTileDig, 0);
    s->GenerateRockCandy(boardData->rockCandyTile(x, y));
    boardData->dropDirection(x, y) = at(m.dropDirectionDig, DropDirection::Down);
    s->SetDropDirection(boardData->dropDirection(x, y));
    boardData->dropLock(x, y) = at(m.dropLockDig, false);
    s->SetDropLock(boardData->dropLock(x, y));
    s->Initialize();
    boardData->slots(x, y) = true;
    slots[static_cast<size_t>(Key(x, y))] = s;
    return s;
}

void BoardManager::DigCreateBlock(int x, int y) {
    if (!boardData || !MapData::main || !GetSlot(x, y)) return;
    const MapData& m = *MapData::main;
    const int2 data = m.TransformXYConsiderCurrentLineDataIndex(x, y);
    // Outside the digging data the cell is filled with DiggingBlank, not left bare.
    const IBlockType type = m.blocksDig.InRange(data.x, data.y) ? m.blocksDig(data.x, data.y) : IBlockType::DiggingBlank;
    boardData->blocks(x, y) = type;
    CompatibleCreateBlock(x, y, type);
}

void BoardManager::DigCreateChip(int x, int y) {
    if (!boardData || !MapData::main) return;
    MapData& m = *MapData::main;
    const int2 data = m.TransformXYConsiderCurrentLineDataIndex(x, y);
    const bool inData = m.chipsDig.InRange(data.x, data.y) && m.blocksDig.InRange(data.x, data.y);
    const IBlockType block = inData ? m.blocksDig(data.x, data.y) : IBlockType::None;
    if (inData) {
        // This writes to the map data itself. A cell that cannot hold a chip gets -1, and one that
        // can but was marked -1 gets 0, so a -1 on a bare cell turns into 0.
        if (!GetSlot(x, y) || !HoldsChip(block)) m.chipsDig(data.x, data.y) = -1;
        else if (m.chipsDig(data.x, data.y) == -1) m.chipsDig(data.x, data.y) = 0;
    }
    const int code = boardData->GetChipDig(data.x, data.y);
    Slot* s = GetSlot(x, y);
    // Negative codes and the codes 9 and 10 get no simple chip here.
    if (!s || code < 0 || code == 9 || code == 10 || !HoldsChip(block)) return;
    if (Chip* c = GetNewSimpleChip(x, y, s->transform()->position())) c->transform()->SetLocalPosition({});
}

void BoardManager::DigCreatePowerups(int x, int y) {
    if (!MapData::main || !GetSlot(x, y)) return;
    const MapData& m = *MapData::main;
    const int2 data = m.TransformXYConsiderCurrentLineDataIndex(x, y);
    const int p = m.powerUpsDig.InRange(data.x, data.y) ? m.powerUpsDig(data.x, data.y) : 0;
    // Zero or less means no powerup. This runs after DigCreateChip, so a simple chip may already
    // be on the cell.
    if (p > 0) AddPowerup(x, y, static_cast<Powerup>(p), -1);
}

engine::Routine BoardManager::ProcessDigDestroySlot(int2 grid) {
    const int2 d = Delta();
    // Both cells must be fetched before the wait. The follower still stands one step behind now,
    // but moves onto this square later in the same loop.
    engine::Ref<Slot> from = GetSlot(grid.x, grid.y);
    engine::Ref<Slot> to = GetSlot(grid.x - d.x, grid.y - d.y);
    // The square is cleared before the follower arrives; doing it after the wait would erase the
    // follower's entry.
    DigDestroySlotData(grid.x, grid.y);
    GameMain* g = GameMain::main.Get();
    const float time = g ? g->movingSlotTime : MOVING_SLOT_TIME;
    if (Slot* f = from.Get())
        engine::Tweens::Move(f->transform(), GetSlotPosition(grid.x + d.x, grid.y + d.y), time)
            .SetEase(g ? g->movingSlotEase : engine::Ease::OutBounce);
    co_await engine::WaitSeconds{time};
    // The references are read again because either cell may have gone during the wait, and
    // DigDestroySlot does nothing if one is null.
    DigDestroySlot(from.Get(), to.Get());
}

void BoardManager::DigDestroySlotData(int x, int y) {
    slots[static_cast<size_t>(Key(x, y))] = nullptr;
    if (!boardData || !boardData->slots.InRange(x, y)) return;
    boardData->slots(x, y) = false;
    boardData->chips(x, y) = 0;
    boardData->blocks(x, y) = IBlockType::None;
    boardData->tunnel(x, y) = 0;
}

void BoardManager::DigDestroySlot(Slot* fromSlot, Slot* toSlot) {
    if (!fromSlot || !toSlot) return;
    if (fromSlot->GetComponent<SlotGenerator>()) {
        // The leaving cell never went through MoveSlot, so its x and y still name the square that
        // the follower has taken. If neither dictionary lists that square, the generator goes away
        // with its cell.
        const BoardPosition at(fromSlot->x, fromSlot->y);
        // The generator stays on its square: the cell moving in takes it over, linked and
        // running even when it carries a generator switched off earlier.
        if (dicGeneratorDrop.ContainsKey(at) || dicGeneratorSpecialDrop.ContainsKey(at)) {
            SlotGenerator* gen = toSlot->GetComponent<SlotGenerator>();
            if (!gen) gen = toSlot->gameObject()->AddComponent<SlotGenerator>();
            gen->SetEnabled(true);
            gen->slot = toSlot;
            gen->slotForChip = toSlot->slotForChip;
            toSlot->generator = true;
        }
    }
    // Pooled children, inactive ones included, go back to the pool first; otherwise they would be
    // destroyed along with the cell.
    for (engine::Transform* t : fromSlot->gameObject()->GetComponentsInChildren<engine::Transform>(true)) {
        engine::GameObject* o = t->gameObject();
        if (o != fromSlot->gameObject() && engine::PoolManager::IsSpawned(o)) engine::PoolManager::Despawn(o);
    }
    DestroyImmediate(fromSlot->gameObject());
}

// Besides answering whether to scroll again, this sets the pace of the next step. Row 0 or 1
// scrolls in 0.3 of the normal time with a linear ease, row 2 at normal speed with a bounce, and
// row 3 or more stops. Even a low row gives false once the line data is used up.
bool GameMain::CheckDiggingCondition() {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return false;
    const int row = board->SearchHighestDigBlock();
    if (row < 2) {
        movingSlotEase = engine::Ease::Linear;
        movingSlotTime = BoardManager::MOVING_SLOT_TIME * 0.3f;
    } else {
        movingSlotEase = engine::Ease::OutBounce;
        movingSlotTime = BoardManager::MOVING_SLOT_TIME;
        if (row > 2) return false;
    }
    return !board->DigCheckLineDataIndexEnd();
}
