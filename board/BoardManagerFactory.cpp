// The piece factory: every chip on the board is made here from the block pool, and every block
// object from its code.
#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/GameMain.h"
#include "board/blocks/BlockTable.h"
#include "board/blocks/CandyFactory.h"
#include "board/blocks/Crow.h"
#include "board/blocks/MilkCarton.h"
#include "board/blocks/NumberChocolateBlock.h"
#include "board/blocks/PastryBag.h"
#include "board/blocks/SpriteDrink.h"
#include "board/cells/SlotGravity.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/chips/BringDownChip.h"
#include "board/chips/CandyChip.h"
#include "board/chips/SimpleChip.h"
#include "board/spawn/SpawnString.h"
#include "engine/Random.h"

// Seats a pooled object in cell (x, y) and returns its Chip. The makers below pass on whatever the
// pool gave them, so a null object is accepted and comes back as null. A non-null result means the
// cell holds the chip. On null nothing was seated and the object has already been despawned, so a
// caller must not keep using it.
Chip* BoardManager::MakePiece(engine::GameObject* obj, int x, int y, const engine::Vector3& position,
                              const std::string& name) {
    if (!obj) return nullptr;
    Chip* chip = obj->GetComponent<Chip>();
    Slot* cell = GetSlot(x, y);
    if (!chip || !cell) {
        // A piece with no cell to sit in would be left on the board; it goes back at once.
        if (!chip) engine::Log::Error("BoardManager: pooled piece \"" + obj->name() + "\" has no Chip");
        engine::PoolManager::Despawn(obj);
        return nullptr;
    }
    // The world position is set before the cell takes the chip, so SetChip receives a piece that
    // already stands where the caller asked for it.
    obj->transform()->SetPosition(position);
    // An empty name leaves the object's present name alone; GetNewCandyChip relies on this.
    if (!name.empty()) obj->SetName(name);
    cell->SetChip(chip);
    return chip;
}

Chip* BoardManager::GetNewSimpleChip(int x, int y, const engine::Vector3& position, int id) {
    // Read the test by its use, not its name: an id has to make IsInvalidChipID return true to go
    // on. The check must come before the lookup below, because the id indexes chipTypes directly.
    if (!IsInvalidChipID(id)) return nullptr;
    return MakePiece(SpawnStringBlock::GetSpawnBlockObjectSimpleChip(id), x, y, position,
                     "Chip_" + chipTypes[static_cast<size_t>(id)]);
}

Chip* BoardManager::GetNewSimpleChip(int x, int y, const engine::Vector3& position) {
    // Without board data the colour falls back to id 0 instead of failing.
    return GetNewSimpleChip(x, y, position, boardData ? boardData->GetRandomChip() : 0);
}

Chip* BoardManager::GetNewPlusMoveChip(int x, int y, const engine::Vector3& position, int id) {
    if (!IsInvalidChipID(id)) return nullptr;
    Chip* c = MakePiece(SpawnStringBlock::GetSpawnBlockObjectPlusMoveChip(id), x, y, position,
                        "PMChip_" + chipTypes[static_cast<size_t>(id)]);
    // MakePiece may return null for a bad cell or an empty pool result, so the effect is played
    // only on a seated piece.
    if (c) c->ShowCreateEffect();
    return c;
}

namespace {
// Shared last step of the bomb and candy makers. It lets null through, so a maker can wrap its
// MakePiece call directly. The creation effect plays for each piece made, but the muteki time is
// set only when the piece comes from a combination.
Chip* Special(Chip* c, bool isCombination, float muteki) {
    if (!c) return nullptr;
    c->ShowCreateEffect();
    if (isCombination) c->SetMutekiTime(muteki);
    return c;
}
}  // namespace

Chip* BoardManager::GetNewBomb(int x, int y, const engine::Vector3& position, int id, bool isCombination) {
    if (!IsInvalidChipID(id)) return nullptr;
    return Special(MakePiece(SpawnStringBlock::GetSpawnBlockObjectSimpleBomb(id), x, y, position,
                             "Bomb_" + chipTypes[static_cast<size_t>(id)]),
                   isCombination, defaultMutekiTime);
}

Chip* BoardManager::GetNewColorHBomb(int x, int y, const engine::Vector3& position, int id, bool isCombination) {
    if (!IsInvalidChipID(id)) return nullptr;
    return Special(MakePiece(SpawnStringBlock::GetSpawnBlockObjectHBomb(id), x, y, position,
                             "ColorHBomb" + chipTypes[static_cast<size_t>(id)]),
                   isCombination, defaultMutekiTime);
}

Chip* BoardManager::GetNewColorVBomb(int x, int y, const engine::Vector3& position, int id, bool isCombination) {
    if (!IsInvalidChipID(id)) return nullptr;
    return Special(MakePiece(SpawnStringBlock::GetSpawnBlockObjectVBomb(id), x, y, position,
                             "ColorVBomb" + chipTypes[static_cast<size_t>(id)]),
                   isCombination, defaultMutekiTime);
}

Chip* BoardManager::GetNewRainbowBomb(int x, int y, const engine::Vector3& position, bool isCombination) {
    return Special(MakePiece(SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowBomb), x, y,
                             position, "RainbowBomb"),
                   isCombination, defaultMutekiTime);
}

CandyChip* BoardManager::GetNewCandyChip(int x, int y, const engine::Vector3& position, bool isCombination) {
    // This maker takes no colour id, so there is no id check. The cast in the return gives the
    // caller the CandyChip type.
    Chip* c = MakePiece(SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::SmallCandy), x, y, position, "");
    return dynamic_cast<CandyChip*>(Special(c, isCombination, defaultMutekiTime));
}

Chip* BoardManager::GetBringDownChip(int x, int y, const engine::Vector3& position) {
    // The kind is rolled once and used twice, to choose the pooled object and to set spriteType,
    // so the two agree. Without board data it is kind 0.
    int kind = boardData ? boardData->GetRandomBringDown() : 0;
    Chip* c = MakePiece(SpawnStringBlock::GetSpawnBlockObjectBringDown(kind), x, y, position, "BringDownObject");
    if (auto* b = dynamic_cast<BringDownChip*>(c)) b->spriteType = kind;
    // Only a seated piece counts. A failed MakePiece must leave createdBringDownCount unchanged,
    // or the session would count a piece that is not on the board.
    if (c)
        if (GameMain* g = GameMain::main.Get()) ++g->createdBringDownCount;
    return c;
}

Chip* BoardManager::GetOreoCrackerChip(int x, int y, const engine::Vector3& position) {
    Chip* c = MakePiece(SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::OreoCracker), x, y, position, "Oreo");
    // Crackers share createdBringDownCount with the bring-down pieces, so that counter is the sum
    // of both kinds.
    if (c)
        if (GameMain* g = GameMain::main.Get()) ++g->createdBringDownCount;
    return c;
}

// Replaces the chip in a cell with the piece for the given powerup and returns the new piece, or
// null if nothing was made. A cell without a chip holder is refused before any piece is taken from
// the pool.
Chip* BoardManager::AddPowerup(int x, int y, Powerup p, int setChipId) {
    Slot* cell = GetSlot(x, y);
    if (!cell || !cell->slotForChip) return nullptr;
    SlotForChip* holder = cell->slotForChip.Get();
    Chip* old = holder->GetChip();
    int color = setChipId;
    // A colour of -1 means "keep what is there": the old chip's id is used if it passes the id
    // test, otherwise a random one. With an old chip of id 3, a SimpleBomb becomes a bomb of id 3.
    // Any other value is used as given and checked by the maker.
    if (color == -1) color = old && IsInvalidChipID(old->id) ? old->id : (boardData ? boardData->GetRandomChip() : 0);
    if (p == Powerup::ColorRandomLineBomb) {
        switch (engine::Random::Range(0, 3)) {
            case 0: p = Powerup::ColorHBomb; break;
            case 1: p = Powerup::ColorVBomb; break;
            default: p = Powerup::None; break;
        }
    }
    const engine::Vector3 pos = holder->transform()->position();
    // The old chip is held through a reference because seating the new piece runs SetChip on the
    // same cell. The reference is read again afterwards, so an old chip that is gone by then is
    // skipped.
    engine::Ref<Chip> oldRef = old;
    // The new piece is made first; a kind without a piece leaves the old chip where it is.
    Chip* made = nullptr;
    switch (p) {
        case Powerup::SimpleBomb: made = GetNewBomb(x, y, pos, color, false); break;
        case Powerup::RainbowBomb: made = GetNewRainbowBomb(x, y, pos, false); break;
        case Powerup::ColorHBomb: made = GetNewColorHBomb(x, y, pos, color, false); break;
        case Powerup::ColorVBomb: made = GetNewColorVBomb(x, y, pos, color, false); break;
        case Powerup::Plus5Move: made = GetNewPlusMoveChip(x, y, pos, color); break;
        case Powerup::BringDownObject: made = GetBringDownChip(x, y, pos); break;
        case Powerup::Chameleon:
            made = GetNewSimpleChip(x, y, pos, color);
            // A chameleon is an ordinary simple chip that is switched over after it has been made,
            // so it goes through the same pool and the same id check.
            if (auto* simple = dynamic_cast<SimpleChip*>(made)) simple->SetPowerupChameleon();
            break;
        case Powerup::OreoCracker: made = GetOreoCrackerChip(x, y, pos); break;
        case Powerup::CandyChip: made = GetNewCandyChip(x, y, pos, false); break;
        default: break;
    }
    if (!made) return nullptr;
    // The comparison with the new piece keeps it from being sent back to the pool if both pointers
    // name the same object.
    if (Chip* o = oldRef.Get(); o && o != made) {
        // The cell belongs to the new piece by now, so the old chip's link to it is cut before the
        // chip goes back to the pool.
        o->parentSlot = nullptr;
        o->ReturnToPool();
    }
    return made;
}

// Puts a powerup on a randomly picked simple chip. It does nothing when there is no board or no
// such chip, and passes -1 so that the picked chip's own colour is kept where it is usable.
void BoardManager::AddPowerup(Powerup p) {
    if (!slotGroup) return;
    std::vector<SimpleChip*> chips = slotGroup->GetComponentsInChildren<SimpleChip>(false);
    if (chips.empty()) return;
    // The upper bound of Range is used as exclusive here: with 5 chips the index runs from 0 to 4.
    // The empty check above guarantees at least one index.
    SimpleChip* pick = chips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(chips.size())))];
    if (Slot* s = pick->GetSlot()) AddPowerup(s->x, s->y, p, -1);
}

void BoardManager::GenerateBlocks() {
    // CompatibleCreateBlock only appends to these lists and raises the rescue count, so they must
    // be emptied first or entries of the previous board would remain.
    listCrowBlock.clear();
    listCandyFactory.clear();
    listPastryBag.clear();
    listSlime.clear();
    listMilkCarton.clear();
    listNumberChocolate.clear();
    remainRescueFriendInBoard = 0;
    if (!boardData) return;
    for (int x = 0; x < boardData->width; ++x)
        for (int y = 0; y < boardData->height; ++y)
            if (GetSlot(x, y)) CompatibleCreateBlock(x, y, boardData->blocks(x, y));
    // Reshading runs once after the whole pass, when the blocks of all cells are in place.
    SlotGravity::Reshading();
}

// Builds the block for a type code in cell (x, y), using the table row for its template, name,
// colour, level and list. The two trailing parameters are ignored. Null means that nothing was
// placed in the cell.
BlockInterface* BoardManager::CompatibleCreateBlock(int x, int y, IBlockType type, int, int) {
    Slot* cell = GetSlot(x, y);
    ContentAssistant* content = ContentAssistant::main.Get();
    const std::optional<BlockTableRow> row = BlockTable::Row(type);
    if (!cell || !content || !row || !BlockTable::IsBuilt(type)) return nullptr;
    engine::GameObject* obj = content->GetItem(row->item, cell->transform()->position());
    BlockInterface* block = obj ? obj->GetComponent<BlockInterface>() : nullptr;
    if (!block) {
        if (obj) {
            engine::Log::Error("BoardManager: block template \"" + row->item + "\" has no block");
            Destroy(obj);
        }
        return nullptr;
    }
    obj->SetName(row->namePrefix + std::to_string(x) + "x" + std::to_string(y));
    // The block is placed at the cell's position when it is created, so it is parented with its
    // world position kept.
    obj->transform()->SetParent(cell->transform(), true);
    const int code = static_cast<int>(type);
    if (code >= 21 && code <= 23) {
        // Earth starts its look afresh.
        obj->SetActive(false);
        obj->SetActive(true);
    }
    // A digging blank stands for a hole: it can be neither crushed nor controlled, and it is
    // walled on each straight side.
    if (type == IBlockType::DiggingBlank) {
        cell->canBeCrush = false;
        cell->canBeControl = false;
        for (Side side : Utils::straightSides) cell->SetWall(side);
    }
    // Type and cell are set before any Initialize call below, so that Initialize can rely on both.
    block->blockType = type;
    block->slot = cell;
    cell->SetBlock(block);
    if (auto* drink = dynamic_cast<SpriteDrink*>(block)) {
        drink->Initialize(row->colour, row->level);
    } else if (auto* number = dynamic_cast<NumberChocolateBlock*>(block)) {
        // A negative table colour asks for a random one; zero or more is taken as it is. The order
        // number comes from the map.
        number->Initialize(row->colour >= 0 ? row->colour : boardData->GetRandomChip(), boardData->inOrder(x, y));
    } else {
        // These values are filled in ahead of the plain Initialize call so that it can already
        // read them.
        if (auto* factory = dynamic_cast<CandyFactory*>(block)) factory->SpewCandyID = row->colour;
        if (auto* bag = dynamic_cast<PastryBag*>(block)) {
            bag->makeTurnCount = boardData->param1(x, y);
            bag->makeChocolateCount = boardData->param2(x, y);
        }
        block->Initialize();
    }
    // The row decides which list tracks the block. The lists with a concrete type take it only if
    // the cast succeeds; the others hold the base type.
    switch (row->list) {
        case BlockList::Crow:
            if (auto* c = dynamic_cast<Crow*>(block)) listCrowBlock.push_back(c);
            break;
        case BlockList::PastryBag:
            if (auto* b = dynamic_cast<PastryBag*>(block)) listPastryBag.push_back(b);
            break;
        case BlockList::MilkCarton:
            if (auto* m = dynamic_cast<MilkCarton*>(block)) listMilkCarton.push_back(m);
            break;
        case BlockList::CandyFactory: listCandyFactory.push_back(block); break;
        case BlockList::Slime: listSlime.push_back(block); break;
        case BlockList::NumberChocolate: listNumberChocolate.push_back(block); break;
        case BlockList::None: break;
    }
    if (type == IBlockType::RescueFriend) ++remainRescueFriendInBoard;
    return block;
}
