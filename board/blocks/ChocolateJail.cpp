#include "board/blocks/ChocolateJail.h"

#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotGravity.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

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
    if (destroying || eventCountBorn == CurrentEventCount()) return;
    destroying = true;
    eventCountBorn = CurrentEventCount();
    GameMain* g = GameMain::main.Get();
    if (g) {
        g->PrevThrowCollectItem(CollectBlockType::ChocolateJail);
        // A turn that breaks a jail makes none.
        g->canMakeChocolateJail = false;
    }
    SoundSFX::Play(SFXIndex::ChocolateJailRemove);
    ShowSprites(false);
    if (engine::GameObject* eff = GetCrushPoolObject()) {
        engine::Vector3 p = transform()->position();
        eff->transform()->SetPosition({p.x, p.y, p.z - 1});
        DespawnCrushPoolObject(eff, 1.35f);
    }
    if (g) g->DecreaseCollect(CollectBlockType::ChocolateJail, false);
    StartCoroutine([this]() -> engine::Routine {
        co_await engine::WaitSeconds{ReleaseDelay};
        Crush();
        ReleaseSlot();
        if (SlotGravity* gr = gravity.Get()) gr->SetEnabled(true);
        if (Slot* s = slot.Get())
            if (GameMain* gm = GameMain::main.Get()) gm->CheckRescueGingerMan(s->x, s->y);
        Destroy(gameObject());
    });
}

void ChocolateJail::PlayIdleAnimation(AnimationController::IdleAnimationType, const AnimationProperty&) {}

void ChocolateJail::OnDestroy() {
    if (SlotGravity* g = gravity.Get()) g->SetEnabled(true);
}
