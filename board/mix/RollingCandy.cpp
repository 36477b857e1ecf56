/*
 * Rolls a candy from its cell in a straight line, crushing the cells it reaches, and runs the
 * second effect of the kinds that have one. Rolling leaves the cell, takes the moving object from
 * the pool and starts RollingProcess, which ends at the edge, at a cell it can't enter, in a
 * pocket or at another candy chip, where ChangeLargeCandy takes over. Ending takes a fixed order:
 * lastPositionSlot is set, then LowerRolling, RemoveEffect and EndRolling. Cells paused without a
 * time limit are kept in listTrampledSlotGravity until the end, and the session's rolling count
 * stays raised while the candy moves.
 */
#include "board/mix/RollingCandy.h"

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/blocks/BlockInterface.h"
#include "board/blocks/Pocket.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/cells/SlotGravity.h"
#include "board/chips/CandyChip.h"
#include "board/mix/BombMixes.h"
#include "board/mix/LargeCandyMixEffect.h"
#include "board/mix/RainbowMixes.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(SmallCandyMixEffect);
VEX_REGISTER_COMPONENT(SmallCandyHVBombMixEffect);
VEX_REGISTER_COMPONENT(SmallCandySimpleBombMixEffect);
VEX_REGISTER_COMPONENT(SmallCandyRainbowBombMixEffect);

namespace {
// The sign of the way to go: from 5 to 2 gives -1, and equal values give 0, so the axis that isn't
// rolled along stays put.
int Step(int from, int to) { return to > from ? 1 : (to < from ? -1 : 0); }

void ReleaseToPool(engine::GameObject* obj) {
    if (obj && engine::PoolManager::IsSpawned(obj)) engine::PoolManager::Despawn(obj);
}

void Attach(engine::GameObject* obj, engine::GameObject* to, const engine::Vector3& local) {
    if (!obj || !to) return;
    obj->transform()->SetParent(to->transform(), false);
    obj->transform()->SetLocalPosition(local);
}

// The picture of a rolling candy faces its way: up 0, down 180, right -90, left 90 degrees.
float RollAngle(Side side) {
    switch (side) {
        case Side::Bottom: return 180.0f;
        case Side::Right: return -90.0f;
        case Side::Left: return 90.0f;
        default: return 0.0f;
    }
}
}  // namespace

namespace {
// A crushed candy chip rolls on from its cell.
void StartCandyRoll(Slot* cell, Side side) { SmallCandyMixEffect::RollFrom(cell, side); }
// Set during static initialisation, so that Chip can start a roll without including this class.
[[maybe_unused]] const bool candyRollHooked = (Chip::mixStarts.candyRoll = StartCandyRoll, true);
}  // namespace

SmallCandyMixEffect* SmallCandyMixEffect::RollFrom(Slot* cell, Side side, CandyChip* leaving) {
    if (!cell) return nullptr;
    engine::GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::SmallCandyMixEffect);
    auto* roll = obj ? obj->GetComponent<SmallCandyMixEffect>() : nullptr;
    if (!roll) {
        engine::Log::Warning("SmallCandyMixEffect: the pool has no SmallCandyMixEffect");
        ReleaseToPool(obj);
        return nullptr;
    }
    // Done after the pool check, so a failed spawn leaves the candy chip as it was, and before
    // SetChip, so the cell is given up before the roll is seated.
    if (leaving) leaving->CrushCandyChip();
    const engine::Vector3 pos = cell->transform()->position();
    obj->transform()->SetPosition({pos.x, pos.y, pos.z - 1});
    cell->SetChip(roll);
    // A roll started this way has no colour: its crush steps are sent with -1.
    roll->id = roll->targetId = -1;
    roll->subId = -1;
    // Rolling reads the cell through GetSlot, so SetChip has to come before it.
    roll->Rolling(side);
    return roll;
}

// The pool hands out used objects, so what the last roll left behind is cleared here.
void SmallCandyMixEffect::OnSpawned() {
    BombMixEffect::OnSpawned();
    isAfterEffect = false;
    IsPaintedJelly = false;
    lastPositionSlot = {};
    listTrampledSlotGravity.clear();
    objMixAddEffect = {};
    objRollingCandy = {};
    rollingSound = {};
    startSlot = {};
    startSlotX = startSlotY = 0;
    raisedRolling_ = false;
}

void SmallCandyMixEffect::OnDespawned() {
    // Taken away mid-roll (a board reset): the roll still gives back what it holds.
    if (raisedRolling_)
        if (PieceSession* g = PieceSession::Current(); g && g->rolling > 0) --g->rolling;
    raisedRolling_ = false;
    // After a normal end the list is empty and the flag is down, so nothing is given back twice.
    for (const auto& ref : listTrampledSlotGravity)
        if (Slot* s = ref.Get()) s->ResumeGravity();
    listTrampledSlotGravity.clear();
    if (rollingSound) rollingSound->Stop();
    rollingSound = {};
    ReleaseToPool(objRollingCandy.Get());
    ReleaseToPool(objMixAddEffect.Get());
    objRollingCandy = objMixAddEffect = {};
    BombMixEffect::OnDespawned();
}

// The flag ties this roll to its own share of the count: a second call, or a call for a roll that
// never raised it, takes nothing off. The session's EventCounter is called in those cases too.
void SmallCandyMixEffect::LowerRolling() {
    PieceSession* g = PieceSession::Current();
    if (raisedRolling_ && g && g->rolling > 0) --g->rolling;
    raisedRolling_ = false;
    if (g) g->EventCounter();
}

void SmallCandyMixEffect::CreateMix(Side side) {
    StartCoroutine([this, side]() { return WaitCreateMix(side, CreateMixDelay()); });
}

engine::Routine SmallCandyMixEffect::WaitCreateMix(Side side, float waitTime) {
    // The drop lock covers just the wait; from Rolling on, the pauses of the single cells take its
    // place.
    if (PieceSession* g = PieceSession::Current()) g->isLockDrop = true;
    if (waitTime > 0) co_await engine::WaitSeconds{waitTime};
    if (PieceSession* g = PieceSession::Current()) g->isLockDrop = false;
    Rolling(side);
}

// Reads all it needs from the cell first, because ParentRemove takes the piece out of it. The
// start position then lives on in startSlot, startSlotX and startSlotY for RollingProcess.
void SmallCandyMixEffect::Rolling(Side side) {
    Slot* s = GetSlot();
    PieceBoard* board = PieceBoard::Main();
    if (s) {
        startSlot = s;
        startSlotX = s->x;
        startSlotY = s->y;
        // Rolling against the fall keeps the cell shut until the end; across it, a moment.
        if (side == s->GetSideSlotHead()) {
            // A pause of 0 has no time limit here, so the cell must also enter the list:
            // EndRollingBase releases only the cells it finds there.
            s->PauseGravity(0);
            listTrampledSlotGravity.emplace_back(s);
        } else {
            s->PauseGravity(slotDropLockTime);
        }
        IsPaintedJelly = s->IsPaintedJelly;
        // A start cell with a block on it isn't crushed. In RescueVS, outside the player's turn,
        // the cell gets RockCandyFill in place of the crush.
        if (!s->GetBlock() && board) {
            PieceSession* g = PieceSession::Current();
            if (MapData::main && MapData::main->target == GoalTarget::RescueVS && g && g->currentTurn != VSTurn::Player)
                s->RockCandyFill();
            else
                Tell(board->steps.slotCrush, s->x, s->y, false, ScoreType::ChipCrushByItemBlock, true, 0, id,
                     Side::Null, IsPaintedJelly, -1);
        }
    }
    ParentRemove();
    if (s) objRollingCandy = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::SmallCandyRolling);
    if (!objRollingCandy) {
        // Nothing to roll (no cell, or no rolling candy in the pool): the roll ends where it
        // starts, the same way a roll ends at the edge.
        if (s) engine::Log::Warning("SmallCandyMixEffect: the pool has no SmallCandyRolling");
        // This may be null; AfterEffect then sends the second effect's object back to the pool
        // unused.
        lastPositionSlot = s;
        LowerRolling();
        RemoveEffect();
        EndRolling();
        return;
    }
    objRollingCandy->transform()->SetPosition(transform()->position());
    // Called once the rolling object exists and is in place, so that subclasses can hang their
    // effects on it.
    AfterRollingObjectCreate();
    SoundSFX::PlayCap(SFXIndex::CandyBombStart);
    rollingSound = SoundSFX::Play(SFXIndex::CandyBombRollingLoop, true);
    if (PieceSession* g = PieceSession::Current()) {
        ++g->rolling;
        // Raised together with the count, so that LowerRolling or OnDespawned takes it back
        // exactly once.
        raisedRolling_ = true;
    }
    StartCoroutine([this, side]() { return RollingProcess(side); });
}

engine::Routine SmallCandyMixEffect::RollingProcess(Side side) {
    PieceBoard* board = PieceBoard::Main();
    // Without a board both are 0; the loop then finds no cell and the roll ends where it began.
    const int w = board && board->boardData ? board->boardData->width : 0;
    const int h = board && board->boardData ? board->boardData->height : 0;
    int sx = startSlotX, sy = startSlotY;
    int tx = sx, ty = sy;
    constexpr int D = MapData::MaxWidth;
    // The goal is at most the edge cell: on a board 9 wide, a roll to the right from x = 3 gets tx
    // = 8 when D is 5 or more. Only one axis changes, and y grows towards the top.
    switch (side) {
        case Side::Top: ty = std::min(h - 1, sy + D); break;
        case Side::Bottom: ty = std::max(0, sy - D); break;
        case Side::Right: tx = std::min(w - 1, sx + D); break;
        case Side::Left: tx = std::max(0, sx - D); break;
        default:
            // No straight way to roll: the roll ends in its cell, all given back.
            lastPositionSlot = startSlot;
            LowerRolling();
            RemoveEffect();
            EndRolling();
            co_return;
    }
    // The turn goes to the renderer's own transform when one is found; the move tween drives the
    // root.
    if (engine::GameObject* roll = objRollingCandy.Get()) {
        engine::Transform* pic = roll->transform();
        if (auto* r = roll->GetComponentInChildren<engine::SpriteRenderer>(false)) pic = r->transform();
        pic->SetLocalEulerAngles({0, 0, RollAngle(side)});
    }
    // The last cell reached. It stays the start cell if the very first step is blocked, so the
    // second effect still has a place.
    engine::Ref<Slot> last = startSlot;
    while (sx != tx || sy != ty) {
        const int nx = sx + Step(sx, tx), ny = sy + Step(sy, ty);
        board = PieceBoard::Main();
        Slot* c = board ? board->GetSlot(nx, ny) : nullptr;
        // The roll stops in front of a gap, the edge or a cell that can't be crushed, without
        // entering it.
        if (!c || !c->canBeCrush) break;
        Chip* chip = c->GetChip();
        // A candy chip under a block doesn't merge; the cell is then rolled over like any other,
        // unless the block is a pocket.
        if (auto* candy = dynamic_cast<CandyChip*>(chip); candy && !c->GetBlock()) {
            candy->CrushCandyChip();
            startSlotX = sx;
            startSlotY = sy;
            // The large candy starts from the cell before the chip: rolling right with the chip at
            // x = 5, to is 4 and from is 5.
            engine::Ref<Slot> to = board->GetSlot(sx, sy), from = c;
            // The change runs as a routine of its own and does the ending steps itself, so this
            // one stops without them.
            StartCoroutine([this, side, to, from]() { return ChangeLargeCandy(side, to, from); });
            if (engine::Camera* cam = engine::Camera::main())
                engine::Tweens::ShakePosition(cam->transform(), RollingMoveDelay, 3.0f, 10, 90.0f, false, true);
            co_return;
        }
        if (BlockInterface* b = c->GetBlock(); b && b->blockType == IBlockType::Pocket) {
            if (auto* pocket = dynamic_cast<Pocket*>(b)) pocket->GoalIn(side);
            // The pocket counts as the last cell although the candy isn't moved onto it.
            lastPositionSlot = c;
            LowerRolling();
            RemoveEffect();
            EndRolling();
            co_return;
        }
        sx = nx;
        sy = ny;
        // Held as a Ref because the cell is used again after the wait.
        engine::Ref<Slot> cell = c;
        if (engine::GameObject* roll = objRollingCandy.Get()) {
            const engine::Vector3 p = c->transform()->position();
            engine::Tweens::Move(roll->transform(), {p.x, p.y, p.z - 1}, RollingMoveDelay).SetEase(engine::Ease::Linear);
        }
        // The wait equals the length of the move, so the cell is crushed when the candy arrives
        // and not when it sets off.
        co_await engine::WaitSeconds{RollingMoveDelay};
        board = PieceBoard::Main();
        if (Slot* cc = cell.Get(); cc && board) {
            // Once picked up, paint stays for the rest of the roll: with the third cell painted,
            // the crush of that cell and of those after it carry it.
            if (cc->IsPaintedJelly) IsPaintedJelly = true;
            Tell(board->steps.slotCrush, cc->x, cc->y, false, ScoreType::ChipCrushByItemBlock, true, 0, id,
                 Side::Null, IsPaintedJelly, -1);
            // The same rule as for the start cell: listed and shut until the end against the fall,
            // a timed pause otherwise.
            if (side == cc->GetSideSlotHead()) {
                cc->PauseGravity(0);
                listTrampledSlotGravity.emplace_back(cc);
            } else {
                cc->PauseGravity(slotDropLockTime);
            }
            last = cc;
        }
    }
    lastPositionSlot = last;
    LowerRolling();
    SoundSFX::Play(SFXIndex::CandyBombRemove);
    RemoveEffect();
    EndRolling();
}

engine::Routine SmallCandyMixEffect::ChangeLargeCandy(Side side, engine::Ref<Slot> toSlot, engine::Ref<Slot> fromSlot) {
    co_await engine::NextFrame{};
    // Copied first, because EndRolling gives this piece back to the pool and its id can't be
    // relied on after that.
    const int colour = id;
    lastPositionSlot = toSlot;
    LowerRolling();
    RemoveEffect();
    EndRolling();
    // The small roll is completely finished before the large one is fetched, so a failure below
    // needs no clean-up beyond the new object.
    Slot* to = toSlot.Get();
    engine::GameObject* obj = to ? SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::LargeCandyMixEffect) : nullptr;
    auto* large = obj ? obj->GetComponent<LargeCandyMixEffect>() : nullptr;
    if (!large) {
        if (to) engine::Log::Warning("SmallCandyMixEffect: the pool has no LargeCandyMixEffect");
        ReleaseToPool(obj);
        co_return;
    }
    // Whatever stands in the cell (a bring-down chip, a chip under a block, one that fell in)
    // is seated again once the large candy has left the cell.
    engine::Ref<Chip> kept = to->GetChip();
    to->SetChip(large);
    large->transform()->SetLocalPosition({});
    large->id = colour;
    large->Rolling(side, to, fromSlot.Get());
    if (Chip* k = kept.Get(); k && k != large && !k->destroing) to->SetChip(k);
}

void SmallCandyMixEffect::RemoveEffect() { RemoveEffectBase(); }

// The crush effect takes its position from the rolling object, so it is placed before that object
// is released. Both Refs are emptied, which makes a second call harmless.
void SmallCandyMixEffect::RemoveEffectBase() {
    if (engine::GameObject* roll = objRollingCandy.Get()) {
        if (engine::GameObject* fx = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::CandyCrush)) {
            fx->transform()->SetPosition(roll->transform()->position());
            engine::PoolManager::Despawn(fx, 0.6f);
        }
        ReleaseToPool(roll);
    }
    objRollingCandy = {};
    ReleaseToPool(objMixAddEffect.Get());
    objMixAddEffect = {};
}

void SmallCandyMixEffect::EndRolling() { EndRollingBase(); }

// The list is emptied before ReturnToPool, so OnDespawned finds no cells to resume a second time.
void SmallCandyMixEffect::EndRollingBase() {
    for (const auto& ref : listTrampledSlotGravity) ReleaseCell(ref.Get());
    listTrampledSlotGravity.clear();
    if (rollingSound) rollingSound->Stop();
    rollingSound = {};
    SlotGravity::Reshading();
    ReturnToPool();
}

// ---- the kinds with a second effect ----

void SmallCandyAfterMixEffect::OnSpawned() {
    SmallCandyMixEffect::OnSpawned();
    // The base has just set this to false, so it must be raised after that call.
    isAfterEffect = true;
}

void SmallCandyAfterMixEffect::RemoveEffect() {
    StartCoroutine([this]() { return AfterEffect(); });
}

engine::Routine SmallCandyAfterMixEffect::AfterEffect() {
    // Read before RemoveEffectBase, which empties objRollingCandy; this piece's own position is
    // the fallback for a roll that had no object.
    const engine::Vector3 at = objRollingCandy ? objRollingCandy->transform()->position() : transform()->position();
    RemoveEffectBase();
    engine::GameObject* e = GetAfterChipEffect();
    Chip* c = e ? e->GetComponent<Chip>() : nullptr;
    Slot* last = lastPositionSlot.Get();
    // An object without a Chip, or a roll without a last cell, can't go off, so the object is
    // returned and only the ending steps remain.
    if (e && (!c || !last)) {
        ReleaseToPool(e);
        e = nullptr;
    }
    if (e) {
        // The rainbow mix is left where GetAfterChipEffect put it, since its Run moves it to the
        // cell anyway.
        if (!dynamic_cast<RainbowChipMixEffect*>(c)) e->transform()->SetPosition(at);
        c->parentSlot = last->Holder();
        if (auto* rainbow = dynamic_cast<RainbowChipMixEffect*>(c)) {
            rainbow->StartMixEffect();
            // The Ref ends the wait if the mix disappears; otherwise it lasts until the mix lowers
            // destroingLock near its end.
            engine::Ref<BombMixEffect> ref = rainbow;
            while (ref && ref->destroingLock) co_await engine::NextFrame{};
        } else if (auto* mix = dynamic_cast<BombMixEffect*>(c)) {
            // This mix isn't waited for: the roll ends right after starting it.
            mix->StartMixEffect();
        } else {
            // The bomb goes off where the roll ended; it leaves only once.
            c->destroing = true;
            co_await c->RunDestroyChipFunction();
        }
    }
    isAfterEffect = false;
    // Comes after the second effect, so the listed cells stay shut while a rainbow mix or a bomb
    // is still being waited for.
    EndRollingBase();
}

void SmallCandyHVBombMixEffect::CreateMix(Side side) {
    if (engine::GameObject* fx = SpawnStringEffect::GetSpawnEffectObjectSmallCandyHVMixMake(id)) {
        const engine::Vector3 p = transform()->position();
        fx->transform()->SetPosition({p.x, p.y, p.z - 1});
        // The effect lives as long as WaitCreateMix waits, so it goes when the roll begins.
        engine::PoolManager::Despawn(fx, CreateMixDelay());
    }
    SmallCandyMixEffect::CreateMix(side);
}

void SmallCandyHVBombMixEffect::AfterRollingObjectCreate() {
    objMixAddEffect = SpawnStringEffect::GetSpawnEffectObjectSmallCandyHVMixLine(id);
    // As a child of the rolling object, the line travels with it without a tween of its own.
    Attach(objMixAddEffect.Get(), objRollingCandy.Get(), {0, 0, -2});
}

engine::GameObject* SmallCandyHVBombMixEffect::GetAfterChipEffect() {
    engine::GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::CandyAfterMixEffectHVBomb);
    // The after mix takes over this roll's colour, both as its own and as its target.
    if (auto* mix = obj ? obj->GetComponent<BombMixEffect>() : nullptr) mix->id = mix->targetId = id;
    return obj;
}

void SmallCandySimpleBombMixEffect::CreateMix(Side side) {
    if (engine::GameObject* fx = SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixMake(id)) {
        const engine::Vector3 p = transform()->position();
        fx->transform()->SetPosition({p.x, p.y, p.z - 1});
        engine::PoolManager::Despawn(fx, CreateMixDelay());
    }
    SmallCandyMixEffect::CreateMix(side);
}

void SmallCandySimpleBombMixEffect::AfterRollingObjectCreate() {
    objMixAddEffect = SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixLine(id);
    Attach(objMixAddEffect.Get(), objRollingCandy.Get(), {0, 0, -2});
}

engine::GameObject* SmallCandySimpleBombMixEffect::GetAfterChipEffect() {
    engine::GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::CandyAfterMixEffectBomb);
    // Looked up as a plain Chip, so there is only the id to hand over and no targetId.
    if (Chip* bomb = obj ? obj->GetComponent<Chip>() : nullptr) bomb->id = id;
    return obj;
}

void SmallCandyRainbowBombMixEffect::AfterRollingObjectCreate() {
    // Kept apart from objMixAddEffect, so RemoveEffectBase doesn't return it; GetAfterChipEffect
    // and OnDespawned do.
    objRollingEffect = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowBombUse);
    Attach(objRollingEffect.Get(), objRollingCandy.Get(), {});
}

engine::GameObject* SmallCandyRainbowBombMixEffect::GetAfterChipEffect() {
    ReleaseToPool(objRollingEffect.Get());
    objRollingEffect = {};
    engine::GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowChipMixEffect);
    auto* mix = obj ? obj->GetComponent<BombMixEffect>() : nullptr;
    // The object is still handed back, so that AfterEffect can return it to the pool if it has no
    // Chip.
    if (!mix) return obj;
    if (engine::Transform* parent = transform()->parent()) obj->transform()->SetParent(parent, false);
    obj->transform()->SetLocalPosition({});
    // Tells RainbowChipMixEffect::Run to skip ParentRemove, as this mix is never seated in the
    // cell.
    mix->isCandyMix = true;
    mix->id = mix->targetId = id;
    mix->subId = -1;
    return obj;
}

void SmallCandyRainbowBombMixEffect::OnDespawned() {
    // Covers a roll taken away before its second effect; after a normal one the Ref is already
    // empty.
    ReleaseToPool(objRollingEffect.Get());
    objRollingEffect = {};
    SmallCandyAfterMixEffect::OnDespawned();
}
