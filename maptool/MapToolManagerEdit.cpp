// The edit a click makes on a cell: the palette key applied by its menu, written into the
// current sub-board and drawn on the editor cell.
#include <algorithm>
#include <charconv>
#include <optional>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "maptool/MapToolMainMenuGoals.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolSelectObject.h"

namespace vantrel::qm::maptool {

namespace {

std::optional<int> ParseCellNumber(std::string_view s) {
    int v = 0;
    // Empty text, trailing characters such as "12a" and numbers too large for an int give nothing.
    // A minus sign is accepted, so range checks stay with the caller.
    if (s.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The digit at a 1-based character position of the key when the key has exactly `length`
// characters; 0 otherwise.
int EditKeyDigit(const std::string& key, size_t length, size_t position) {
    // In "RB12", length 4 with position 3 gives 1 and position 4 gives 2. Positions start at 1; a
    // 0 would wrap around and make substr throw. A character that is no digit gives 0.
    if (key.size() != length) return 0;
    return ParseCellNumber(std::string_view(key).substr(position - 1, 1)).value_or(0);
}

// Searching backwards from index 0 can match just at the start, so the rest of the string is not
// scanned. The comparison is case-sensitive, which keeps "Rail" apart from the "RI" keys.
bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void MapToolManager::OnSelectSlot(engine::PointerEventData& eventData) {
    OnSelectSlotObject(eventData.pointerCurrentRaycast.gameObject.Get(), static_cast<int>(eventData.button));
}

void MapToolManager::OnSelectSlotObject(engine::GameObject* cell, int button) {
    // The pointer resting on one cell reports it again and again; without this test a toggling key
    // would flip the cell each time.
    if (!cell || cell == prevInputDownSlot.Get()) return;
    // A cell left and entered again while the button is still down is not edited again.
    if (std::find(cellsEditedWhileHeld.begin(), cellsEditedWhileHeld.end(), cell) != cellsEditedWhileHeld.end()) return;
    // The object is remembered before its name is read, so one that is no cell is also looked at
    // just once while the button is held.
    prevInputDownSlot = cell;
    cellsEditedWhileHeld.push_back(cell);
    const std::string& name = cell->name();
    // The name holds the row first: "3x5" is y 3, x 5. A name without an "x", or with two, is no
    // cell.
    const size_t cut = name.find('x');
    if (cut == std::string::npos || name.find('x', cut + 1) != std::string::npos) return;
    const auto y = ParseCellNumber(std::string_view(name).substr(0, cut));
    const auto x = ParseCellNumber(std::string_view(name).substr(cut + 1));
    if (!x || !y) return;
    MapToolSlot* slot = GetSlot(*x, *y);
    if (!slot) return;
    MapBoardData& board = CurrentBoard();
    // Both the editor grid and the sub-board must hold the cell, since the edits below index the
    // sub-board's grids directly.
    if (!board.slots.InRange(*x, *y)) return;
    // The right button clears under any menu, so it is handled before the test for an empty
    // palette key.
    if (button == static_cast<int>(engine::InputButton::Right)) {
        ClearCell(*slot, board, *x, *y);
        return;
    }
    if (SelectedSpriteKey.empty()) return;
    switch (SelectedMenuType) {
        case MapToolMainMenu::MenuType::Slot: ApplySlotMenu(*slot, board, *x, *y); break;
        case MapToolMainMenu::MenuType::Direction: ApplyDirectionMenu(*slot, board, *x, *y); break;
        case MapToolMainMenu::MenuType::Block: ApplyBlockMenu(*slot, board, *x, *y); break;
        case MapToolMainMenu::MenuType::Obstacle: ApplyObstacleMenu(*slot, board, *x, *y); break;
        case MapToolMainMenu::MenuType::Collect: ApplyCollectMenu(*slot, board, *x, *y); break;
        default: break;  // the drop and mode menus have no cell action
    }
}

// The sub-board's layers are emptied first and the picture is rebuilt from them at the end, so a
// layer not cleared here comes back with the redraw. A new layer that a right click should remove
// must be added to this list.
void MapToolManager::ClearCell(MapToolSlot& slot, MapBoardData& board, int x, int y) {
    // Slot, milk, safe marker, drop direction, gates and tutorial cells stay.
    slot.RemoveRescueGingerMan();
    board.SetChip(x, y, ChipType::None, 0);
    slot.RemoveObs();
    board.RemoveRescueBear(x, y);
    board.tunnel(x, y) = 0;
    board.RemoveGeneratorDropList(BoardPosition(x, y));
    board.RemoveGeneratorSpecialDropList(BoardPosition(x, y));
    board.bringDownGoal(x, y) = false;
    board.bringDownGenerator(x, y) = false;
    board.ribbon(x, y) = 0;
    board.knot(x, y) = 0;
    board.yarn(x, y) = false;
    board.clothButton(x, y) = 0;
    board.RemoveRail(x, y);
    board.rockCandyTile(x, y) = 0;
    board.jellyTile(x, y) = false;
    board.wallsH(x, y) = false;
    board.wallsV(x, y) = false;
    // The cell is drawn again from what the sub-board still holds for it.
    if (slot.isGenerator) RemoveGeneratorList(slot.GeneratorIndex());
    // The generator's number is read from the cell, so both list removals come before the reset.
    if (slot.isGeneratorSpecial) RemoveGeneratorSpecialList(slot.GeneratorSpecialIndex());
    // DrawCellFromBoard expects a reset cell, as it adds the pictures for what the sub-board
    // holds.
    slot.Reset();
    DrawCellFromBoard(slot, board, x, y);
}

void MapToolManager::ApplySlotMenu(MapToolSlot& slot, MapBoardData& board, int x, int y) {
    const std::string& key = SelectedSpriteKey;
    if (key == "SLOT") {
        // The cell flips first and the sub-board follows its IsNull, so both agree afterwards.
        slot.ChangeNull();
        // A new hole loses the areas recorded at this very cell and its rock candy. The area
        // buttons are then selected afresh, as the removed areas must no longer be marked. Other
        // layers are not cleared in this branch, which is why turning the hole back can show them
        // again.
        if (slot.IsNull) {
            board.RemoveMovingSlot(x, y);
            board.RemoveRotationSlot(x, y);
            board.rockCandyTile(x, y) = 0;
            SelectAreaButtonsFromBoard();
        }
        board.slots(x, y) = !slot.IsNull;
        // A hole turned into a slot shows what the sub-board holds for the cell.
        if (!slot.IsNull) {
            slot.Reset();
            DrawCellFromBoard(slot, board, x, y);
        }
    } else if (key == "B1" || key == "B2") {
        const int level = key == "B1" ? 1 : 2;
        if (slot.IsNull) return;
        // Clicking with the level already there removes the tile, while the other level replaces
        // it: B1 on a level 2 tile makes it 1, and a second B1 click makes it 0.
        if (board.rockCandyTile(x, y) != level) {
            board.rockCandyTile(x, y) = level;
            slot.SetRockCandyTile(level);
        } else {
            board.rockCandyTile(x, y) = 0;
            slot.RemoveRockCandyTile();
        }
    } else if (key == "J" || key == "MK") {
        if (slot.IsNull) return;
        // A reference, so that the flip lands in the sub-board. The picture is then set or removed
        // by the new value.
        Grid<bool>& tile = key == "J" ? board.jellyTile : board.milkTile;
        tile(x, y) = !tile(x, y);
        if (key == "J") tile(x, y) ? slot.SetJellyTile() : slot.RemoveJellyTile();
        else tile(x, y) ? slot.SetMilkTile() : slot.RemoveMilkTile();
    }
}

// Clears the four layers on the cell and in the sub-board together. The Eraser of the direction
// menu uses it, and the obstacle menu runs it before each edit.
void MapToolManager::RemoveRibbonYarnLayers(MapToolSlot& slot, MapBoardData& board, int x, int y) {
    slot.RemoveYarn();
    slot.RemoveClothButton();
    slot.RemoveKnot();
    slot.RemoveRibbon();
    board.ribbon(x, y) = 0;
    board.knot(x, y) = 0;
    board.yarn(x, y) = false;
    board.clothButton(x, y) = 0;
}

// In many branches the cell's Set call decides whether the click adds or takes away, and its
// result says which; the sub-board then gets the key's value or 0. Calling such a method twice
// would undo the click.
void MapToolManager::ApplyDirectionMenu(MapToolSlot& slot, MapBoardData& board, int x, int y) {
    const std::string& key = SelectedSpriteKey;
    const BoardPosition pos(x, y);
    // This Eraser takes just ribbon, knot, yarn and cloth button; direction, gates, rails and
    // generators are not touched.
    if (key == "Eraser") {
        RemoveRibbonYarnLayers(slot, board, x, y);
    } else if (key == "G" || key == "GS") {
        const bool special = key == "GS";
        // When the cell refuses the generator, neither drop list changes.
        if (!(special ? slot.SetGeneratorSpecial() : slot.SetGenerator())) return;
        // The drop lists follow the cell: a click that took away a generator of the other
        // kind takes its list away too.
        if (slot.isGenerator) board.AddGeneratorDropList(pos);
        else board.RemoveGeneratorDropList(pos);
        if (slot.isGeneratorSpecial) board.AddGeneratorSpecialDropList(pos);
        else board.RemoveGeneratorSpecialDropList(pos);
    } else if (key == "GateEnter" || key == "GateExit") {
        const bool enter = key == "GateEnter";
        int32_t& gx = enter ? board.gateEnterX : board.gateExitX;
        int32_t& gy = enter ? board.gateEnterY : board.gateExitY;
        // Clicking the gate's own cell does nothing, so a gate is moved but not removed by its
        // key.
        if (gx == x && gy == y) return;
        if (slot.IsNull) return;
        // A position of -1 means no gate yet. Each kind has one position per sub-board, so the old
        // cell loses its picture before the coordinates are overwritten.
        if (gx != -1 && gy != -1)
            if (MapToolSlot* old = GetSlot(gx, gy)) old->RemoveRoadGate();
        slot.SetRoadGate(enter);
        gx = x;
        gy = y;
    } else if ((key.size() == 2 || key.size() == 3) && key[0] == 'D' &&
               (key[1] == 'D' || key[1] == 'R' || key[1] == 'L' || key[1] == 'U') && (key.size() == 2 || key[2] == 'L')) {
        if (slot.IsNull) return;
        const DropDirection dir = key[1] == 'D'   ? DropDirection::Down
                                  : key[1] == 'R' ? DropDirection::Right
                                  : key[1] == 'L' ? DropDirection::Left
                                                  : DropDirection::Up;
        // A third character "L" is the lock: "DL" is left without a lock, "DLL" left with one,
        // "DR" right and "DRL" right with a lock. Direction and lock are both written, so a key
        // without the lock also unlocks the cell.
        const bool lock = key.size() == 3;
        slot.SetDirection(dir, lock);
        board.dropDirection(x, y) = dir;
        board.dropLock(x, y) = lock;
    } else if (key == "BDS" || key == "BDE") {
        if (slot.SetBringDown(key == "BDS")) {
            // Both ends follow the marker, so that a start turned into an end is no longer a start.
            board.bringDownGenerator(x, y) = slot.isBringDownStart;
            board.bringDownGoal(x, y) = slot.isBringDownEnd;
        }
    } else if (StartsWith(key, "RBN") && key.size() >= 3) {
        if (slot.SetRibbon(key)) {
            // The number is the two characters after "RBN" in a five-character key, so "RBN04"
            // gives 4. A key of another length gives 0.
            board.ribbon(x, y) = key.size() == 5 ? ParseCellNumber(std::string_view(key).substr(3, 2)).value_or(0) : 0;
            slot.RemoveObs();
        } else {
            board.ribbon(x, y) = 0;
        }
    } else if (StartsWith(key, "KNOT") && key.size() > 3) {
        // The value is the last character of a six-character key: "KNOT02" gives 2.
        board.knot(x, y) = slot.SetKnot(key) ? EditKeyDigit(key, 6, 6) : 0;
    } else if (key == "YARN") {
        if (slot.SetYarn(key)) {
            board.yarn(x, y) = true;
            slot.RemoveObs();
        } else {
            board.yarn(x, y) = false;
        }
    } else if (StartsWith(key, "CBTN") && key.size() > 3) {
        board.clothButton(x, y) = slot.SetClothButton(key) ? EditKeyDigit(key, 6, 6) : 0;
    } else if (StartsWith(key, "RI") && key.size() > 2) {
        if (slot.SetRailImage(key)) {
            // A three-character key carries one digit and a longer one two: "RI7" gives 7 and
            // "RI12" gives 12.
            const std::string digits = key.size() == 3 ? key.substr(2, 1) : key.substr(2, 2);
            board.railImage(x, y) = ParseCellNumber(digits).value_or(0);
        } else {
            board.railImage(x, y) = 0;
        }
    } else if (key == "Rail") {
        // A rail link takes two clicks. The first marks the starting cell, turns the selected
        // item's picture red and waits; the second names the next cell. The waiting state lives in
        // the manager and not in the cell, so it lasts from one click to the next.
        if (!isReadyNextRail) {
            // A false result means the click took the rail away: the sub-board drops it too, and
            // no second click is awaited.
            if (!slot.SetRailInfo()) {
                board.RemoveRail(x, y);
                return;
            }
            if (engine::Image* image = ImageSelectedItemInfo.Get()) image->color = engine::Color{1, 0, 0, 1};
            isReadyNextRail = true;
            selectedRailPosition = pos;
            return;
        }
        // A second click on the starting cell makes no link and just ends the waiting. Otherwise
        // first (2, 3) and then (3, 3) record (3, 3) as the next position of (2, 3), both in the
        // sub-board and on the starting cell.
        const bool same = selectedRailPosition == pos;
        if (!same && selectedRailPosition.x != -1 && selectedRailPosition.y != -1) {
            board.SetRailNextPosition(selectedRailPosition.x, selectedRailPosition.y, x, y);
            if (MapToolSlot* from = GetSlot(selectedRailPosition.x, selectedRailPosition.y)) from->SetNextRail(x, y);
        }
        isReadyNextRail = false;
        selectedRailPosition = BoardPosition(-1, -1);
        if (engine::Image* image = ImageSelectedItemInfo.Get()) image->color = engine::Color::white();
    } else if (StartsWith(key, "TN") && key.size() > 2) {
        board.tunnel(x, y) = slot.SetTunnel(key) ? EditKeyDigit(key, 3, 3) : 0;
    } else if (key == "Tutorial") {
        const bool isFirst = board.tutorial1X == x && board.tutorial1Y == y;
        const bool isSecond = board.tutorial2X == x && board.tutorial2Y == y;
        const bool firstFree = board.tutorial1X == -1 || board.tutorial1Y == -1;
        const bool secondFree = board.tutorial2X == -1 || board.tutorial2Y == -1;
        // There is room for two tutorial cells. With both set, a click on a third cell is refused
        // before its picture changes, while the two marked cells can still be clicked.
        if (!firstFree && !secondFree && !isFirst && !isSecond) return;
        if (slot.IsNull) return;
        if (slot.SetTutorial()) {
            // The first free place is filled, so the places need not follow the order of clicks:
            // once the first of two is removed, the next new cell becomes the first again.
            if (firstFree) board.tutorial1X = x, board.tutorial1Y = y;
            else board.tutorial2X = x, board.tutorial2Y = y;
        } else if (isFirst) {
            // A place counts as free as soon as either coordinate is -1; both are cleared so that
            // no half position remains.
            board.tutorial1X = board.tutorial1Y = -1;
        } else {
            board.tutorial2X = board.tutorial2Y = -1;
        }
    } else if (key == "Safe") {
        if (slot.IsNull) return;
        board.safeObsSlot(x, y) = slot.SetSafeObs();
    }
}

void MapToolManager::ApplyBlockMenu(MapToolSlot& slot, MapBoardData& board, int x, int y) {
    const std::string& key = SelectedSpriteKey;
    if (slot.IsNull) return;
    if (key == "Eraser") {
        // The sub-board's chip edit takes the obstacle of a lower drawing layer with it.
        if (MapData::GetBlockLayerNo(board.blocks(x, y)) != 2) slot.RemoveObs();
        slot.SetEraseChip();
        board.SetChip(x, y, ChipType::None, 0);
        return;
    }
    const ChipType type = MapData::GetChipTypeFromString(key);
    // Leaving here, before anything is removed, keeps the cell as it was when the key names no
    // chip.
    if (type == ChipType::None) return;  // no chip code
    // The layer is read while the old block is still in the sub-board, so this test has to come
    // before SetChip. An obstacle on layer 2 keeps its picture and the chip is set with it.
    if (MapData::GetBlockLayerNo(board.blocks(x, y)) != 2) slot.RemoveObs();
    const int colour = MapData::GetChipColorFromString(key);
    slot.SetChip(type, colour);
    board.SetChip(x, y, type, colour);
}

void MapToolManager::ApplyObstacleMenu(MapToolSlot& slot, MapBoardData& board, int x, int y) {
    const std::string& key = SelectedSpriteKey;
    if (slot.IsNull) return;
    // This runs before the key is looked at, so a wall or a key that turns out to be no block also
    // strips ribbon, knot, yarn and cloth button from the cell.
    RemoveRibbonYarnLayers(slot, board, x, y);
    if (key == "Eraser") {
        slot.RemoveObs();
    } else if (key == "WH" || key == "WV") {
        // The flag follows the picture, so a second click clears both.
        const bool h = key == "WH";
        // SetWall comes first because the flag is read from whether the wall's picture object
        // exists afterwards.
        slot.SetWall(h);
        (h ? board.wallsH : board.wallsV)(x, y) = static_cast<bool>(h ? slot.objWallH : slot.objWallV);
    } else {
        bool ok = false;
        const IBlockType type = MapData::GetBlockTypeFromString(key, &ok);
        if (!ok || type == IBlockType::None) return;  // a family opener or no block code
        // The block goes in before the pastry bag's parameters: ApplyPastryBagParams starts from
        // what the sub-board then holds for the cell and overwrites it with what was typed.
        board.SetBlock(x, y, type);
        slot.SetObs(type);
        if (type == IBlockType::PastryBag) ApplyPastryBagParams(board, x, y);
    }
}

// A pastry bag placed takes the turns and the count typed on the obstacle panel; a field that
// is no number leaves its default.
void MapToolManager::ApplyPastryBagParams(MapBoardData& board, int x, int y) {
    constexpr int kEditPastryMax = 99;  // what the level text carries
    // Starting from the present values lets each field be replaced on its own: with "5" in the
    // first and "abc" in the second, just the first changes.
    int values[2] = {board.param1(x, y), board.param2(x, y)};
    for (MapToolSelectObjectObstacle* panel : GetComponentsInChildren<MapToolSelectObjectObstacle>(true)) {
        // The first field feeds param1 and the second param2. A panel with fewer fields, or with
        // an empty reference, leaves the matching value alone.
        for (size_t i = 0; i < 2 && i < panel->InputFieldParams.size(); ++i) {
            engine::GameObject* o = panel->InputFieldParams[i].Get();
            auto* field = o ? o->GetComponent<engine::InputField>() : nullptr;
            int v = 0;
            // Numbers outside the range are pulled to its ends rather than refused: 150 becomes 99
            // and -3 becomes 0.
            if (field && MapToolParseWhole(field->text(), v)) values[i] = std::clamp(v, 0, kEditPastryMax);
        }
    }
    board.param1(x, y) = values[0];
    board.param2(x, y) = values[1];
}

void MapToolManager::ApplyCollectMenu(MapToolSlot& slot, MapBoardData& board, int x, int y) {
    const std::string& key = SelectedSpriteKey;
    if (key == "Eraser") {
        slot.RemoveRescueGingerMan();
        // This Eraser takes away the rescue figure alone; chips and obstacles on the cell stay.
        board.RemoveRescueBear(x, y);
    } else if (StartsWith(key, "RB") && key.size() == 4) {
        slot.SetRescueGingerMan(key);
        // The two digits go to the sub-board separately: "RB12" passes 1 and then 2. A character
        // that is no digit is passed as 0.
        board.SetRescueBear(x, y, EditKeyDigit(key, 4, 3), EditKeyDigit(key, 4, 4));
    }
}

}  // namespace vantrel::qm::maptool
