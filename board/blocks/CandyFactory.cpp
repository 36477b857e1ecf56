/*
 * Counts hits down to zero and then throws jam drops that replace chips of other colours.
 * BlockCrush lets through one hit per event, CrushedByNearSlot counts it, and the last one starts
 * SpreadJam; boosters start SpreadJam directly. SpreadJam waits for the session's permission,
 * picks its targets and runs one ThrowJamDrop for each. The routines meet in `dropsInFlight_`: the
 * bottle is refilled only when that is back at zero.
 */
#include "board/blocks/CandyFactory.h"

#include <algorithm>

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/chips/SimpleChip.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"

VEX_REGISTER_COMPONENT(CandyFactory);

void CandyFactory::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
    needCreateCandyCount = CreateCount;
    // The event that made the bottle counts as used, so it can't also fill it.
    eventCountBorn = CurrentEventCount();
}

void CandyFactory::Trigger(const char* name) {
    if (auto* a = GetComponent<engine::Animator>()) a->SetTrigger(name);
}

void CandyFactory::BlockCrush(int, int) {
    // Several crushed neighbours in one event fill the bottle once. With a CreateCount of 3 it
    // takes three separate events.
    if (eventCountBorn == CurrentEventCount()) return;
    eventCountBorn = CurrentEventCount();
    CrushedByNearSlot();
}

void CandyFactory::CrushedByNearSlot() {
    PieceSession* g = PieceSession::Current();
    if (g && g->isGameResult) return;
    --needCreateCandyCount;
    // With a count of 3 the hits leave 2, 1 and 0, and the third starts the spread. Later hits go
    // below zero and are dropped here, so no second spread starts before SpreadJam restores the
    // count.
    if (needCreateCandyCount < 0) return;
    Trigger("InputJam");
    SoundSFX::Play(SFXIndex::JamFilling);
    if (needCreateCandyCount == 0) StartCoroutine([this] { return SpreadJam(false, false); });
}

void CandyFactory::SpewCandyByBooster(BoosterType boosterType) {
    // Both boosters throw the doubled number of drops; the hammer also leaves 0.1 s between them.
    // Other booster types do nothing.
    if (boosterType == BoosterType::CandyPack) StartCoroutine([this] { return SpreadJam(true, false); });
    else if (boosterType == BoosterType::Hammer) StartCoroutine([this] { return SpreadJam(true, true); });
}

engine::Routine CandyFactory::SpreadJam(bool isExplode, bool beInterval) {
    int multiply = 1;
    if (isExplode) {
        // A count of zero makes normal hits during this spread fall below zero and be ignored.
        needCreateCandyCount = 0;
        multiply = 2;
    }
    completeBombCandyFactory = false;
    if (auto* a = GetComponent<engine::Animator>()) {
        a->ResetTrigger("InputJam");
        a->SetTrigger("ExplodeJam");
    }
    PieceSession* g = PieceSession::Current();
    PieceBoard* board = PieceBoard::Main();
    if (!g || !board || !board->slotGroup.Get()) {
        // Every way out leaves the factory complete, so the bombing step never waits for ever.
        completeBombCandyFactory = true;
        co_return;
    }
    while (!(PieceSession::Current() && PieceSession::Current()->canBombCandyFactory)) co_await engine::NextFrame{};
    co_await Utils::WaitFor([] { return PieceSession::CanIWait(); }, 0.1f);
    co_await Utils::WaitFor([] { return PieceSession::CanISpewCandyFactory(); }, 0.1f);
    Trigger("EndWating");
    // The session and the board are fetched again after the waits, since either may have gone
    // meanwhile. The count raised here is lowered once all drops have landed.
    if ((g = PieceSession::Current())) ++g->SpewingCandyFactoryCount;
    std::vector<engine::Ref<Slot>> candidates;
    if ((board = PieceBoard::Main()) && board->slotGroup.Get())
        for (SimpleChip* chip : board->slotGroup->GetComponentsInChildren<SimpleChip>(false)) {
            Slot* s = chip->GetSlot();
            // Chips already of the bottle's colour would gain nothing, and cells with a block or
            // marked `isSafeObs` are left alone.
            if (chip->id == SpewCandyID || !s || s->GetBlock() || s->isSafeObs) continue;
            candidates.push_back(s);
        }
    co_await engine::WaitSeconds{engine::Random::Range(0.01f, 0.1f)};
    // Taking the first entries of a shuffled list gives random targets without repeats.
    Utils::Shuffle(candidates);
    lastSpreadDrops = 0;
    // A booster spread with the default 5 wants 10 drops; with only 4 candidates it throws 4, and
    // with none it goes straight on to the refill.
    const int drops = std::min(multiply * SpewCandyCount, static_cast<int>(candidates.size()));
    for (int i = 0; i < drops; ++i) {
        // A cell that vanished since the search is skipped without a substitute, so
        // `lastSpreadDrops` can end below `drops`.
        if (candidates[static_cast<size_t>(i)].Get()) {
            ++lastSpreadDrops;
            StartCoroutine([this, t = candidates[static_cast<size_t>(i)]] { return ThrowJamDrop(t); });
        }
        if (beInterval) co_await engine::WaitSeconds{0.1f};
    }
    while (dropsInFlight_ > 0) co_await engine::NextFrame{};
    // The session may be a new one whose count is still zero, so it is never taken below that.
    if ((g = PieceSession::Current()) && g->SpewingCandyFactoryCount > 0) --g->SpewingCandyFactoryCount;
    needCreateCandyCount = CreateCount;
    co_await Utils::WaitFor([] { return PieceSession::CanIWait(); }, 0.1f);
    completeBombCandyFactory = true;
    if ((g = PieceSession::Current())) g->SetBestMovesNull();
}

engine::Routine CandyFactory::ThrowJamDrop(engine::Ref<Slot> target) {
    Slot* cell = target.Get();
    // Leaves before the counter is raised. After that point each path must reach the decrement at
    // the end, or SpreadJam would wait for ever.
    if (!cell || !cell->GetChip()) co_return;
    ++dropsInFlight_;
    const engine::Vector3 to = cell->transform()->position();
    const engine::Vector3 from = transform()->position() + engine::Vector3{0, 30, -1};
    // The middle point of the curve lies 300 above the higher end: with a start at y 100 and a
    // target at y 40 it is at 400.
    const engine::Vector3 mid{(from.x + to.x) / 2, std::max(from.y, to.y) + 300, 0};
    engine::GameObject* drop = nullptr;
    // The colour id is added to the red effect's value, so the jam effects must stay in colour
    // order in the enum.
    const std::string name = SpawnStringEffect::Get(
        static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::JamShootRed) + SpewCandyID));
    if (engine::PoolManager::HasPool("GameEffect") && engine::PoolManager::GetPool("GameEffect")->HasTemplate(name))
        drop = SpawnStringEffect::GetSpawnEffectObjectJamShoot(SpewCandyID);
    engine::Ref<engine::GameObject> dropRef = drop;
    if (drop) {
        listObjDropEffect.push_back(drop);
        drop->transform()->SetPosition(from);
    }
    SoundSFX::Play(SFXIndex::JamThrowing);
    // The flight takes one second and runs its full time even when no drop object could be made;
    // the chip still changes at its end.
    for (float t = 0; t < 1; t += engine::Time::deltaTime()) {
        if (engine::GameObject* d = dropRef.Get()) d->transform()->SetPosition(Utils::Bezier(t, from, mid, to));
        co_await engine::NextFrame{};
    }
    if (engine::GameObject* d = dropRef.Get()) engine::PoolManager::Despawn(d, 0.5f);
    if ((cell = target.Get())) {
        PlaceEffect(static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::JamSpreadRed) + SpewCandyID), to, 1.9f);
        SoundSFX::Play(SFXIndex::JamDrop);
        // The old chip is remembered before a new one is asked for, because afterwards the cell
        // may hold the new one. If the cell still holds the old chip, it is kept.
        engine::Ref<Chip> old = cell->GetChip();
        if (PieceBoard* board = PieceBoard::Main())
            if (Chip* made = Ask<Chip*>(board->steps.newSimpleChip, nullptr, cell->x, cell->y,
                                        transform()->position(), SpewCandyID))
                made->transform()->SetPosition(to);
        // Replaced, not crushed: no score and no goal.
        if (Chip* o = old.Get(); o && o->gameObject()->activeInHierarchy() && o != cell->GetChip()) {
            // The link to the cell is cut first, so the pooled chip no longer points at a cell
            // that now belongs to another.
            o->parentSlot = nullptr;
            o->ReturnToPool();
        }
    }
    --dropsInFlight_;
}

void CandyFactory::OnDestroy() {
    // Drops still in the air would otherwise stay behind when the bottle goes. Those already back
    // in the pool are passed over.
    for (auto& d : listObjDropEffect)
        if (engine::GameObject* o = d.Get(); o && engine::PoolManager::IsSpawned(o)) engine::PoolManager::Despawn(o);
    listObjDropEffect.clear();
}
