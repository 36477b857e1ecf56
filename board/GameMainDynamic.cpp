// The boards that change by themselves once a turn: rails carry their contents a cell along
// their loop, rectangles slide between two places, squares turn a quarter, chameleons change
// colour. Each step waits for rest, stops play and holds falling chips while it works.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/blocks/BlockInterface.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/cells/SlotGenerator.h"
#include "board/cells/SlotGravity.h"
#include "board/chips/Chip.h"
#include "board/chips/SimpleChip.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/SpriteRenderer.h"

namespace {
// The rail, rectangle, square and chameleon steps open with this wait and close with it again, so
// the step that follows starts on a settled board. Callers fetch BoardManager::main after it, not
// before, because the board can be replaced while they are suspended.
engine::Routine WaitRest() {
    return Utils::WaitFor([] { return GameMain::CanIWait(); }, 0.1f);
}

bool RescueGoalOpen(const GameMain& g) {
    return g.countOfEachTargetCount[static_cast<size_t>(CollectBlockType::RescueGingerMan)] > 0;
}

// A moved or turned part can change which squares are joined, so the whole grid is checked and not
// just the part. With no gingerman left to collect, the scan is skipped.
void CheckRescueOverBoard(GameMain& g) {
    if (!RescueGoalOpen(g)) return;
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) g.CheckRescueGingerMan(x, y);
}

// Where a chip entering a rail cell through the loop's jump starts, by the cell's rail picture.
int2 RailEntryOffset(int image) {
    // Offsets are in cells and the caller multiplies them by slotoffset. Picture 1 gives {-1, 0},
    // so the chip starts one cell to the left of its target and slides right into it. An unlisted
    // picture gives no offset, and the chip then appears on the target itself.
    switch (image) {
        case 1: case 6: case 11: return {-1, 0};
        case 2: case 8: case 9: return {1, 0};
        case 3: case 7: case 10: return {0, 1};
        case 4: case 5: case 12: return {0, -1};
        default: return {0, 0};
    }
}

void SetSortingLayer(engine::GameObject* root, const std::string& from, const std::string& to) {
    for (engine::SpriteRenderer* r : root->GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (r->sortingLayerName == from) r->sortingLayerName = to;
}

// The scale-in pulse of a part: its cells hang under one centre object while it pulses, then go
// back to the board's cell group.
engine::Routine PulseCells(engine::Vector3 centrePosition, std::vector<Slot*> cells) {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->slotGroup) co_return;
    engine::GameObject* centre = engine::GameObject::Create("scale_center");
    centre->transform()->SetParent(board->slotGroup->transform(), false);
    // The centre is put in place before the cells are hung under it; moving it afterwards would
    // drag them along.
    centre->transform()->SetPosition(centrePosition);
    engine::Ref<engine::GameObject> centreRef = centre;
    std::vector<engine::Ref<Slot>> held;
    for (Slot* s : cells) {
        s->transform()->SetParent(centre->transform(), true);
        held.emplace_back(s);
    }
    // The board, the centre and any of the cells may be gone when this returns, which is why they
    // are held as references and looked up again. The cells leave the centre before it is
    // destroyed.
    co_await board->TweenScaleSlot(centreRef, engine::Ease::OutQuad);
    if ((board = BoardManager::main.Get()) && board->slotGroup)
        for (auto& c : held)
            if (Slot* s = c.Get()) s->transform()->SetParent(board->slotGroup->transform(), true);
    if (engine::GameObject* o = centreRef.Get()) engine::Object::Destroy(o);
}

}  // namespace

// Computes the path without touching the board. The start and target name the top left cell of the
// rectangle, with y growing upwards, so columns run right from x and rows run down from y.
std::vector<GameMain::FromToCoordinate> GameMain::GetMovingPathEachSlot(const MapDataMovingSlot& m) {
    int fromX = m.startX, fromY = m.startY, toX = m.targetX, toY = m.targetY;
    // A part on its way back starts from its target, so the two ends change places.
    if (m.isMoveReverse) std::swap(fromX, toX), std::swap(fromY, toY);
    const int dx = toX - fromX, dy = toY - fromY;
    std::vector<FromToCoordinate> path;
    // The leading edge first, so no cell lands on one that has not moved yet.
    for (int c = 0; c < m.width; ++c)
        for (int r = 0; r < m.height; ++r) {
            // A part 2 wide at x 0 moving right by 1 gives 1 to 2 first, then 0 to 1. The other
            // order would put cell 0 on top of cell 1 before that one had left.
            const int x = dx > 0 ? fromX + m.width - 1 - c : fromX + c;
            // Moving down starts with the bottom row: height 3 at y 7 moving by -1 gives 5 to 4, 6
            // to 5, 7 to 6. Otherwise the top row goes first.
            const int y = dy < 0 ? fromY - m.height + 1 + r : fromY - r;
            path.push_back({x, y, x + dx, y + dy});
        }
    return path;
}

// Works in two passes: the first hands chips, blocks and gravity on from cell to cell at once, and
// the second only animates the transforms towards the cells that already own them.
engine::Routine GameMain::DoMoveRailBoard() {
    co_await WaitRest();
    BoardManager* board = BoardManager::main.Get();
    if (!board || board->listRailStartSlot.empty()) co_return;
    isPlaying = false;
    isLockDrop = true;
    BoardBusy busy = HoldBusy();
    // One hand-over along a rail. The cells it left and entered are both kept because the
    // animation needs the distance between them.
    struct Carried {
        engine::Ref<Chip> chip;
        engine::Ref<BlockInterface> block;
        engine::Ref<Slot> from, to;
    };
    std::vector<Carried> moved;
    for (const engine::Ref<Slot>& startRef : board->listRailStartSlot) {
        Slot* start = startRef.Get();
        if (!start || !start->railNextSlot) continue;
        // Only a loop that closes moves: a broken rail would drop what its last cell carries.
        bool closes = false;
        Slot* probe = start->railNextSlot.Get();
        // The bound also stops links that run into a ring without the start in it: A to B to C and
        // back to B never reaches A, so that rail is left as it is.
        for (int guard = 0; probe && guard <= MapData::MaxWidth * MapData::MaxHeight; ++guard) {
            if (probe == start) {
                closes = true;
                break;
            }
            probe = probe->railNextSlot.Get();
        }
        if (!closes) continue;
        // The start's contents are picked up first because the start is the last cell to be
        // written. With a, b, c on A, B, C, the walk puts a on B, b on C and c on A, then stops.
        engine::Ref<Chip> chip = start->GetChip();
        engine::Ref<BlockInterface> block = start->GetBlock();
        bool carriedGravity = start->gravity;
        Slot* prev = start;
        Slot* cell = start->railNextSlot.Get();
        // A loop is at most every cell of the board long; a broken link ends the walk.
        for (int guard = 0; cell && guard <= MapData::MaxWidth * MapData::MaxHeight; ++guard) {
            // The cell's own contents must be read before the lines below overwrite them; they
            // become what the next cell receives.
            engine::Ref<Chip> ownChip = cell->GetChip();
            engine::Ref<BlockInterface> ownBlock = cell->GetBlock();
            const bool ownGravity = cell->gravity;
            if (Chip* c = chip.Get()) cell->SetChip(c);
            else cell->SetChip(nullptr);
            // The block's link back to its cell is changed together with the cell's link to the
            // block, so the two agree.
            if (BlockInterface* b = block.Get()) b->slot = cell;
            cell->SetBlock(block.Get());
            // Gravity travels with the contents, so a cell takes over the setting of the cell
            // before it. This is why the shading is worked out again once the animation is over.
            cell->gravity = carriedGravity;
            moved.push_back({chip, block, prev, cell});
            chip = ownChip, block = ownBlock, carriedGravity = ownGravity;
            if (cell == start) break;
            prev = cell;
            cell = cell->railNextSlot.Get();
        }
    }
    for (const Carried& m : moved) {
        Slot* from = m.from.Get();
        Slot* to = m.to.Get();
        if (!from || !to) continue;
        const engine::Vector3 target = to->transform()->position();
        // Neighbours differ by at most 1 on both axes. A link from x 8 to x 0 is a jump, and
        // sliding over that gap would draw the chip across the whole board, so it enters from
        // beside its target instead.
        const bool jump = std::abs(to->x - from->x) > 1 || std::abs(to->y - from->y) > 1;
        const int image = board->boardData && board->boardData->railImage.InRange(to->x, to->y)
                              ? board->boardData->railImage(to->x, to->y)
                              : 0;
        const int2 off = RailEntryOffset(image);
        const engine::Vector3 entry = target + engine::Vector3{off.x * BoardManager::slotoffset,
                                                               off.y * BoardManager::slotoffset, 0};
        // A cell may carry a chip, a block, both or neither; the missing ones come through as null
        // and are skipped.
        for (engine::Transform* t : {m.chip ? m.chip->transform() : nullptr, m.block ? m.block->transform() : nullptr}) {
            if (!t) continue;
            if (jump) t->SetPosition(entry);
            engine::Tweens::Move(t, target, MoveRailAnimationDuration);
        }
    }
    co_await engine::WaitSeconds{MoveRailAnimationDuration};
    SlotGravity::Reshading();
    isLockDrop = false;
    isPlaying = true;
    busy.Release();
    co_await WaitRest();
}

// With firstMove set, all the rectangles move; later turns move just those with isTrigger. The
// flags that stop play and hold drops are put back at the end even if nothing moved or the board
// was replaced during the wait.
engine::Routine GameMain::DoMoveBoard(bool firstMove) {
    co_await WaitRest();
    if (isGameResult) co_return;
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData) co_return;
    isPlaying = false;
    isLockDrop = true;
    BoardBusy busy = HoldBusy();
    moveGeneratorPosition.clear();
    std::vector<MapDataMovingSlot*> movedParts;
    // Rectangles of different lengths move side by side: the wait is the longest move's.
    waitingTimeOfMoveBoard = 0;
    for (MapDataMovingSlot& part : board->boardData->listMovingSlot) {
        if (!part.isTrigger && !firstMove) continue;
        movedParts.push_back(&part);
        SoundSFX::Play(SFXIndex::GameBoardMove);
        for (const FromToCoordinate& m : GetMovingPathEachSlot(part)) {
            const float t = board->MoveSlot(m.FromX, m.FromY, m.ToX, m.ToY, waitingTimeMovingBoardByOne, engine::Ease::OutQuad);
            waitingTimeOfMoveBoard = std::max(waitingTimeOfMoveBoard, t);
            // Each pair is kept in path order, leading edge first, since the generator pass after
            // the wait depends on that order.
            moveGeneratorPosition.emplace_back(BoardPosition(m.FromX, m.FromY), BoardPosition(m.ToX, m.ToY));
        }
    }
    if (!movedParts.empty()) {
        board->OffBoardOutline();
        // Remembered by address so that, after the wait, the pointers in movedParts are used only
        // if the same board data is still in place.
        const MapBoardData* movedOn = board->boardData;
        co_await engine::WaitSeconds{waitingTimeOfMoveBoard};
        // The parts belong to the board that moved; a board built meanwhile has its own.
        if ((board = BoardManager::main.Get()) && board->boardData && board->boardData == movedOn) {
            board->DrawBoardOutline();
            board->FadeBoardOutline(true);
            for (MapDataMovingSlot* part : movedParts) {
                part->MoveEndGamePlay();
                board->DrawMovingSlotOutlineEffect(*part);
            }
            // Generators travel with their cells.
            for (const auto& [from, to] : moveGeneratorPosition) {
                Grid<bool>& bring = board->bringDownGenerator;
                // Order matters here. For generators at x 0 and 1 moving right by 1, the pair 1 to
                // 2 runs first and frees 1 for the pair 0 to 1. Run the other way, the flag from 0
                // would be carried on to 2 and square 1 would end up without one.
                if (bring.InRange(from.x, from.y) && bring(from.x, from.y) && bring.InRange(to.x, to.y)) {
                    bring(to.x, to.y) = true;
                    bring(from.x, from.y) = false;
                }
                // The entry is copied before Remove because d points into the dictionary. If the
                // destination already has an entry, both stay where they are.
                if (const MapDataGeneratorDrop* d = board->dicGeneratorDrop.Find(from); d && !board->dicGeneratorDrop.ContainsKey(to)) {
                    MapDataGeneratorDrop copy = *d;
                    board->dicGeneratorDrop.Remove(from);
                    board->dicGeneratorDrop.Add(to, std::move(copy));
                }
                if (const MapDataGeneratorSpecialDrop* d = board->dicGeneratorSpecialDrop.Find(from);
                    d && !board->dicGeneratorSpecialDrop.ContainsKey(to)) {
                    MapDataGeneratorSpecialDrop copy = *d;
                    board->dicGeneratorSpecialDrop.Remove(from);
                    board->dicGeneratorSpecialDrop.Add(to, std::move(copy));
                }
            }
            // Neighbour links and the gingerman check depend on where the cells stand now, so they
            // come after the move and in this order.
            board->RefreshNearSlots();
            CheckRescueOverBoard(*this);
        }
    }
    isLockDrop = false;
    isPlaying = true;
    busy.Release();
    co_await WaitRest();
}

engine::Routine GameMain::DoScaleMovingBoard(MapDataMovingSlot* movingSlot) {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->slotGroup || !movingSlot) co_return;
    std::vector<Slot*> cells;
    // Only the From half of each pair is used: it lists the squares the part covers now, and
    // squares without a cell are left out.
    for (const FromToCoordinate& m : GetMovingPathEachSlot(*movingSlot))
        if (Slot* s = board->GetSlot(m.FromX, m.FromY)) cells.push_back(s);
    co_await PulseCells(board->GetSlotPosition(movingSlot->startX, movingSlot->startY), cells);
}

// Starts one coroutine for each square, so they turn side by side. When firstMove and
// onFirstAction are both set, the squares pulse in place and do not turn.
engine::Routine GameMain::DoRotationBoard(bool firstMove) {
    co_await WaitRest();
    if (isGameResult) co_return;
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData) co_return;
    for (MapDataRotationSlot& part : board->boardData->listRotationSlot) {
        MapDataRotationSlot* p = &part;
        if (firstMove && onFirstAction)
            StartCoroutine([this, p] { return DoScaleRotationBoard(p); });
        else
            StartCoroutine([this, p, firstMove] { return DoRotationBoardEachBoard(p, firstMove); });
    }
    // One frame lets the coroutines just started take effect before the wait for rest begins.
    co_await engine::NextFrame{};
    co_await WaitRest();
}

// Turns one square in three stages: cells are detached from the board's index and hung under a
// centre object, the centre is animated, then the cells are entered at their new squares. Chip and
// block data for the new squares are written only in the last stage.
engine::Routine GameMain::DoRotationBoardEachBoard(MapDataRotationSlot* part, bool firstMove) {
    BoardManager* board = BoardManager::main.Get();
    if (!part || !(part->isTrigger || firstMove) || !board || !board->slotGroup || !board->boardData) co_return;
    isPlaying = false;
    BoardBusy busy = HoldBusy();
    // No co_return lies between this and the matching decrement at the end, so the count falls
    // back to zero once all the squares have finished.
    ++rotatingBoardCount;
    MapBoardData& data = *board->boardData;
    const int size = part->size;
    const int left = part->centerX - size / 2;
    // Size 3 around (4, 4) covers 3 to 5 on both axes. With isGrid and size 2 the centre names the
    // upper right of the middle cells, so the top drops by one and the square covers 3 to 4.
    const int top = part->centerY + size / 2 - (part->isGrid ? 1 : 0);
    const int bottom = top - size + 1;

    engine::GameObject* centre = engine::GameObject::Create("rotation_center");
    centre->transform()->SetParent(board->slotGroup->transform(), false);
    engine::Vector3 at = board->GetSlotPosition(part->centerX, part->centerY);
    if (part->isGrid) {
        const engine::Vector3 step = board->GetSlotPosition(1, 1) - board->GetSlotPosition(0, 0);
        // The pivot of such a square lies on a corner between cells. In the example above it moves
        // from (4, 4) to (3.5, 3.5).
        at = at - step * 0.5f;
    }
    centre->transform()->SetPosition(at);
    engine::Ref<engine::GameObject> centreRef = centre;
    SoundSFX::PlayCap(SFXIndex::GameBoardRotate);
    constexpr float scaleTime = 0.24f;

    // What stood where before the turn: the loop below writes destinations it reads later.
    std::unordered_map<int, engine::Ref<Slot>> before;
    std::unordered_map<int, bool> hadCell;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
            const int x = left + i, y = bottom + j;
            if (!data.slots.InRange(x, y)) continue;
            const int key = BoardManager::Key(x, y);
            hadCell[key] = data.slots(x, y);
            before[key] = board->slots[static_cast<size_t>(key)].AsRef();
        }
    struct Landed {
        int x, y, chip;
        IBlockType block;
    };
    std::vector<Landed> landed;
    std::vector<std::pair<int, engine::Ref<Slot>>> movedCells;
    for (int a = 0; a < size; ++a)
        for (int b = size - 1; b >= 0; --b) {
            // The source of destination offset (a, b) by the inverse of the turn.
            const int si = part->isClockwork ? size - 1 - b : b;
            const int sj = part->isClockwork ? a : size - 1 - a;
            const int sx = left + si, sy = bottom + sj, dx = left + a, dy = bottom + b;
            if (!data.slots.InRange(dx, dy)) continue;
            const int srcKey = BoardManager::Key(sx, sy);
            // Holes turn with the square: a destination whose source had no cell, or lies off the
            // board, loses its own.
            if (!data.slots.InRange(sx, sy) || !hadCell[srcKey]) {
                data.slots(dx, dy) = false;
                continue;
            }
            Slot* s = before[srcKey].Get();
            if (s) {
                // The cell gets its new coordinates at once, although it enters board->slots under
                // them only after the animation.
                s->x = dx;
                s->y = dy;
                s->transform()->SetParent(centre->transform(), true);
                // Chip and block stay upright while the cell turns under them.
                if (Chip* c = s->GetChip())
                    engine::Tweens::Rotate(c->transform(), {0, 0, 0}, RoationBoardAnimationDuration).SetDelay(scaleTime);
                if (BlockInterface* bl = s->GetBlock())
                    engine::Tweens::Rotate(bl->transform(), {0, 0, 0}, RoationBoardAnimationDuration).SetDelay(scaleTime);
            }
            movedCells.emplace_back(BoardManager::Key(dx, dy), s);
            data.slots(dx, dy) = true;
            // Kept aside because data.chips and data.blocks are still being read as sources;
            // writing them here would spoil a later read in the same loop.
            landed.push_back({dx, dy, data.chips(sx, sy), data.blocks(sx, sy)});
            // The entry is emptied so that a cell in mid-turn is not found at its old square.
            if (board->slots[static_cast<size_t>(srcKey)].Get() == s) board->slots[static_cast<size_t>(srcKey)] = nullptr;
        }

    board->FadeBoardOutline(false);
    // The square grows to 1.2 times its size and overlaps its neighbours, so its sprites are drawn
    // on another layer until it has landed.
    SetSortingLayer(centre, "Default", "GameEffect");
    engine::Tweens::Scale(centre->transform(), 1.2f, scaleTime).SetEase(engine::Ease::OutBack);
    co_await engine::WaitSeconds{scaleTime};
    // 270 degrees about z ends in the same place as a quarter turn clockwise; 90 is the quarter
    // turn the other way.
    if (engine::GameObject* c = centreRef.Get())
        engine::Tweens::Rotate(c->transform(), {0, 0, part->isClockwork ? 270.0f : 90.0f}, RoationBoardAnimationDuration);
    co_await engine::WaitSeconds{RoationBoardAnimationDuration};
    if (engine::GameObject* c = centreRef.Get())
        engine::Tweens::Scale(c->transform(), 1.0f, scaleTime).SetDelay(0.1f);
    // Covers the 0.1 s delay of the shrink as well as its 0.24 s, so the cells are back at full
    // size before they leave the centre.
    co_await engine::WaitSeconds{0.1f + scaleTime};

    board = BoardManager::main.Get();
    // data and part belong to the board that was there at the start, so they are used only while
    // the current board still holds that same data.
    if (board && board->boardData == &data && board->slotGroup) {
        if (engine::GameObject* c = centreRef.Get()) SetSortingLayer(c, "GameEffect", "Default");
        for (const Landed& l : landed) {
            data.chips(l.x, l.y) = l.chip;
            data.blocks(l.x, l.y) = l.block;
        }
        for (auto& [key, ref] : movedCells) {
            Slot* s = ref.Get();
            if (!s) continue;
            board->slots[static_cast<size_t>(key)] = s;
            // Generators stay on their squares: the cell that lands on one takes it over.
            const BoardPosition pos(s->x, s->y);
            SlotGenerator* gen = s->GetComponent<SlotGenerator>();
            if (data.dicGeneratorDropBlock.ContainsKey(pos) || data.dicGeneratorSpecialDropBlock.ContainsKey(pos)) {
                // The component is added on first need. A cell that leaves a generator square has
                // its component disabled below and not removed, so a later turn can switch it on
                // again.
                if (!gen) gen = s->gameObject()->AddComponent<SlotGenerator>();
                gen->SetEnabled(true);
                gen->slot = s;
                gen->slotForChip = s->slotForChip;
                s->generator = true;
            } else if (gen) {
                s->generator = false;
                gen->SetEnabled(false);
            }
            engine::Transform* t = s->transform();
            t->SetParent(board->slotGroup->transform(), true);
            const engine::Vector3 p = t->localPosition();
            // Turning and scaling leave small fractions in the position, and they would add up
            // turn after turn. Rounding brings, say, 139.9998 back to 140. It has to follow
            // SetParent, since the value is relative to the new parent.
            t->SetLocalPosition({std::nearbyint(p.x), std::nearbyint(p.y), p.z});
            // The cell has taken on the centre's quarter turn, so its angle is cleared, and then
            // those of its chip and block.
            t->SetLocalEulerAngles({0, 0, 0});
            if (Chip* c = s->GetChip()) c->transform()->SetLocalEulerAngles({0, 0, 0});
            if (BlockInterface* bl = s->GetBlock()) bl->transform()->SetLocalEulerAngles({0, 0, 0});
        }
        board->DrawBoardOutline();
        board->FadeBoardOutline(true);
        board->DrawRotationSlotOutlineEffect(*part);
        board->RefreshNearSlots();
        CheckRescueOverBoard(*this);
    }
    if (engine::GameObject* c = centreRef.Get()) engine::Object::Destroy(c);
    co_await engine::WaitSeconds{0.2f};
    // Another wait has passed, so the board is checked again before part is touched.
    if ((board = BoardManager::main.Get()) && board->boardData == &data) part->MoveEndGamePlay();
    // Several squares turn side by side: play resumes with the last of them.
    if (--rotatingBoardCount == 0) isPlaying = true;
    busy.Release();
}

// Uses the same bounds as the turn itself but counts rows down from the top. Squares without a
// cell are skipped.
engine::Routine GameMain::DoScaleRotationBoard(MapDataRotationSlot* part) {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->slotGroup || !part) co_return;
    const int left = part->centerX - part->size / 2;
    const int top = part->centerY + part->size / 2 - (part->isGrid ? 1 : 0);
    std::vector<Slot*> cells;
    for (int i = 0; i < part->size; ++i)
        for (int j = 0; j < part->size; ++j)
            if (Slot* s = board->GetSlot(left + i, top - j)) cells.push_back(s);
    co_await PulseCells(board->GetSlotPosition(part->centerX, part->centerY), cells);
}

engine::Routine GameMain::DoChameleonChangeColor() {
    co_await WaitRest();
    BoardManager* board = BoardManager::main.Get();
    if (isGameResult || !board || !board->slotGroup) co_return;
    isPlaying = false;
    // Cleared before the chips act and read after the loop, so a turn that changes no colour goes
    // without the 0.8 s pause.
    chameleonColorChanged = 0;
    for (SimpleChip* chip : board->slotGroup->GetComponentsInChildren<SimpleChip>(false)) chip->DoDynamic();
    if (chameleonColorChanged > 0) co_await engine::WaitSeconds{0.8f};
    isPlaying = true;
    co_await engine::NextFrame{};
    co_await WaitRest();
}

// Stops at the first chameleon found. A board without a cell group counts as having none.
bool BoardManager::HasChameleon() const {
    if (!slotGroup) return false;
    for (SimpleChip* chip : slotGroup->GetComponentsInChildren<SimpleChip>(false))
        if (chip->subType == SimpleChipSubType::Chameleon) return true;
    return false;
}
