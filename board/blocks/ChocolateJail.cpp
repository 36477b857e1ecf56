/*
 * Keeps a cell's chip in place by switching off both the cell's gravity flag and its SlotGravity
 * component. BlockCrush reports the goal and hides the jail at once, while a routine gives the
 * cell back after ReleaseDelay. Idle wake-ups only set an animator trigger, spaced by a counter
 * that the jails share.
 */
#include "board/blocks/ChocolateJail.h"

#include <vector>

#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotGravity.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"

VEX_REGISTER_COMPONENT(ChocolateJail);

void ChocolateJail::Initialize() {
    Slot* s = slot.Get();
    if (!s) return;
    gravity = s->slotGravity.Get();
    s->gravity = false;
    if (SlotGravity* g = gravity.Get()) g->SetEnabled(false);
    aniType = AnimationController::IdleAnimationType::ChocolateJail;
    eventCountBorn = CurrentEventCount();
}

void ChocolateJail::BlockCrush(int, int) {
    // `destroying` stops a second hit during the release delay, and the event count stops the
    // event that made the jail from breaking it.
    if (destroying || eventCountBorn == CurrentEventCount()) return;
    destroying = true;
    eventCountBorn = CurrentEventCount();
    PieceSession* g = PieceSession::Current();
    if (g) {
        Tell(g->steps.prevThrowCollectItem, CollectBlockType::ChocolateJail);
        // A turn that breaks a jail makes none.
        g->canMakeChocolateJail = false;
    }
    SoundSFX::Play(SFXIndex::ChocolateJailRemove);
    // Only the picture goes now. The block keeps its cell for another half second, so the chip
    // stays locked until then.
    ShowSprites(false);
    if (engine::GameObject* eff = GetCrushPoolObject()) {
        engine::Vector3 p = transform()->position();
        eff->transform()->SetPosition({p.x, p.y, p.z - 1});
        DespawnCrushPoolObject(eff, 1.35f);
    }
    if (g) Tell(g->steps.decreaseCollect, CollectBlockType::ChocolateJail, false);
    StartCoroutine([this]() -> engine::Routine {
        co_await engine::WaitSeconds{ReleaseDelay};
        // The grid code and the cell are cleared before the rescue check is told, so it finds the
        // cell free. Destroy comes last because the steps before it still use this component.
        Crush();
        ReleaseSlot();
        if (SlotGravity* gr = gravity.Get()) gr->SetEnabled(true);
        if (Slot* s = slot.Get())
            if (PieceSession* gm = PieceSession::Current()) Tell(gm->steps.checkRescueGingerMan, s->x, s->y);
        Destroy(gameObject());
    });
}

void ChocolateJail::PlayIdleAnimation(AnimationController::IdleAnimationType, const AnimationProperty& prop) {
    auto* anim = GetComponent<engine::Animator>();
    // A count of -1 asks for one immediate play, which is not added to `idlePlays`.
    if (prop.numOfAniObj == -1) {
        if (anim) anim->SetTrigger(AnimationController::IdleAnimationName);
        return;
    }
    ++idlePlays;
    if (!anim) return;
    // Each woken jail starts a little after the one before; the steps are taken now, so the
    // routine keeps no hold on the queue entry.
    std::vector<int> steps;
    // With `aniCount` at 2 and two plays the steps are 3 and 4. The waits add up, so the triggers
    // come 3 and then 7 terms after the start.
    for (int i = 0; i < prop.numOfAni; ++i) steps.push_back(++prop.aniCount);
    StartCoroutine([this, steps]() -> engine::Routine {
        for (int k : steps) {
            co_await engine::WaitSeconds{AnimationController::AnimationTerm * static_cast<float>(k)};
            if (auto* a = GetComponent<engine::Animator>()) a->SetTrigger(AnimationController::IdleAnimationName);
        }
    });
}

void ChocolateJail::OnDestroy() {
    // Also covers a jail removed without a crush, which would otherwise leave the component
    // switched off.
    if (SlotGravity* g = gravity.Get()) g->SetEnabled(true);
}
