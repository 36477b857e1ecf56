/*
 * Runs the slime's turn-by-turn growth and its reactions to hits. Breeding pauses the board,
 * gathers chip cells bordering the parent or its joined children, draws one and covers it with a
 * new child, then lets the board run again. Hits reach growth through `CanBreeding`: a stunned
 * parent or a popped child clears it, and the next breeding call spends itself setting it again.
 * The hammer sets `isCrushed`, which ends growth for good. Effects are timed by waits, so
 * references are checked again after them.
 */
#include "board/blocks/GreenSlime.h"

#include <algorithm>

#include "board/BoosterRules.h"
#include "board/ContentAssistant.h"
#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotGravity.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"

VEX_REGISTER_COMPONENT(GreenSlimeParent);
VEX_REGISTER_COMPONENT(GreenSlimeChild);

namespace {
bool IsSlimeCode(IBlockType t) { return t == IBlockType::GreenSlime || t == IBlockType::GreenSlimeChild; }

// Stops play and falling together. Every path out of DoBreeding after Pause(true) must call
// Pause(false), or the board stays locked. Resuming reshades gravity because a new child may have
// closed a cell.
void Pause(bool paused) {
    if (PieceSession* g = PieceSession::Current()) {
        g->isPlaying = !paused;
        g->isLockDrop = paused;
    }
    if (!paused) SlotGravity::Reshading();
}

// Index of a straight side in the side order Top, Bottom, Right, Left (effect letters T, B, R, L).
int SideIndex(Side s) {
    const auto& sides = Utils::straightSides;
    return static_cast<int>(std::find(sides.begin(), sides.end(), s) - sides.begin());
}
}  // namespace

void GreenSlimeParent::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
    listSimeChild.clear();
}

void GreenSlimeParent::BlockCrush(int, int) {
    // The hammer's own crush of the slime follows from its booster step.
    if (isCrushed || isEffecting || booster_rules::hammerInUse) return;
    StunnedByCrush();
}

void GreenSlimeParent::CrushByBooster(BoosterType boosterType) {
    if (boosterType == BoosterType::Hammer) StartCoroutine([this] { return CrushByMagicHammer(); });
}

engine::Coroutine GreenSlimeParent::Breeding() {
    return StartCoroutine([this] { return DoBreeding(); });
}

void GreenSlimeParent::StunnedByCrush() {
    // A live loop effect means the slime is already stunned, so another hit changes nothing.
    // `isEffecting` covers the 0.167 seconds before that loop exists.
    if (objCrushedEffect.Get()) return;
    CanBreeding = false;
    isEffecting = true;
    ShowSprites(false);
    SoundSFX::Play(SFXIndex::GreenSlimeParentHit);
    PlaceEffect(SpawnStringEffectType::GreenSlimeParentStunStart, transform()->position(), 0.167f);
    StartCoroutine([this]() -> engine::Routine {
        co_await engine::WaitSeconds{0.167f};
        SoundSFX::Play(SFXIndex::GreenSlimeParentStun);
        if (engine::GameObject* loop = PlaceEffect(SpawnStringEffectType::GreenSlimeParentStunLoop, transform()->position(), 0)) {
            loop->transform()->SetParent(transform(), true);
            objCrushedEffect = loop;
        } else {
            // With no loop effect to stand in for it, the slime's own sprite must come back or the
            // cell would look empty.
            ShowSprites(true);
        }
        isEffecting = false;
    });
}

engine::Routine GreenSlimeParent::EndStunLoop() {
    engine::GameObject* loop = objCrushedEffect.Get();
    // Cleared before the wait, so the slime stops counting as stunned as soon as the end effect
    // begins.
    objCrushedEffect = nullptr;
    if (!loop) co_return;
    engine::PoolManager::Despawn(loop);
    PlaceEffect(SpawnStringEffectType::GreenSlimeParentStunEnd, transform()->position(), 0.333f);
    co_await engine::WaitSeconds{0.333f};
    ShowSprites(true);
}

engine::Routine GreenSlimeParent::CrushByMagicHammer() {
    // Set before the first wait, so crushes, breeding and a further hammer are refused while the
    // death effects play.
    isCrushed = true;
    co_await EndStunLoop();
    ShowSprites(false);
    SoundSFX::Play(SFXIndex::GreenSlimeParentHit);
    if (engine::GameObject* e = PlaceEffect(SpawnStringEffectType::GreenSlimeParentDeathStart, transform()->position(), 0.417f))
        e->transform()->SetParent(transform(), true);
    co_await engine::WaitSeconds{0.417f};
    if (engine::GameObject* e = PlaceEffect(SpawnStringEffectType::GreenSlimeParentDeathLoop, transform()->position(), 0)) {
        e->transform()->SetParent(transform(), true);
        objDeathLoopEffect = e;
    } else {
        ShowSprites(true);
    }
}

// Walks depth first through touching children. `searchedSlot` stops two neighbouring children from
// calling each other forever. A chip cell bordering several slimes is added once for each, which
// raises its chance of being drawn. Both lists must be cleared before the first call.
void GreenSlimeParent::FindAvailableSlot(Slot* baseSlot) {
    for (Side side : Utils::straightSides) {
        Slot* n = baseSlot->NearSlot(side);
        if (!n) continue;
        BlockInterface* b = n->GetBlock();
        if (!b && n->GetChip()) {
            availableSlot.push_back(n);
        } else if (b && b->blockType == IBlockType::GreenSlimeChild &&
                   std::find(searchedSlot.begin(), searchedSlot.end(), n) == searchedSlot.end()) {
            searchedSlot.push_back(n);
            FindAvailableSlot(n);
        }
    }
}

engine::Routine GreenSlimeParent::DoBreeding() {
    if (isCrushed) co_return;
    // A cleared flag costs one call: after a hit, this turn's call only sets it again, and the
    // next turn's call grows. The stun loop stays on show until then.
    if (!CanBreeding) {
        CanBreeding = true;
        co_return;
    }
    if (objCrushedEffect.Get()) co_await EndStunLoop();
    Slot* home = slot.Get();
    if (!home) co_return;
    Pause(true);
    availableSlot.clear();
    searchedSlot.clear();
    FindAvailableSlot(home);
    Utils::Shuffle(availableSlot);
    if (availableSlot.empty()) {
        Pause(false);
        co_return;
    }
    ShowSprites(false);
    SoundSFX::Play(SFXIndex::GreenSlimeParentBreed);
    PlaceEffect(SpawnStringEffectType::GreenSlimeParentBreed, transform()->position(), 1.217f);
    // Runs beside the growth below, which needs 0.5 + 0.667 = 1.167 seconds, so the board is
    // already running when this ends at 1.217. A hit may have landed by then, hence the checks
    // before showing the sprite.
    StartCoroutine([this]() -> engine::Routine {
        co_await engine::WaitSeconds{1.217f};
        if (!isCrushed && !objCrushedEffect.Get()) ShowSprites(true);
        if (auto* a = GetComponent<engine::Animator>(); a && !IdleAnimationName.empty()) a->Play(IdleAnimationName);
    });
    co_await engine::WaitSeconds{0.5f};
    engine::Ref<Slot> target = availableSlot.front();
    SoundSFX::Play(SFXIndex::GreenSlimeMake, false, 0.3f);
    BlockInterface* start = nullptr;
    Side drawn = Side::Top;
    // `drawn` is the direction of growth, so the source is looked for on the opposite side of the
    // target: for Top, the cell below it. If no draw finds a slime, no child is made and the board
    // simply resumes.
    for (int i = 0; i < 150 && !start; ++i) {
        drawn = Utils::straightSides[static_cast<size_t>(engine::Random::Range(0, 4))];
        Slot* n = target->NearSlot(Utils::MirrorSide(drawn));
        BlockInterface* b = n ? n->GetBlock() : nullptr;
        if (b && IsSlimeCode(b->blockType)) start = b;
    }
    if (start) {
        engine::Ref<BlockInterface> startRef = start;
        const int side = SideIndex(drawn);
        const bool child = start->blockType == IBlockType::GreenSlimeChild;
        if (child) {
            start->ShowSprites(false);
            // The side index is added to the T effect, so the four effects must stand together in
            // T, B, R, L order: Right adds 2 and gives the R effect.
            PlaceEffect(static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::GreenSlimeBreedingStartT) + side),
                        start->transform()->position(), 0.667f);
        }
        PlaceEffect(static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::GreenSlimeBreedingEndT) + side),
                    start->transform()->position(), 0.833f);
        co_await engine::WaitSeconds{0.667f};
        if (BlockInterface* s = startRef.Get(); s && child) s->ShowSprites(true);
        Slot* t = target.Get();
        ContentAssistant* content = ContentAssistant::main.Get();
        // The target is checked again after the wait, since it may be gone or hold a block by now.
        if (t && !t->GetBlock() && content) {
            engine::GameObject* obj = content->GetItem("Obstacle_Slime_idle", t->transform()->position());
            auto* made = obj ? obj->GetComponent<GreenSlimeChild>() : nullptr;
            if (made) {
                obj->SetName("GreenSlimeChild_" + std::to_string(t->x) + "x" + std::to_string(t->y));
                made->blockType = IBlockType::GreenSlimeChild;
                // The slot must be set before Initialize, which returns at once without one and
                // would leave the child with no parent and gravity on.
                made->slot = t;
                t->SetBlock(made);
                made->Initialize(this);
                listSimeChild.push_back(made);
            } else if (obj) {
                Destroy(obj);
            }
        }
    }
    Pause(false);
}

void GreenSlimeChild::Initialize(GreenSlimeParent* parent) {
    Slot* s = slot.Get();
    if (!s) return;
    parentSlime = parent;
    s->gravity = false;
    // Kept in its own reference so that gravity can be switched back on without going through the
    // slot.
    gravity = s->slotGravity.Get();
    if (SlotGravity* g = gravity.Get()) g->SetEnabled(false);
    eventCountBorn = CurrentEventCount();
}

void GreenSlimeChild::BlockCrush(int, int) {
    if (destroying || eventCountBorn == CurrentEventCount()) return;
    // Set at once, while the cell is freed only after PopDelay, so further hits during the pop are
    // ignored.
    destroying = true;
    eventCountBorn = CurrentEventCount();
    if (GreenSlimeParent* p = parentSlime.Get()) p->CanBreeding = false;
    SoundSFX::Play(SFXIndex::GreenSlimeRemove);
    PlaceEffect(SpawnStringEffectType::GreenSlimePop, transform()->position(), 1.0f);
    StartCoroutine([this]() -> engine::Routine {
        co_await engine::WaitSeconds{PopDelay};
        Crush();
        ReleaseSlot();
        if (SlotGravity* g = gravity.Get()) g->SetEnabled(true);
        if (Slot* s = slot.Get())
            if (PieceSession* gm = PieceSession::Current()) Tell(gm->steps.checkRescueGingerMan, s->x, s->y);
        Destroy(gameObject());
    });
}

void GreenSlimeChild::OnDestroy() {
    // Covers a child destroyed without being popped; after a normal pop gravity is already on and
    // this repeats it.
    if (SlotGravity* g = gravity.Get()) g->SetEnabled(true);
}
