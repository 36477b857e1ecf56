/*
 * Holds the starting state of a sub-board, bounds-checked reads of its cells and the edits a level
 * editor makes. Each layer is a separate grid, so an edit that concerns several layers has to
 * change them together: a chip is a colour in chips plus a kind in powerUps, and a rail is a flag
 * plus a link to the next cell. Generator lists are keyed by cell and created on first use, while
 * moving and rotating parts are found by their start or centre. GetChipDig is the exception, as it
 * reads from the level being played and not from this board.
 */
#include "board/level/MapBoardData.h"

#include "board/level/MapData.h"
#include "engine/Log.h"

MapBoardData::MapBoardData() {
    width = MapData::MaxWidth;
    height = MapData::MaxHeight;
    // Grids get their size here, and later code indexes them directly. A grid added to the class
    // needs its own Resize with the value that means nothing special in that layer; slots starts
    // true, so each cell exists until it is switched off.
    const int w = width, h = height;
    blocks.Resize(w, h, IBlockType::None);
    bringDownGenerator.Resize(w, h, false);
    bringDownGoal.Resize(w, h, false);
    chips.Resize(w, h, 0);
    clothButton.Resize(w, h, 0);
    dropDirection.Resize(w, h, DropDirection::Down);
    dropLock.Resize(w, h, false);
    dropWallsH.Resize(w, h, false);
    dropWallsV.Resize(w, h, false);
    inOrder.Resize(w, h, 0);
    jellyTile.Resize(w, h, false);
    knot.Resize(w, h, 0);
    milkTile.Resize(w, h, false);
    param1.Resize(w, h, 0);
    param2.Resize(w, h, 0);
    powerUps.Resize(w, h, 0);
    rail.Resize(w, h, false);
    railImage.Resize(w, h, 0);
    rescueGinerManSize.Resize(w, h, RescueGingerManSize::Null);
    rescueGingerManSubPosX.Resize(w, h, 0);
    rescueGingerManSubPosY.Resize(w, h, 0);
    rescueMouseRoadType.Resize(w, h, 0);
    ribbon.Resize(w, h, 0);
    rockCandyTile.Resize(w, h, 0);
    safeObsSlot.Resize(w, h, false);
    slots.Resize(w, h, true);
    teleport.Resize(w, h, 0);
    tunnel.Resize(w, h, 0);
    wallsH.Resize(w, h, false);
    wallsV.Resize(w, h, false);
    yarn.Resize(w, h, false);
}

bool MapBoardData::GetSlot(int x, int y) const {
    // The grid is tested as well as the width and height, since these are public fields that can
    // change apart from each other.
    if (x < 0 || y < 0 || x >= width || y >= height || !slots.InRange(x, y)) return false;
    return slots(x, y);
}

int MapBoardData::GetChip(int x, int y) const {
    // Outside the board the answer is 0, the same as for a random chip, so a caller that must tell
    // them apart has to check the position itself. The match test in NewRandomChipFirstGeneration
    // can use it as it is, because the colours it compares start at 1.
    if (x < 0 || y < 0 || x >= width || y >= height || !chips.InRange(x, y)) return 0;
    return chips(x, y);
}

// ---- editor cell edits ----

void MapBoardData::SetChip(int x, int y, ChipType _chipType, int _chipID) {
    int& chip = chips(x, y);
    int& power = powerUps(x, y);
    // Both layers are written in each handled case so that no old power-up stays behind under a
    // new chip. Kinds without a colour of their own store 0 and ignore _chipID: HBomb with id 3
    // stores 3 and ColorHBomb, RainbowBomb with id 3 stores 0 and RainbowBomb.
    switch (_chipType) {
        case ChipType::None: chip = 0; power = static_cast<int>(Powerup::None); break;
        case ChipType::SimpleChip: chip = _chipID; power = static_cast<int>(Powerup::None); break;
        case ChipType::BringDown: chip = 0; power = static_cast<int>(Powerup::BringDownObject); break;
        case ChipType::SimpleBomb: chip = _chipID; power = static_cast<int>(Powerup::SimpleBomb); break;
        case ChipType::RainbowBomb: chip = 0; power = static_cast<int>(Powerup::RainbowBomb); break;
        case ChipType::HBomb: chip = _chipID; power = static_cast<int>(Powerup::ColorHBomb); break;
        case ChipType::VBomb: chip = _chipID; power = static_cast<int>(Powerup::ColorVBomb); break;
        case ChipType::CandyChip: chip = 0; power = static_cast<int>(Powerup::CandyChip); break;
        case ChipType::ChamelonChip: chip = 0; power = static_cast<int>(Powerup::Chameleon); break;
        case ChipType::OreoCracker: chip = 0; power = static_cast<int>(Powerup::OreoCracker); break;
        // Empty means that the cell starts without a chip; None stores 0, which is filled with a
        // random colour when play is prepared.
        case ChipType::Empty: chip = -1; power = static_cast<int>(Powerup::None); break;
        default: break;
    }
    // A block that cannot share its cell with a chip gives way to the new chip. This also runs for
    // a chip type the switch does not handle, although chip and power then stay as they were.
    if (!MapData::IsBlockTypeIncludingChip(blocks(x, y))) blocks(x, y) = IBlockType::None;
}

// The chip layer is left alone; FirstChipGeneration later sets the chip to -1 under a block that
// cannot hold one.
void MapBoardData::SetBlock(int x, int y, IBlockType _iblockType) { blocks(x, y) = _iblockType; }

void MapBoardData::SetRescueBear(int x, int y, int sizeW, int sizeH) {
    rescueGinerManSize(x, y) = RescueGingerManSizeOf(sizeW, sizeH);
}

void MapBoardData::RemoveRescueBear(int x, int y) { rescueGinerManSize(x, y) = RescueGingerManSize::Null; }

void MapBoardData::SetRailNextPosition(int x, int y, int nextX, int nextY) {
    // The link and the flag describe the same rail cell, so both are written here and both are
    // cleared in RemoveRail.
    dicRailNextPosition.Set(BoardPosition(x, y), BoardPosition(nextX, nextY));
    rail(x, y) = true;
}

void MapBoardData::RemoveRail(int x, int y) {
    dicRailNextPosition.Remove(BoardPosition(x, y));
    rail(x, y) = false;
    railImage(x, y) = 0;
}

void MapBoardData::AddGeneratorDropList(BoardPosition pos) {
    // An existing list is kept, so calling this again for the same cell does not lose entries
    // already set.
    if (!dicGeneratorDropBlock.ContainsKey(pos))
        dicGeneratorDropBlock.Add(pos, MapDataGeneratorDrop(pos.x, pos.y));
}

void MapBoardData::AddGeneratorSpecialDropList(BoardPosition pos) {
    if (!dicGeneratorSpecialDropBlock.ContainsKey(pos))
        dicGeneratorSpecialDropBlock.Add(pos, MapDataGeneratorSpecialDrop(pos.x, pos.y));
}

void MapBoardData::RemoveGeneratorDropList(BoardPosition pos) { dicGeneratorDropBlock.Remove(pos); }

void MapBoardData::RemoveGeneratorSpecialDropList(BoardPosition pos) { dicGeneratorSpecialDropBlock.Remove(pos); }

bool MapBoardData::SetGeneratorDropBlock(BoardPosition pos, int index, const std::string& blockName) {
    // All checks come before AddGeneratorDropList, so a refused edit does not leave a new, empty
    // list on the cell.
    if (index < 0 || index >= MapData::MaxDropList) {
        engine::Log::Error("Drop list entry " + std::to_string(index) + " is outside the list of " +
                           std::to_string(MapData::MaxDropList));
        return false;
    }
    // "0" is the drop list's own code for a random plain chip.
    MapDataDropBlock entry;
    // For "0" the entry keeps its default state, which stands for the random chip.
    if (blockName != "0") {
        ChipType type = MapData::GetChipTypeFromString(blockName);
        if (type == ChipType::None) {
            engine::Log::Error("Drop list entry " + std::to_string(index) + ": \"" + blockName + "\" is no chip code");
            return false;
        }
        entry = MapDataDropBlock(type, MapData::GetChipColorFromString(blockName));
    }
    AddGeneratorDropList(pos);
    // Find has a list to return here, because the call above added one if the cell had none.
    dicGeneratorDropBlock.Find(pos)->dropBlocks[index] = entry;
    return true;
}

bool MapBoardData::SetGeneratorSpecialDropBlock(BoardPosition pos, int index, const std::string& blockName, int prob) {
    if (index < 0 || index >= MapData::MaxDropProbList) {
        engine::Log::Error("Special drop entry " + std::to_string(index) + " is outside the list of " +
                           std::to_string(MapData::MaxDropProbList));
        return false;
    }
    // "0" gets no special treatment here, unlike in SetGeneratorDropBlock: each name has to yield
    // a chip type.
    ChipType type = MapData::GetChipTypeFromString(blockName);
    if (type == ChipType::None) {
        engine::Log::Error("Special drop entry " + std::to_string(index) + ": \"" + blockName + "\" is no chip code");
        return false;
    }
    // A weight of 0 is accepted; AddChipTypeInRandomList counts such an entry as unused.
    if (prob < 0 || prob > MapDataGeneratorSpecialDrop::MaxWeight) {
        engine::Log::Error("Special drop entry " + std::to_string(index) + ": weight " + std::to_string(prob) +
                           " out of range 0.." + std::to_string(MapDataGeneratorSpecialDrop::MaxWeight));
        return false;
    }
    AddGeneratorSpecialDropList(pos);
    dicGeneratorSpecialDropBlock.Find(pos)->dropBlocks[index] =
        MapDataDropProbBlock(type, MapData::GetChipColorFromString(blockName), prob);
    return true;
}

void MapBoardData::AddRotationSlot(bool isGrid, int cx, int cy, int size, bool isClockwork) {
    // The centre identifies a rotating part. A second one with the same centre is ignored, even if
    // its size or direction differs, so changing a part means removing it first.
    for (const MapDataRotationSlot& r : listRotationSlot)
        if (r.centerX == cx && r.centerY == cy) return;
    listRotationSlot.emplace_back(isGrid, cx, cy, size, isClockwork);
}

void MapBoardData::RemoveRotationSlot(int cx, int cy) {
    std::erase_if(listRotationSlot, [&](const MapDataRotationSlot& r) { return r.centerX == cx && r.centerY == cy; });
}

void MapBoardData::AddMovingSlot(int sx, int sy, int movingDirection, int sizeWidth, int sizeHeight, int moveCount) {
    // As with rotating parts, the first entry for a start cell wins and a repeated call changes
    // nothing.
    for (const MapDataMovingSlot& m : listMovingSlot)
        if (m.startX == sx && m.startY == sy) return;
    int tx = sx, ty = sy;
    // The slot stores its end cell and not a direction: start (2, 3) with Up and a count of 4 ends
    // at (2, 7), since y grows upwards.
    switch (static_cast<MovingDirection>(movingDirection)) {
        case MovingDirection::Right: tx += moveCount; break;
        case MovingDirection::Up: ty += moveCount; break;
        case MovingDirection::Left: tx -= moveCount; break;
        case MovingDirection::Down: ty -= moveCount; break;
        default: break;  // None keeps the start
    }
    listMovingSlot.emplace_back(sx, sy, tx, ty, sizeWidth, sizeHeight);
}

void MapBoardData::RemoveMovingSlot(int sx, int sy) {
    std::erase_if(listMovingSlot, [&](const MapDataMovingSlot& m) { return m.startX == sx && m.startY == sy; });
}

int MapBoardData::GetChipDig(int digGridX, int digGridY) const {
    // Coordinates count in the level's dig grid, which has its own width and height. With no level
    // in play, or outside that grid, the result is 0.
    const MapData* level = MapData::main.get();
    if (!level || digGridX < 0 || digGridY < 0 || digGridX >= level->widthDig || digGridY >= level->heightDig ||
        !level->chipsDig.InRange(digGridX, digGridY))
        return 0;
    return level->chipsDig(digGridX, digGridY);
}
