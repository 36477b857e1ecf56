/*
 * Gives the plain chip its chameleon form and its destruction. SetPowerupChameleon marks the chip
 * and hangs an idle effect on it, and DoDynamic later asks the board, through an addPowerup step,
 * for a chameleon of another colour on the same slot. OnDespawned strips the form, so a pooled
 * chip does not come back as a chameleon. The destroy routine hides the chip, waits for the drop
 * delay, leaves the slot and returns to the pool.
 */
#include "board/chips/SimpleChip.h"

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(SimpleChip);

void SimpleChip::SetPowerupChameleon() {
    subType = SimpleChipSubType::Chameleon;
    aniType = AnimationController::IdleAnimationType::Chameleon;
    if (engine::GameObject* idle = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ChameleonChipIdle)) {
        idle->transform()->SetParent(transform(), false);
        idle->transform()->SetLocalPosition({});
        idle->transform()->SetLocalEulerAngles({-20, 0, 0});
        // Drawn at 35 times its template's size: the template is sized for that.
        idle->transform()->SetLocalScale({35, 35, 35});
        ObjChameleonIdle = idle;
    }
}

void SimpleChip::DoDynamic() {
    if (subType != SimpleChipSubType::Chameleon) return;
    StartCoroutine([this]() -> engine::Routine {
        if (PieceSession* g = PieceSession::Current()) ++g->chameleonColorChanged;
        if (engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ChameleonChipAction)) {
            eff->transform()->SetPosition(transform()->position() + engine::Vector3{0, -22, 0});
            eff->transform()->SetEulerAngles({0, 180, 0});
            engine::PoolManager::Despawn(eff, chameleonChangeDelay);
        }
        SoundSFX::PlayCap(SFXIndex::ChameleonChangeColor);
        // The colour step goes out 0.4 seconds before the effect is due to despawn: at 0.6 seconds
        // with the default delay of 1. The slot is read after the wait, so a chip that moved
        // meanwhile is changed where it now stands.
        co_await engine::WaitSeconds{chameleonChangeDelay - 0.4f};
        Slot* s = GetSlot();
        PieceBoard* board = PieceBoard::Main();
        if (s && board && board->boardData)
            Tell(board->steps.addPowerup, s->x, s->y, Powerup::Chameleon,
                 board->boardData->GetRandomChipExceptOneColor(id));
    });
}

void SimpleChip::OnDespawned() {
    Chip::OnDespawned();
    subType = SimpleChipSubType::None;
    if (engine::GameObject* idle = ObjChameleonIdle.Get()) {
        if (engine::PoolManager::IsSpawned(idle)) engine::PoolManager::Despawn(idle);
    }
    ObjChameleonIdle = nullptr;
}

engine::Routine SimpleChip::DestroyChipFunction() {
    canMove = false;
    SetIsMatching(true);
    PieceSession* g = PieceSession::Current();
    if (increaseMoveCount && g) Tell(g->steps.increaseMoveCount, 5);
    StopBounceEffect();
    SetSpritesEnabled(false);
    if (engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObjectSimpleChipCrush(id)) {
        eff->transform()->SetPosition(transform()->position());
        engine::PoolManager::Despawn(eff, 1.0f);
    }
    co_await engine::WaitSeconds{PieceSession::BlockDropDelayTime};
    canMove = false;
    ParentRemove();
    SetIsMatching(false);
    ReturnToPool();
    // The session is fetched again because the one read before the wait may no longer be current.
    // No member of the chip is used once it is back in the pool.
    if ((g = PieceSession::Current())) ++g->GemCrushCount;
}
