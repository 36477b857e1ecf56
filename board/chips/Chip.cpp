/*
 * Carries a piece through its shared life: spawn, fall, swap and click requests, crush and return
 * to the pool. Update runs RunDrop, which chooses between the push back of an impulse and the fall
 * toward the cell. DestroyChip either finishes the crush itself or hands it to the kind's
 * DestroyChipFunction. The move flag goes with the session's gravity count and isMatching_ with
 * its matching count, so code that changes one has to change the other. OnDespawned gives back
 * what a piece still holds in both.
 */
#include "board/chips/Chip.h"


#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/level/MapData.h"
#include "board/blocks/BlockInterface.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/chips/ChipOnCell.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/SpriteRenderer.h"

Chip::Chip() {}

// The holder's own cell comes first; its slot reference is used only when OwnCell gives null.
Slot* Chip::GetSlot() const {
    SlotForChip* p = parentSlot.Get();
    if (!p) return nullptr;
    if (Slot* own = p->OwnCell()) return own;
    return p->slot.Get();
}

void Chip::SetIsMatching(bool value) {
    // The counter follows changes only, so a repeated write never counts twice.
    if (value != isMatching_) {
        if (PieceSession* g = PieceSession::Current()) {
            // The count stops at zero, so a mark that outlived its session can't make the next
            // session's count negative.
            if (value) ++g->matching;
            else if (g->matching > 0) --g->matching;
        }
    }
    isMatching_ = value;
}

// Restarts the time from zero. Update adds to it only while PieceSession::CanIMatch() is false;
// the first frame on which that is true ends the immunity, even with time left.
void Chip::SetMutekiTime(float sec) {
    mutekiDurationTime = 0;
    isMuteki = true;
    mutekiSetTime = sec;
}

Side Chip::CandyRollDirection(Side crushDir) {
    switch (crushDir) {
        case Side::Top:
        case Side::Bottom: return engine::Random::Range(3, 5) == 3 ? Side::Right : Side::Left;
        case Side::Right:
        case Side::Left: return engine::Random::Range(1, 3) == 1 ? Side::Top : Side::Bottom;
        case Side::Null: return static_cast<Side>(engine::Random::Range(1, 5));
        default: return crushDir;
    }
}

int Chip::GetPotential(int i) {
    switch (i) {
        case 0: return 1;
        case 1: return 7;
        case 2: return 12;
        case 3: return 5;
        default: return 0;
    }
}

bool Chip::IsOnCell(const Slot* s) const { return ChipStandsOnCell(this, s); }

// A gravity count of zero means no counted piece is moving, so the position tests are skipped.
// While others fall, a piece can still match if it rests exactly on its cell.
bool Chip::IsMatchable() const {
    PieceSession* g = PieceSession::Current();
    if (id < 0 || destroing || isCombineBomb || !canMove || !g) return false;
    if (g->gravity == 0) return true;
    Slot* s = GetSlot();
    if (!s || move || velocity != 0) return false;
    if (!IsOnCell(s)) return false;
    for (Side side : Utils::straightSides) {
        Slot* n = (*s)[side];
        // An empty neighbour with gravity, and no shadow either, holds the match back although
        // this piece is at rest.
        if (n && n->gravity && !n->GetChip() && !n->GetShadow()) return false;
    }
    return true;
}

// Only sends the request with this piece, the neighbour's chip and the side. Without a cell on
// that side nothing is sent.
void Chip::Swap(Side side) {
    Slot* s = GetSlot();
    Slot* n = s ? (*s)[side] : nullptr;
    if (!n) return;
    Tell(PieceSession::animations.swapTwoItem, this, n->GetChip(), side);
}

void Chip::OnClick() {
    if (!aniController || isPlayingClickAnimation) return;
    aniController->SetTrigger("setClick");
    isPlayingClickAnimation = true;
    if (PieceSession* g = PieceSession::Current()) {
        g->EventCounter();
        ++g->shuffleOrder;
    }
    // Further clicks are ignored for 0.5 s. OnSpawned clears the flag too, so a reused piece
    // doesn't start out blocked.
    Invoke("EndOfClickAnimation", 0.5f, [this] { isPlayingClickAnimation = false; });
    SoundSFX::Play(SFXIndex::ClickBlock);
}

// Cuts the link from both ends. The cell is emptied only if it still holds this piece, so a chip
// that has taken its place stays. A second call finds parentSlot null and does nothing, which lets
// the crush paths and OnDespawned both call it.
void Chip::ParentRemove() {
    if (SlotForChip* p = parentSlot.Get()) {
        if (Slot* s = p->slot.Get(); s && s->GetChip() == this) s->SetChip(nullptr);
        else if (p->chip.Get() == this) p->ClearChip();
        parentSlot = nullptr;
    }
}

void Chip::CommonCrush(bool enableCollect) {
    // A negative id has no colour to collect. The position is sent along, so this has to run
    // before the piece goes back to the pool.
    if (enableCollect && id >= 0)
        if (PieceSession* g = PieceSession::Current()) Tell(g->steps.decreaseCollectCandy, id, transform()->position());
}

// The destroing test lets this run once per life, so one piece adds one to GemCrushCount and
// collects its colour once.
void Chip::HideChip(bool enableCollect) {
    if (destroing) return;
    destroing = true;
    CommonCrush(enableCollect);
    ParentRemove();
    ReturnToPool();
    if (PieceSession* g = PieceSession::Current()) ++g->GemCrushCount;
}

// A pooled piece that is already back fails both tests and is left alone, so a repeated call
// changes nothing.
void Chip::ReturnToPool() {
    if (engine::PoolManager::IsSpawned(gameObject())) engine::PoolManager::Despawn(gameObject());
    else if (!engine::PoolManager::PoolOf(gameObject())) Destroy(gameObject());
}

void Chip::DestroyChip(int fromCrushId, Side crushDir, bool ignoreBlockCrush) {
    if (!destroyable || destroing) return;
    Slot* s = GetSlot();
    if (!s) return;
    StopBounceEffect();
    if (!ignoreBlockCrush) {
        // A block on the cell that isn't already being destroyed takes the hit in place of the
        // chip, which stays. Callers pass ignoreBlockCrush to reach the chip directly.
        if (BlockInterface* b = s->GetBlock(); b && !b->destroying) {
            b->BlockCrush(fromCrushId, -1);
            return;
        }
    }
    switch (chipType) {
        case ChipType::BringDown: return;
        case ChipType::RainbowBomb: {
            // The position and the cell are read before HideChip, because afterwards the piece has
            // left its cell and is back in the pool.
            engine::Vector3 pos = transform()->position();
            HideChip(true);
            if (mixStarts.rainbow) mixStarts.rainbow(s, pos, fromCrushId);
            return;
        }
        case ChipType::CandyChip: {
            CrushCandyChip();
            // The cell in s was taken before the crush; GetSlot would give null by now, and the
            // roll still has to start from there.
            lastCandyRollDirection = CandyRollDirection(crushDir);
            if (mixStarts.candyRoll) mixStarts.candyRoll(s, lastCandyRollDirection);
            return;
        }
        default: break;
    }
    // Set before the routine starts, so another crush arriving while it runs is turned away at the
    // top.
    destroing = true;
    CommonCrush(true);
    swapDirection = SwapDiagonalType::None;
    StartCoroutine([this]() { return DestroyChipFunction(); });
    SoundSFX::PlayCap(SFXIndex::BlockRemove);
}

// The base routine only counts the crush. Leaving the cell and returning to the pool are up to the
// kind that overrides it.
engine::Routine Chip::DestroyChipFunction() {
    if (PieceSession* g = PieceSession::Current()) ++g->GemCrushCount;
    co_return;
}

// Hides the piece while its make effect plays. Overrides call this before they parent the effect,
// so the effect's own sprites aren't switched off with it.
void Chip::ShowCreateEffect() {
    transform()->SetLocalScale(baseScale);
    for (auto* r : GetComponentsInChildren<engine::SpriteRenderer>(false)) r->SetEnabled(false);
}

void Chip::SetSpritesEnabled(bool on) {
    for (auto* r : GetComponentsInChildren<engine::SpriteRenderer>(on)) r->SetEnabled(on);
}

void Chip::SetBoundEffect() {
    if (aniController && !isBouncePlaying && gameObject()->activeInHierarchy()) {
        aniController->SetTrigger("setBounce");
        isBouncePlaying = true;
        // The flag lasts until the next frame and keeps a second landing call in this frame from
        // setting the trigger again.
        StartCoroutine([this]() -> engine::Routine {
            co_await engine::NextFrame{};
            isBouncePlaying = false;
        });
    }
    SoundSFX::PlayCap(SFXIndex::BlockDrop);
}

bool Chip::StopBounceEffect() {
    if (!aniController || !isBouncePlaying) return false;
    isBouncePlaying = false;
    return true;
}

void Chip::OnSpawned() {
    movementID = 0;
    isMatching_ = false;
    // A spawned piece counts as falling from the start, and is added to gravity below. The landing
    // in RunDrop or OnDespawned takes that count back.
    velocity = 1;
    move = true;
    canMove = true;
    transform()->SetLocalScale({1, 1, 1});
    destroing = isBouncePlaying = isCandyMix = isCombineBomb = isPlayingClickAnimation = isLockOnCrowMove = false;
    isMuteki = false;
    targetAttakMagicCrow = false;
    impulse = {};
    impulsParent = {0, 0, -1};
    slidFrom = nullptr;
    // The counters belong to a session; a piece spawned without one counts nothing.
    if (PieceSession* g = PieceSession::Current()) ++g->gravity;
    SetSpritesEnabled(true);
}

void Chip::OnDespawned() {
    StopBounceEffect();
    if (isMatching_) SetIsMatching(false);
    // A piece removed in mid-fall would otherwise leave gravity above zero, and the board would
    // never count as settled.
    if (move)
        if (PieceSession* g = PieceSession::Current(); g && g->gravity > 0) --g->gravity;
    move = false;
    transform()->SetLocalScale(baseScale);
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = engine::Color::white();
    // Tweens that still drive the piece would move it inside the pool.
    engine::Tweens::Kill(transform());
    engine::Tweens::Kill(gameObject());
    ParentRemove();
}

void Chip::Update() {
    RunDrop();
    if (isMuteki) {
        if (mutekiDurationTime < mutekiSetTime && !PieceSession::CanIMatch()) mutekiDurationTime += engine::Time::deltaTime();
        else isMuteki = false;
    }
}

namespace {
// Chip::GetSlot inlined for the per-frame fall of every chip.
[[gnu::always_inline]] inline Slot* CellOfChip(const Chip* c) {
    SlotForChip* p = c->parentSlot.Get();
    if (!p) return nullptr;
    if (Slot* own = p->OwnCell()) return own;
    return p->slot.Get();
}
}  // namespace

void Chip::RunDrop() {
    if (destroing || isCombineBomb) return;
    PieceSession* g = PieceSession::Current();
    if (!g || !(g->isPlaying || g->isGameResult)) return;
    Slot* s = CellOfChip(this);
    // An impulse takes the place of the fall. Its first frame needs a cell to read the return
    // point from; after that the z of impulsParent is no longer -1 and it goes on even if the cell
    // is lost.
    if (impulse != engine::Vector3{} && (s || impulsParent.z != -1)) {
        RunImpulse(g, s);
        return;
    }
    if (!canMove || !PieceSession::CanIGravity()) return;
    moveVector = {};
    // A chip at rest pays for this look and the one below only.
    if (s && !ChipStandsOnCell(this, s)) s = FallTowardCell(g, s);
    // A moving piece without a cell also ends its fall here, so it doesn't hold the gravity count
    // up. Clearing move makes each fall count down once.
    if (move && (!s || ChipStandsOnCell(this, s))) {
        move = false;
        OwnTransformOf()->SetLocalScale(baseScale);
        velocity = 0;
        if (g->gravity > 0) --g->gravity;
        SetBoundEffect();
    }
}

void Chip::RunImpulse(PieceSession* g, Slot* s) {
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = OwnTransformOf();
    // A z of -1 marks that no return point is stored yet. The piece is added to gravity only if it
    // wasn't already moving, as a falling one is counted.
    if (impulsParent.z == -1) {
        if (!move) ++g->gravity;
        move = true;
        StopBounceEffect();
        impulsParent = s->OwnTransformOf()->position();
    }
    engine::Vector3 p = t->position();
    // A damped spring toward the return point. With that point at x 0, the piece on it, impulse
    // 100 and dt 0.02: x goes to 2, then 1.96; the impulse goes to 98, then 96.04, and times 0.88
    // to about 84.5.
    p += impulse * dt;
    p += (impulsParent - p) * dt;
    t->SetPosition(p);
    impulse -= impulse * dt;
    impulse += impulsParent - p;
    impulse *= (1 - 6 * dt);
    // Both the distance and the remaining speed must be small, or a piece swinging through its
    // return point would stop there. At dt 0.02 the distance limit is 0.04.
    if (engine::Vector3::Distance(p, impulsParent) < 2 * dt && impulse.magnitude() < 2) {
        impulse = {};
        t->SetPosition(impulsParent);
        impulsParent.z = -1;
        if (move && g->gravity > 0) --g->gravity;
        move = false;
        t->SetLocalScale(baseScale);
    }
}

Slot* Chip::FallTowardCell(PieceSession* g, Slot* s) {
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = OwnTransformOf();
    engine::Vector3 cell = s->OwnTransformOf()->position();
    engine::Vector3 p = t->position();
    // Only a gap above 0.1 starts a new counted fall with the stretched scale; a smaller one is
    // closed below without either.
    if (!move && engine::Vector3::Distance(p, cell) > 0.1f) {
        move = true;
        velocity = 2;
        t->SetLocalScale(dropScale);
        ++g->gravity;
    }
    // From velocity 2 with dt 0.02 the speed becomes 2 + 40 = 42 and the frame's travel 0.84. The
    // limit of 1000 is reached after about half a second.
    velocity = std::min(velocity + acceleration * dt, velocityLimit);
    lastPosition = p;
    // The frame's travel is spent cell by cell: a chip handed on as it arrives goes on
    // with what is left, so a long frame carries it through several cells and never past
    // the cell it is seated in.
    float budget = velocity * dt;
    // The hop limit, taken from the largest map's cell count, ends the frame even if cells hand
    // the chip round in a ring.
    for (int hop = 0; hop <= MapData::MaxWidth * MapData::MaxHeight && s; ++hop) {
        // The first hop's cell was read above; nothing between moves the cell.
        if (hop > 0) cell = s->OwnTransformOf()->position();
        engine::Vector3 q = p;
        // An axis nearer than the budget snaps to the cell. With the cell at (0, 0), the chip at
        // (0.5, 3) and a budget of 0.84, x becomes 0 and the chip then drops straight to (0,
        // 2.16).
        if (std::fabs(q.x - cell.x) < budget) q.x = cell.x;
        if (std::fabs(q.y - cell.y) < budget) q.y = cell.y;
        if (q == cell) {
            budget -= engine::Vector3::Distance(p, cell);
            p = cell;
            t->SetPosition(p);
            if (passOnAtCell) passOnAtCell(s);
            // passOnAtCell may have given the chip to another cell, so its cell is read again
            // before any remaining travel is spent.
            Slot* now = GetSlot();
            if (now && now != s && budget > 0) {
                s = now;
                continue;
            }
            break;
        }
        moveVector = {};
        // The 10 only gives a direction, since the vector is normalized. With both axes open the
        // path runs at 45 degrees whatever the two distances are.
        if (q.x != cell.x) moveVector.x = cell.x > q.x ? 10.0f : -10.0f;
        if (q.y != cell.y) moveVector.y = cell.y > q.y ? 10.0f : -10.0f;
        moveVector = moveVector.normalized() * velocity;
        // Snapped axes keep their snap; the other moves on by the rest of the travel.
        p = q + moveVector.normalized() * budget;
        if (q.x == cell.x) p.x = cell.x;
        if (q.y == cell.y) p.y = cell.y;
        t->SetPosition(p);
        break;
    }
    // The cell may have changed on the way; RunDrop tests the landing against the one returned
    // here.
    return GetSlot();
}

void Chip::RunMakeEffect(SpawnStringBlockType kind, float release, float gone) {
    engine::GameObject* eff = SpawnStringBlock::GetSpawnBlockObject(kind);
    if (eff) {
        eff->transform()->SetParent(transform(), false);
        eff->transform()->SetLocalPosition({});
        eff->transform()->SetLocalScale({1, 1, 1});
    }
    // Stops both the fall and matching until the release time has passed.
    canMove = false;
    engine::Ref<engine::GameObject> effRef = eff;
    StartCoroutine([this, effRef, release, gone]() -> engine::Routine {
        co_await engine::WaitSeconds{release};
        canMove = true;
        co_await engine::WaitSeconds{gone};
        // The effect may be gone or already despawned by now, so it is checked before it is sent
        // back. A piece crushed in the meantime keeps its sprites off.
        if (engine::GameObject* e = effRef.Get(); e && engine::PoolManager::IsSpawned(e)) engine::PoolManager::Despawn(e);
        if (!destroing) SetSpritesEnabled(true);
    });
}

void Chip::CombineBomb(int toX, int toY) {
    // Takes the piece out of RunDrop and of matching, so that the fall doesn't work against the
    // tween.
    isCombineBomb = true;
    CommonCrush(true);
    PieceBoard* board = PieceBoard::Main();
    if (board) engine::Tweens::Move(transform(), board->GetSlotPosition(toX, toY), PieceSession::BlockDropDelayTime);
    StartCoroutine([this]() -> engine::Routine {
        co_await engine::NextFrame{};
        ParentRemove();
        // The colour was already collected by CommonCrush above, hence false here.
        HideChip(false);
    });
}

namespace {
// False without a session as well, so the hint loops also end when the session goes.
bool SameEvent(int eventCount) {
    PieceSession* g = PieceSession::Current();
    return g && g->eventCount == eventCount;
}
}  // namespace

void Chip::Flashing(int eventCount) {
    if (!aniController) return;
    aniController->SetBool("isHint", true);
    StartCoroutine([this, eventCount]() -> engine::Routine {
        while (SameEvent(eventCount)) co_await engine::NextFrame{};
        if (aniController) aniController->SetBool("isHint", false);
    });
}

void Chip::LookAtMe(int eventCount) {
    // Kept from before the tweens, because the hint can be cut short at any point of the sequence
    // and the piece must get its own pose back.
    const engine::Vector3 scale = transform()->localScale();
    const engine::Vector3 rot = transform()->localEulerAngles();
    engine::Transform* t = transform();
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(engine::Tweens::Scale(t, 1.3f, 0.3f))
        .Append(engine::Tweens::LocalRotate(t, {0, 0, -15}, 0.1f))
        .Append(engine::Tweens::LocalRotate(t, {0, 0, 15}, 0.2f).SetLoops(8, engine::LoopType::Yoyo))
        .Append(engine::Tweens::LocalRotate(t, {0, 0, 0}, 0.1f))
        .Append(engine::Tweens::Scale(t, scale, 0.3f));
    // Ties the whole sequence to the transform, so that Kill(transform()), below and in
    // OnDespawned, stops it.
    seq.SetTarget(t);
    StartCoroutine([this, eventCount, scale, rot]() -> engine::Routine {
        while (SameEvent(eventCount)) co_await engine::NextFrame{};
        engine::Tweens::Kill(transform());
        transform()->SetLocalScale(scale);
        transform()->SetLocalEulerAngles(rot);
    });
}

void Chip::CloseToYou(int eventCount, const engine::Vector3& dir) {
    const engine::Vector3 scale = transform()->localScale();
    const engine::Vector3 rot = transform()->localEulerAngles();
    // The drop lock stays on until the event count changes; the routine below releases it.
    if (PieceSession* g = PieceSession::Current()) g->isLockDrop = true;
    engine::Transform* t = transform();
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(engine::Tweens::Scale(t, 1.3f, 0.3f))
        .Append(engine::Tweens::LocalMove(t, t->localPosition() + dir * 14.0f, 0.5f).SetLoops(6, engine::LoopType::Yoyo))
        .Append(engine::Tweens::Scale(t, scale, 0.3f));
    seq.SetTarget(t);
    StartCoroutine([this, eventCount, scale, rot]() -> engine::Routine {
        while (SameEvent(eventCount)) co_await engine::NextFrame{};
        engine::Tweens::Kill(transform());
        if (PieceSession* g = PieceSession::Current()) g->isLockDrop = false;
        // Scale and rotation are put back here, the position is not: RunDrop brings back a chip
        // that is off its cell.
        transform()->SetLocalScale(scale);
        transform()->SetLocalEulerAngles(rot);
    });
}
