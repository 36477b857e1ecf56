/*
 * Crows occupy a cell, leave after one hit and move by trading places with a plain chip beside
 * them. MoveCrow starts the virtual DoMoveCrow: a Crow only hops, while a MagicalCrow waits out
 * the hop and then jails a random chip. Board data changes at once and the tweens only catch up,
 * so other code sees the new cells immediately. Two flags on the chip, read in IsFreePlainChip,
 * keep crows from choosing one that is already in use.
 */
#include "board/blocks/Crow.h"

#include <vector>

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/blocks/ChocolateJail.h"
#include "board/cells/Slot.h"
#include "board/ContentAssistant.h"
#include "board/cells/SlotForChip.h"
#include "board/cells/SlotGenerator.h"
#include "board/chips/SimpleChip.h"
#include "board/spawn/SpawnString.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(Crow);
VEX_REGISTER_COMPONENT(MagicalCrow);

namespace {
// A plain chip at rest on a cell without a block, which a crow may take the place of or jail.
bool IsFreePlainChip(Slot* s) {
    // A null cell is refused here, so callers can pass a missing neighbour straight in.
    if (!s || s->GetBlock() || !s->canBeCrush) return false;
    Chip* c = s->GetChip();
    return c && dynamic_cast<SimpleChip*>(c) && c->chipType == ChipType::SimpleChip && !c->destroing &&
           !c->isLockOnCrowMove && !c->targetAttakMagicCrow;
}

void PlaceCrowEffect(SpawnStringGamePlayingType type, const engine::Vector3& at, float life) {
    if (!engine::PoolManager::HasPool("GamePlaying")) return;
    const std::string name = SpawnStringGamePlaying::Get(type);
    engine::ObjectPool* pool = engine::PoolManager::GetPool("GamePlaying");
    // Without the pool or the template the effect is just left out; the crow's move or removal
    // goes on.
    if (!pool || !pool->HasTemplate(name)) return;
    if (engine::GameObject* eff = SpawnStringGamePlaying::GetSpawnObject(type)) {
        eff->transform()->SetPosition({at.x, at.y, at.z - 1});
        engine::PoolManager::Despawn(eff, life);
    }
}
}  // namespace

void Crow::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
    eventCountBorn = CurrentEventCount();
    // The kind comes from `blockType`, so that must be set before Initialize runs.
    aniType = blockType == IBlockType::MagicalCrow ? AnimationController::IdleAnimationType::MagicalCrow
                                                   : AnimationController::IdleAnimationType::Crow;
}

void Crow::BlockCrush(int, int) {
    // A crow can't be removed by the event in which it was set up, nor twice.
    if (destroying || eventCountBorn == CurrentEventCount()) return;
    eventCountBorn = CurrentEventCount();
    destroying = true;
    PlaceCrowEffect(Goal() == CollectBlockType::Crow ? SpawnStringGamePlayingType::CrowRemove
                                                 : SpawnStringGamePlayingType::MagicalCrowRemove,
                transform()->position(), 1.0f);
    if (PieceSession* g = PieceSession::Current()) Tell(g->steps.decreaseCollect, Goal(), true);
    // Taken off the board's list before it is destroyed, so the list keeps no entry for a crow
    // that has left.
    if (PieceBoard* b = PieceBoard::Main()) std::erase(b->listCrowBlock, engine::Ref<Crow>(this));
    // Crush clears the grid code at the crow's current cell, which Hop keeps up to date in `slot`.
    Crush();
    ReleaseSlot();
    Destroy(gameObject());
}

void Crow::MoveCrow() {
    StartCoroutine([this] { return DoMoveCrow(); });
}

bool Crow::Hop() {
    Slot* from = slot.Get();
    if (!from || destroying) return false;
    std::vector<Slot*> options;
    // Only the straight neighbours count. A crow with no free plain chip beside it stays where it
    // is and Hop returns false.
    for (Side side : Utils::straightSides)
        if (Slot* n = from->NearSlot(side); IsFreePlainChip(n)) options.push_back(n);
    if (options.empty()) return false;
    Slot* to = options[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(options.size())))];
    Chip* chip = to->GetChip();
    // Locked before the swap, so another crow moving in the same turn passes this chip over until
    // its slide ends.
    chip->isLockOnCrowMove = true;
    // The two swap cells at once; the pictures follow in the hop's time.
    to->SetChip(nullptr);
    // The target was emptied first, so the chip is never entered in two cells. Gravity follows the
    // block: the cell left behind gets it back, and the new one loses it below.
    from->SetBlock(nullptr);
    from->gravity = true;
    from->SetChip(chip);
    slot = to;
    to->SetBlock(this);
    to->gravity = false;
    // Shown at the cell the crow has just left, for as long as the slide takes.
    PlaceCrowEffect(Goal() == CollectBlockType::Crow ? SpawnStringGamePlayingType::CrowMove
                                                 : SpawnStringGamePlayingType::MagicalCrowMove,
                from->transform()->position(), PieceSession::CrowMovingTime);
    engine::Tweens::Move(transform(), to->transform()->position(), PieceSession::CrowMovingTime);
    // The chip may be gone before the slide ends, so the callback holds a reference it can test
    // instead of a bare pointer.
    engine::Ref<Chip> held = chip;
    engine::Tweens::Move(chip->transform(), from->transform()->position(), PieceSession::CrowMovingTime)
        .OnComplete([held] {
            if (Chip* c = held.Get()) c->isLockOnCrowMove = false;
        });
    return true;
}

engine::Routine Crow::DoMoveCrow() {
    Hop();
    co_return;
}

engine::Routine MagicalCrow::DoMoveCrow() {
    Hop();
    // Matches the length of the slide, so the attack comes after the landing. It follows even when
    // Hop found no place to go.
    co_await engine::WaitSeconds{PieceSession::CrowMovingTime};
    AttackChip();
}

bool MagicalCrow::AttackChip() {
    PieceBoard* board = PieceBoard::Main();
    ContentAssistant* content = ContentAssistant::main.Get();
    // Asked again here because the crow may have been hit during the wait.
    if (!board || !content || destroying) return false;
    std::vector<Slot*> options;
    for (Slot* s : board->AllSlots()) {
        // Cells that generate chips are never jailed, whether marked by the flag or by the
        // component.
        if (s->generator || s->GetComponent<SlotGenerator>()) continue;
        if (IsFreePlainChip(s)) options.push_back(s);
    }
    if (options.empty()) return false;
    Slot* target = options[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(options.size())))];
    target->GetChip()->targetAttakMagicCrow = true;
    engine::GameObject* obj = content->GetItem("ChocolateJail", target->transform()->position());
    auto* jail = obj ? obj->GetComponent<ChocolateJail>() : nullptr;
    if (!jail) {
        // An item without the jail component is of no use here and must not stay on the board.
        if (obj) Destroy(obj);
        return false;
    }
    obj->SetName("ChocolateJail_" + std::to_string(target->x) + "x" + std::to_string(target->y));
    jail->blockType = IBlockType::ChocolateJail;
    // The cell is set before Initialize, which does nothing without one. Initialize then stops
    // gravity there and notes the event, so the same event can't break the new jail.
    jail->slot = target;
    target->SetBlock(jail);
    jail->Initialize();
    PlaceCrowEffect(SpawnStringGamePlayingType::MagicalCrowAttackedBlock, target->transform()->position(), 0.8f);
    // From here the jail on the cell is enough to make IsFreePlainChip refuse it, so the mark can
    // go.
    if (Chip* c = target->GetChip()) c->targetAttakMagicCrow = false;
    // Counts only attacks that really placed a jail; the early returns above leave it unchanged.
    if (PieceSession* g = PieceSession::Current()) ++g->magicalCrowHitCount;
    return true;
}
