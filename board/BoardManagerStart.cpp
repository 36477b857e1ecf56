/*
 * Connects the board's actions to callbacks the pieces can call, and tears down and rebuilds the
 * board for the current map. StartBoard goes back to the first map and calls CreateBoard, which
 * removes the old board and then runs the building passes in a fixed order. Cells come first,
 * because the later passes look them up through GetSlot. Blocks come before chips, since the chip
 * pass skips cells whose block leaves no room for one, and powerups follow because they replace
 * chips. The passes share boardData, slotGroup and the slot table.
 */
#include "board/BoardManager.h"

#include <cstdlib>

#include "board/ContentAssistant.h"
#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/blocks/BlockInterface.h"
#include "board/cells/RockCandy.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/cells/SlotGenerator.h"
#include "board/cells/SlotTeleport.h"
#include "board/cells/SlotGravity.h"
#include "board/cells/Wall.h"
#include "board/chips/Chip.h"
#include "engine/PoolManager.h"
#include "engine/Tween.h"
#include "engine/ui/Camera.h"

// The board's wake and its building at a level start call the board's other steps (the
// blocks, the crush, the factory, the outline), so they stand above all of them.

namespace {
ContentAssistant* Content() { return ContentAssistant::main.Get(); }

// Places a marker child of a cell by the cell's drop direction: `along` units against the
// flow for an entry marker (negative for an exit), turned with the direction.
void PlaceMarker(engine::GameObject* marker, Slot* cell, float along) {
    if (!marker) return;
    marker->transform()->SetParent(cell->transform(), false);
    engine::Vector3 pos{};
    float rot = 0;
    // For a cell flowing right, an entry marker with along = 48 lands at (-48, 0), on the side the
    // pieces come from, turned by 90. An exit marker with -48 lands at (48, 0) with the same turn.
    switch (cell->dropDirection) {
        case DropDirection::Down: pos = {0, along, 0}; break;
        case DropDirection::Right: pos = {-along, 0, 0}; rot = 90; break;
        case DropDirection::Left: pos = {along, 0, 0}; rot = -90; break;
        case DropDirection::Up: pos = {0, -along, 0}; rot = 180; break;
    }
    marker->transform()->SetLocalPosition(pos);
    marker->transform()->SetLocalEulerAngles({0, 0, rot});
}
}  // namespace

// Makes this board reachable through main and fills the step callbacks. Each callback captures
// this, so none may be called once the board is gone.
void BoardManager::Awake() {
    main = this;
    Publish(this, this);
    // The pieces start these steps through their face of the board.
    steps.slotCrush = [this](int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                             int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly,
                             int subId) {
        return SlotCrush(x, y, radius, scoreType, includeCrushChip, addScoreBlockCount, fromCrushId, crushDir,
                         doPaintJelly, subId);
    };
    steps.delaySlotCrush = [this](float delay, int x, int y, bool radius, ScoreType scoreType,
                                  bool includeCrushChip, int addScoreBlockCount, int fromCrushId,
                                  Side crushDir, bool doPaintJelly, int subId) {
        DelaySlotCrush(delay, x, y, radius, scoreType, includeCrushChip, addScoreBlockCount, fromCrushId,
                       crushDir, doPaintJelly, subId);
    };
    steps.newSimpleChip = [this](int x, int y, const engine::Vector3& position, int id) {
        return GetNewSimpleChip(x, y, position, id);
    };
    steps.newRandomSimpleChip = [this](int x, int y, const engine::Vector3& position) {
        return GetNewSimpleChip(x, y, position);
    };
    steps.bringDownChip = [this](int x, int y, const engine::Vector3& position) {
        return GetBringDownChip(x, y, position);
    };
    steps.oreoCrackerChip = [this](int x, int y, const engine::Vector3& position) {
        return GetOreoCrackerChip(x, y, position);
    };
    steps.addPowerup = [this](int x, int y, Powerup p, int setChipId) {
        return AddPowerup(x, y, p, setChipId);
    };
    steps.setChipPositionNextDownChip = [this](int x, int y) { SetChipPositionNextDownChip(x, y); };
    steps.startEffectLollimereGateFillMilk = [this](bool isEnterGate) {
        StartEffectLollimereGateFillMilk(isEnterGate);
    };
    steps.generateMilkTileRow = [this](int row) { GenerateMilkTileRow(row); };
    steps.checkCanRemoveRibbonBlock = [this](int sx, int sy, Ribbon* start) {
        return CheckCanRemoveRibbonBlock(sx, sy, start);
    };
    steps.replaceRibbonLink = [this](int sx, int sy, Ribbon* start) { ReplaceRibbonLink(sx, sy, start); };
    // The routine is started on the board itself, so it does not depend on the piece that asked
    // for it.
    steps.startRoutine = [this](std::function<engine::Routine()> routine) {
        StartCoroutine(std::move(routine));
    };
    // The checker tones of the cells, when the scene sets none.
    if (SpritesSlotBackground.empty())
        SpritesSlotBackground = {engine::Sprite::Named("Art/Board/cell_light"), engine::Sprite::Named("Art/Board/cell_dark")};
}

void BoardManager::StartBoard() {
    // The index has to be zero before CreateBoard, which uses it to decide whether the session is
    // reset as well.
    CurrentMapIndex = 0;
    RestoreCameraHome();
    CreateBoard();
}

// Builds the board for the current map. The old board is removed before the level check, so
// without a level the scene is left empty.
void BoardManager::CreateBoard() {
    RemoveBoard();
    if (!MapData::main) {
        engine::Log::Error("BoardManager: no level to build a board from");
        return;
    }
    level_ = MapData::main;
    // boardData points into the level's own data, so what the passes write, such as the filled
    // holes of a digging board, changes the level's map.
    boardData = &MapData::main->CurrentMapBoardData();
    boardData->InitForGamePlay();
    Tell(sessionSteps.resetBoard);
    // The full session reset belongs to the first map only. Later maps of the same level get just
    // the board reset above.
    if (CurrentMapIndex == 0) Tell(sessionSteps.reset);
    GenerateSlots();
    GenerateBlocks();
    SetYarnBlocks();
    RefreshTunnelWall();
    GenerateWalls();
    GenerateDropWalls();
    // FirstChipGeneration, the blocks and the cells must all be ready for a chip to be placed, so
    // this stays after GenerateSlots and GenerateBlocks.
    GenerateChips();
    GeneratePowerups();
    SetRailSlot();
    GenerateRescueGingerMen();
    // Gates, jelly and milk tiles exist only for their own targets and are added to cells that are
    // already built.
    switch (MapData::main->target) {
        case GoalTarget::Lollimere: GenerateLollimereGate(); break;
        case GoalTarget::Jelly: GenerateJelly(); break;
        case GoalTarget::CollectCracker: GenerateMilkTileFirst(); break;
        default: break;
    }
    DrawTutorialOutlineEffect();
    if (GameMain* g = GameMain::main.Get()) {
        // The session is enabled last, when the board it works with is complete.
        g->SetEnabled(true);
        g->EventCounter();
    }
}

// Clears the previous board and can be called when there is none; the lists are emptied either
// way.
void BoardManager::RemoveBoard() {
    if (slotGroup) {
        // Pooled objects go back before the slot group is destroyed, so that any hanging under the
        // cells are not destroyed with it. HasPool guards against a pool that has not been set up
        // yet.
        if (engine::PoolManager::HasPool("GameEffect")) engine::PoolManager::DespawnAll("GameEffect");
        if (engine::PoolManager::HasPool("Blocks")) engine::PoolManager::DespawnAll("Blocks");
        DestroySlotGroup();
    }
    for (auto& bell : listCowBell)
        if (engine::GameObject* b = bell.Get()) Destroy(b);
    listCowBell.clear();
    listWall.clear();
    listRailStartSlot.clear();
    RemoveRescueGingerMen();
    RemoveTutorialOutlineEffect();
    listRailStartSlot.clear();
}

// Creates the cells under a new group, centres them, and attaches what the map gives each one:
// generator, teleport, goal markers and bells. The frame and the moving borders follow once all
// cells are registered.
void BoardManager::GenerateSlots() {
    MapBoardData& data = *boardData;
    engine::GameObject* group = engine::GameObject::Create("Slots");
    slotGroup = group;
    GameMain* session = GameMain::main.Get();
    engine::Vector3 origin = session ? session->boardOrigin : engine::Vector3{};

    // Centre the cells that exist: shift by half a cell per column of imbalance.
    int left = 0;
    // Counts the empty columns on the left, and the loop after it those on the right. Both run
    // before a digging board has its holes filled, so the shift follows the map as it was
    // designed.
    while (left < data.width) {
        bool any = false;
        for (int y = 0; y < data.height && !any; ++y) any = data.GetSlot(left, y);
        if (any) break;
        ++left;
    }
    int right = 0;
    for (int x = data.width - 1; x >= 0; --x) {
        bool any = false;
        for (int y = 0; y < data.height && !any; ++y) any = data.GetSlot(x, y);
        if (any) break;
        ++right;
    }
    // With columns 0 and 1 empty on the left and none on the right, the shift is 34 * (0 - 2) =
    // -68, one whole cell to the left, which centres the remaining columns. A map with no cells
    // has left equal to the width and is not shifted.
    if (left < data.width) origin.x += 34.0f * static_cast<float>(right - left);
    group->transform()->SetPosition(origin);

    dicGeneratorDrop = data.dicGeneratorDropBlock;
    dicGeneratorSpecialDrop = data.dicGeneratorSpecialDropBlock;
    bringDownGenerator = Grid<bool>(data.width, data.height, false);
    // The table is emptied first, so a position without a cell on this map cannot return a cell of
    // the last board.
    slots.fill(nullptr);
    for (auto& bell : listCowBell)
        if (engine::GameObject* b = bell.Get()) Destroy(b);
    listCowBell.clear();

    const bool digging = MapData::main->target == GoalTarget::Digging;
    for (int x = 0; x < data.width; ++x) {
        for (int y = 0; y < data.height; ++y) {
            // A digging board has no real holes: each one becomes a cell with a DiggingBlank
            // block, which GenerateBlocks builds later from this same data.
            if (digging && !data.slots(x, y)) {
                data.slots(x, y) = true;
                data.blocks(x, y) = IBlockType::DiggingBlank;
            }
            if (!data.slots(x, y)) continue;
            const bool rail = data.rail.InRange(x, y) && data.rail(x, y);
            engine::GameObject* obj = Content() ? Content()->GetItem(rail ? "SlotEmptyRail" : "SlotEmpty") : nullptr;
            if (!obj) continue;
            obj->SetName("Slot_" + std::to_string(x) + "x" + std::to_string(y));
            obj->transform()->SetParent(group->transform(), false);
            // Positions are centred on the group. With width 9, column 4 lies at 0 and column 0 at
            // -4 times slotoffset; with width 8, column 0 lies at -3.5 times.
            obj->transform()->SetLocalPosition({slotoffset * (x - (data.width - 1) / 2.0f),
                                                slotoffset * (y - (data.height - 1) / 2.0f), 0});
            Slot* slot = obj->GetComponent<Slot>();
            if (!slot) {
                engine::Log::Error("BoardManager: the cell template has no Slot");
                Destroy(obj);
                continue;
            }
            slot->x = x;
            slot->y = y;
            slot->gravity = true;
            slot->isRailRoad = rail;
            if (!rail) {
                // Neighbouring cells get different values, which gives the checker pattern: (2, 3)
                // yields 1 and (3, 3) yields 0. Rail cells use their own template and skip this.
                slot->SetSlotBackground((x + y) % 2);
                if (data.rockCandyTile.InRange(x, y) && data.rockCandyTile(x, y) > 0)
                    slot->GenerateRockCandy(data.rockCandyTile(x, y));
            }
            slot->SetDropDirection(data.dropDirection(x, y));
            slot->SetDropLock(data.dropLock(x, y));
            BoardPosition pos(x, y);
            if (dicGeneratorDrop.ContainsKey(pos) || dicGeneratorSpecialDrop.ContainsKey(pos)) {
                obj->AddComponent<SlotGenerator>();
                if (MapDataGeneratorSpecialDrop* sp = dicGeneratorSpecialDrop.Find(pos)) {
                    // The total starts from zero so that a rebuild does not add to an old sum.
                    // Entries of 30 and 70 give 100.
                    sp->totalProb = 0;
                    for (const auto& e : sp->dropBlocks) sp->totalProb += e.prob;
                }
            }
            // A positive value marks a teleport and is also the id of its target.
            if (data.teleport.InRange(x, y) && data.teleport(x, y) > 0)
                obj->AddComponent<SlotTeleport>()->targetID = data.teleport(x, y);
            bringDownGenerator(x, y) = data.bringDownGenerator(x, y);
            const GoalTarget target = MapData::main->target;
            if (target == GoalTarget::BringDown && data.bringDownGoal(x, y)) {
                slot->bringDownEndSlot = true;
                PlaceMarker(Content()->GetItem("BringDownEndInfo"), slot, -48);
            }
            if ((target == GoalTarget::BringDown || target == GoalTarget::CollectCracker) &&
                data.bringDownGenerator(x, y))
                PlaceMarker(Content()->GetItem("BringDownStartInfo"), slot, 48);
            if (target == GoalTarget::CollectCracker && data.bringDownGoal(x, y)) {
                slot->bringDownEndSlot = true;
                // Keeps the highest goal row seen: goals in rows 2 and 5 leave 5, whichever comes
                // first.
                if (GameMain* g = GameMain::main.Get()) g->targetOreoMilkHeight = std::max(g->targetOreoMilkHeight, y);
                // Each bell marks its own cell.
                if (engine::GameObject* bell = Content()->GetItem("CowBell")) {
                    bell->transform()->SetParent(obj->transform(), false);
                    bell->transform()->SetLocalPosition({0, 23, 0});
                    listCowBell.push_back(bell);
                }
            }
            slot->isSafeObs = data.safeObsSlot(x, y);
            // From here on the cell can be found by its position. Cells skipped above stay null in
            // the table.
            slots[static_cast<size_t>(Key(x, y))] = slot;
        }
    }
    DrawBoardOutline();
    // Drawn transparent: it shows itself once built.
    FadeBoardOutline(true);
    for (MapDataMovingSlot& part : data.listMovingSlot) DrawMovingSlotOutlineEffect(part);
    for (MapDataRotationSlot& part : data.listRotationSlot) DrawRotationSlotOutlineEffect(part);
    // Initialize runs in a pass of its own, when the table is complete, so a cell can look up
    // neighbours that were created after it.
    for (Slot* s : group->GetComponentsInChildren<Slot>(true)) s->Initialize();
}

void BoardManager::GenerateWalls() {
    listWall.clear();
    MapBoardData& data = *boardData;
    // Hangs a wall on the cell's top edge if h is set, otherwise on its right edge, 34 units from
    // the centre. Without a cell or a template nothing is placed.
    auto place = [&](int x, int y, bool h) {
        Slot* cell = GetSlot(x, y);
        engine::GameObject* obj = cell && Content() ? Content()->GetItem("Wall") : nullptr;
        if (!obj) return;
        obj->SetName((h ? "WallH_" : "WallV_") + std::to_string(x) + "x" + std::to_string(y));
        obj->transform()->SetParent(cell->transform(), false);
        obj->transform()->SetLocalPosition(h ? engine::Vector3{0, 34, 0} : engine::Vector3{34, 0, 0});
        if (h) obj->transform()->SetLocalEulerAngles({0, 0, -90});
        Wall* w = obj->GetComponent<Wall>();
        if (!w) w = obj->AddComponent<Wall>();
        w->x = x;
        w->y = y;
        w->h = h;
        listWall.push_back(w);
    };
    // A vertical wall stands between a cell and its right neighbour, so the last column is left
    // out: width 9 gives columns 0 to 7. The horizontal loop leaves out the top row in the same
    // way.
    for (int x = 0; x + 1 < data.width; ++x)
        for (int y = 0; y < data.height; ++y)
            if (data.wallsV(x, y)) place(x, y, false);
    for (int x = 0; x < data.width; ++x)
        for (int y = 0; y + 1 < data.height; ++y)
            if (data.wallsH(x, y)) place(x, y, true);
    // A wall beside a missing cell has no object (it was never placed on a cell) or
    // removes itself here.
    for (auto& w : listWall)
        if (Wall* wall = w.Get()) wall->Initialize();
}

// Places the opening chips from the ids that FirstChipGeneration settles. Cells without a usable
// id, or with a block that does not share its cell with a chip, stay without one.
void BoardManager::GenerateChips() {
    MapBoardData& data = *boardData;
    data.FirstChipGeneration();
    for (int x = 0; x < data.width; ++x) {
        for (int y = 0; y < data.height; ++y) {
            int id = data.GetChip(x, y);
            if (id < 0 || id == 9 || id == 10) continue;
            IBlockType b = data.blocks(x, y);
            if (b != IBlockType::None && !MapData::IsBlockTypeIncludingChip(b)) continue;
            Slot* s = GetSlot(x, y);
            if (!s) continue;
            // The chip is made at the cell's world position; clearing the local position then puts
            // it exactly on its parent.
            if (Chip* c = GetNewSimpleChip(x, y, s->transform()->position(), id)) c->transform()->SetLocalPosition({});
        }
    }
}

// Replaces opening chips with the powerups set in the map. It must run after GenerateChips,
// because -1 makes AddPowerup take the colour of the chip already there.
void BoardManager::GeneratePowerups() {
    MapBoardData& data = MapData::main->CurrentMapBoardData();
    for (int x = 0; x < data.width; ++x)
        for (int y = 0; y < data.height; ++y)
            if (data.powerUps(x, y) > 0 && GetSlot(x, y))
                AddPowerup(x, y, static_cast<Powerup>(data.powerUps(x, y)), -1);
}
