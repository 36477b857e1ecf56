/*
 * Collects goal pieces that reach an exit cell. Both types watch their cell in Update, set
 * destroing and hand over to a CollectChip coroutine, which lowers the session's remaining count,
 * takes the piece off its cell, reports the collection and returns the piece to the pool.
 * BringDownChip waits until it has stopped and plays its effects over several steps, while
 * OreoCracker goes at once with none.
 */
#include "board/chips/BringDownChip.h"

#include "board/PieceSession.h"
#include "board/SessionOutlet.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(BringDownChip);
VEX_REGISTER_COMPONENT(OreoCracker);

namespace {
// A goal piece on an exit cell while the play runs and no swap is under way.
bool OnOpenExit(Slot* s) {
    PieceSession* g = PieceSession::Current();
    return s && s->bringDownEndSlot && g && g->isPlaying && !Ask(PieceSession::animations.swaping, false);
}

// Gives null when the pool or the template is missing, so the effects are optional and callers
// must test the result.
engine::GameObject* Effect(SpawnStringEffectType type) {
    const std::string name = SpawnStringEffect::Get(type);
    engine::ObjectPool* pool = engine::PoolManager::HasPool("GameEffect") ? engine::PoolManager::GetPool("GameEffect") : nullptr;
    return pool && pool->HasTemplate(name) ? SpawnStringEffect::GetSpawnEffectObject(type) : nullptr;
}
}  // namespace

void BringDownChip::Update() {
    Chip::Update();
    // One that only falls through an exit is not collected there.
    if (destroing || move || !OnOpenExit(GetSlot())) return;
    // Set before the coroutine starts, so the next Update cannot start a second collection and
    // lower the count twice.
    destroing = true;
    StartCoroutine([this] { return CollectChip(); });
}

engine::Routine BringDownChip::CollectChip() {
    PieceSession* g = PieceSession::Current();
    if (!g) co_return;
    // SlotGenerator works out the pieces in play from this count, so a replacement may be made
    // while this one is still being collected.
    --g->targetBringDownRemainCount;
    Tell(g->steps.prevThrowCollectItem, CollectBlockType::BringDown);
    // Gravity and teleports skip a chip that cannot move, which holds the piece on the exit during
    // the half second of light.
    canMove = false;
    SetIsMatching(true);
    SetSpritesEnabled(false);
    // Read before ParentRemove, while the piece still has its cell; the later steps reuse this
    // position.
    const engine::Vector3 pos = GetSlot() ? GetSlot()->transform()->position() : transform()->position();
    engine::GameObject* light = Effect(SpawnStringEffectType::BringDownEffectLight);
    if (light) light->transform()->SetPosition(pos);
    engine::GameObject* swallow = nullptr;
    // The swallow effect is picked by adding spriteType to the first enumerator, so these
    // enumerators must stay consecutive and in sprite order.
    const std::string swallowName =
        SpawnStringEffect::Get(static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::BringDownEffectSwallowHat) + spriteType));
    if (engine::ObjectPool* pool = engine::PoolManager::HasPool("GameEffect") ? engine::PoolManager::GetPool("GameEffect") : nullptr;
        pool && pool->HasTemplate(swallowName))
        swallow = SpawnStringEffect::GetSpawnEffectObjectBringDownSwallow(spriteType);
    // Effects can be destroyed during the waits, so they are held by handle and looked up again
    // after each one.
    engine::Ref<engine::GameObject> swallowRef = swallow;
    if (swallow) {
        swallow->transform()->SetPosition(pos);
        swallow->transform()->SetLocalScale(baseScale);
    }
    engine::Ref<engine::GameObject> lightRef = light;
    co_await engine::WaitSeconds{0.5f};
    canMove = true;
    if (engine::GameObject* l = lightRef.Get()) engine::PoolManager::Despawn(l);
    ParentRemove();
    co_await engine::NextFrame{};
    // The session may have ended during the wait, so it is fetched again instead of trusting the
    // old pointer.
    g = PieceSession::Current();
    if (!g) co_return;
    swallow = swallowRef.Get();
    const engine::Vector3 from = swallow ? swallow->transform()->position() : pos;
    // One flight time serves both the trail's despawn and the final wait, so the piece goes back
    // to the pool as the throw ends.
    const float t = PieceSession::CalculateThrowingTime(
        from, Ask(sessionOutlet.hud.goalCounterPosition, engine::Vector3{}, CollectBlockType::BringDown));
    if (swallow)
        if (engine::GameObject* trail = Effect(SpawnStringEffectType::BringDownEffectTrail)) {
            trail->transform()->SetParent(swallow->transform(), false);
            trail->transform()->SetLocalPosition({});
            engine::PoolManager::Despawn(trail, t);
        }
    Tell(g->steps.throwCollectItem, swallow, CollectBlockType::BringDown, 0, pos);
    co_await engine::WaitSeconds{t};
    ReturnToPool();
}

void OreoCracker::Update() {
    Chip::Update();
    // A cracker goes as soon as its cell is the exit, moving or not.
    if (destroing || !OnOpenExit(GetSlot())) return;
    destroing = true;
    StartCoroutine([this] { return CollectChip(); });
}

engine::Routine OreoCracker::CollectChip() {
    if (PieceSession* g = PieceSession::Current()) --g->targetBringDownRemainCount;
    ParentRemove();
    co_await engine::NextFrame{};
    // Looked up again after the frame's wait; with no session the report is skipped but the
    // cracker still returns to the pool.
    if (PieceSession* g = PieceSession::Current()) Tell(g->steps.decreaseCollect, CollectBlockType::OreoCracker, true);
    ReturnToPool();
}
