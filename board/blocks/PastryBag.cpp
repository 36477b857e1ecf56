/*
 * Runs a bag that stays on its cell and now and then puts a chocolate jail over a random free
 * chip. ShotChocolate plays one turn: it pays off a stun, clears the stun loop, counts, and hands
 * over to DoShotChocolate once the count is reached. Ordinary hits lead to StunnedByCrush, the
 * hammer to CrushByMagicHammer, which leaves a wreck for good. These routines overlap in time and
 * steer each other through isStunned, isCrushed and shooting_, so a hammer blow during a shot is
 * only noted and carried out when the shot is over.
 */
#include "board/blocks/PastryBag.h"

#include <vector>

#include "board/BoosterRules.h"
#include "board/ContentAssistant.h"
#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/blocks/ChocolateJail.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotGravity.h"
#include "board/chips/SimpleChip.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(PastryBag);


void PastryBag::Initialize() {
    // The offset is added to the current position, so a second call would shift the bag again.
    transform()->SetPosition(transform()->position() + PosOffset);
    if (Slot* s = slot.Get()) s->gravity = false;
    aniType = AnimationController::IdleAnimationType::PastryBag;
}

engine::Vector3 PastryBag::EffectPos() const { return transform()->position() + effectPosOffset; }

void PastryBag::BlockCrush(int, int) {
    // The bag stays and keeps its code: a hammer tells it apart by its type.
    // The hammer's own crush of the bag follows from its booster step.
    if (isCrushed || booster_rules::hammerInUse) return;
    StunnedByCrush();
}

void PastryBag::CrushByBooster(BoosterType boosterType) {
    if (boosterType != BoosterType::Hammer) return;
    StartCoroutine([this] { return CrushByMagicHammer(); });
}

void PastryBag::StunnedByCrush() {
    // Set before the early return: a hit during a shot, or while the loop effect already shows,
    // plays nothing new but still costs the next turn.
    isStunned = true;
    if (shooting_ || mObjCrushedEffect.Get()) return;
    ShowSprites(false);
    PlaceEffect(SpawnStringEffectType::PastryBagStunStart, EffectPos(), 0.583f);
    SoundSFX::Play(SFXIndex::PastryBagStun);
    StartCoroutine([this]() -> engine::Routine {
        co_await engine::WaitSeconds{0.583f};
        // The hammer may have struck during the wait; its own effects then own the bag's look, and
        // a loop started here would lie over them.
        if (!isStunned || isCrushed) co_return;
        mObjCrushedEffect = PlaceEffect(SpawnStringEffectType::PastryBagStunLoop, EffectPos(), 0);
        // Without a loop effect the bag shows itself again at once.
        if (!mObjCrushedEffect.Get()) ShowSprites(true);
    });
}

// Callers wait 0.15 seconds afterwards, the life of the end effect, before they change the bag's
// look.
void PastryBag::EndStunLoop() {
    // The loop effect goes back to its pool and the reference with it.
    if (engine::GameObject* loop = mObjCrushedEffect.Get()) {
        engine::PoolManager::Despawn(loop);
        PlaceEffect(SpawnStringEffectType::PastryBagStunEnd, EffectPos(), 0.15f);
    }
    mObjCrushedEffect = nullptr;
}

engine::Routine PastryBag::ShotChocolate() {
    if (isCrushed) co_return;
    // The stunned turn ends here without being counted. The loop effect stays up until the
    // following turn, which removes it and then counts as usual.
    if (isStunned) {
        isStunned = false;
        co_return;
    }
    if (mObjCrushedEffect.Get()) {
        EndStunLoop();
        co_await engine::WaitSeconds{0.15f};
        ShowSprites(true);
    }
    // The old value is compared: with makeTurnCount 2 the turns read 0, 1 and 2, so the third one
    // shoots and the count restarts at 0.
    const int c = currentTurnCount++;
    if (c < makeTurnCount) co_return;
    // Reset before the shot, so a shot that finds no target also waits a full round for its next
    // try.
    currentTurnCount = 0;
    shooting_ = true;
    co_await DoShotChocolate();
    shooting_ = false;
    // A hammer blow during the shot only set isCrushed and returned; the wrecking it put off
    // happens now that shooting_ is false.
    if (isCrushed) co_await CrushByMagicHammer();
}

engine::Routine PastryBag::DoShotChocolate() {
    PieceBoard* board = PieceBoard::Main();
    ContentAssistant* content = ContentAssistant::main.Get();
    if (!board || !board->boardData || !board->slotGroup.Get() || !content) co_return;
    MapBoardData& d = *board->boardData;
    std::vector<Slot*> candidates;
    for (SimpleChip* chip : board->slotGroup->GetComponentsInChildren<SimpleChip>(false)) {
        Slot* s = chip->GetSlot();
        // Both the live block on the slot and the code in the board data must leave the cell free.
        if (!s || s->GetBlock()) continue;
        const IBlockType code = d.blocks(s->x, s->y);
        if (code == IBlockType::ChocolateJail || code == IBlockType::GreenSlime || code == IBlockType::GreenSlimeChild)
            continue;
        // Cells with a rail or a tunnel, and below those that are keys of the two generator maps,
        // are no targets.
        if ((d.rail.InRange(s->x, s->y) && d.rail(s->x, s->y)) || d.tunnel(s->x, s->y) != 0) continue;
        const BoardPosition pos(s->x, s->y);
        if (board->dicGeneratorDrop.ContainsKey(pos) || board->dicGeneratorSpecialDrop.ContainsKey(pos)) continue;
        candidates.push_back(s);
    }
    if (candidates.empty()) co_return;
    Utils::Shuffle(candidates);
    Slot* target = candidates.front();
    engine::GameObject* obj = content->GetItem("ChocolateJail", target->transform()->position());
    auto* jail = obj ? obj->GetComponent<ChocolateJail>() : nullptr;
    if (!jail) {
        // An item without the jail component is of no use here and is destroyed, or it would stay
        // on the board without a slot.
        if (obj) Destroy(obj);
        co_return;
    }
    obj->SetName("ChocolateJail_" + std::to_string(target->x) + "x" + std::to_string(target->y));
    jail->blockType = IBlockType::ChocolateJail;
    jail->slot = target;
    // The jail takes the cell before the first wait, so the cell is occupied during the whole
    // animation; only its sprites stay hidden until the end.
    target->SetBlock(jail);
    jail->Initialize();
    jail->ShowSprites(false);
    lastJail = jail;
    // The waits below give the slot time to disappear, so it is looked up again through this
    // reference instead of the raw pointer.
    engine::Ref<Slot> targetRef = target;

    PieceSession* g = PieceSession::Current();
    // Play is halted and drops are locked for the length of the shot, about 2.75 seconds of waits.
    // The same two flags are turned back at the end, so an exit added in between must restore them
    // too.
    if (g) g->isPlaying = false, g->isLockDrop = true;
    ShowSprites(false);
    PlaceEffect(SpawnStringEffectType::PastryBagAction, EffectPos(), 1.667f);
    SoundSFX::Play(SFXIndex::PastryBagAction, false, 0.416f);
    co_await engine::WaitSeconds{0.567f};
    // The drop's flight is only a picture; the jail stands already.
    if (engine::GameObject* drop = PlaceEffect(SpawnStringEffectType::ThrowingChocolateDrop,
                                               transform()->position() + engine::Vector3{0, 30, -1}, 0)) {
        const engine::Vector3 from = drop->transform()->position(), to = target->transform()->position();
        // The middle point of the curve lies 300 above the higher end: from y 100 to y -200 it
        // sits at y 400.
        const engine::Vector3 mid{(from.x + to.x) / 2, std::max(from.y, to.y) + 300, 0};
        engine::Ref<engine::GameObject> dropRef = drop;
        // The flight has its own routine so that the shot's timing runs on beside it. It takes
        // about one second and so fits into the 1.08 second wait below.
        StartCoroutine([dropRef, from, mid, to]() -> engine::Routine {
            for (float t = 0; t < 1; t += engine::Time::deltaTime()) {
                if (engine::GameObject* o = dropRef.Get()) o->transform()->SetPosition(Utils::Bezier(t, from, mid, to));
                co_await engine::NextFrame{};
            }
            if (engine::GameObject* o = dropRef.Get()) engine::PoolManager::Despawn(o, 0.5f);
        });
    }
    co_await engine::WaitSeconds{1.08f};
    if (!isCrushed) ShowSprites(true);
    co_await engine::WaitSeconds{0.02f};
    if (Slot* t = targetRef.Get())
        PlaceEffect(SpawnStringEffectType::ChocolateJailMake, t->transform()->position() + engine::Vector3{0, -34, -1}, 1.083f);
    SoundSFX::Play(SFXIndex::PastryBagChocolateJailCreate, false, 0.333f);
    co_await engine::WaitSeconds{1.083f};
    // The jail may have been broken while it was still hidden; one that is going must not be shown
    // again.
    if (BlockInterface* j = lastJail.Get(); j && !j->destroying) j->ShowSprites(true);
    if ((g = PieceSession::Current())) g->isPlaying = true, g->isLockDrop = false;
    SlotGravity::Reshading();
}

engine::Routine PastryBag::CrushByMagicHammer() {
    // Set before the shooting check, since ShotChocolate reads it after the shot to finish the
    // kill.
    isCrushed = true;
    if (shooting_) co_return;
    if (mObjCrushedEffect.Get()) {
        EndStunLoop();
        co_await engine::WaitSeconds{0.15f};
    }
    ShowSprites(false);
    if (engine::GameObject* eff = PlaceEffect(SpawnStringEffectType::PastryBagDamaged, EffectPos(), 0.833f))
        eff->transform()->SetParent(transform(), true);
    co_await engine::WaitSeconds{0.833f};
    objCrushedEffect = PlaceEffect(SpawnStringEffectType::PastryBagCrushed, EffectPos(), 0);
    // The wreck effect stands in for the hidden bag; without it the bag's own sprites come back so
    // that the cell does not look empty.
    if (engine::GameObject* wreck = objCrushedEffect.Get()) wreck->transform()->SetParent(transform(), true);
    else ShowSprites(true);
}
