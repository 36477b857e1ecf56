/*
 * Frees a figure from its cell and counts it towards its goal. Rescue starts the removal once; the
 * routine hides the figure, plays its effects, reports the goal and only then gives up the cell,
 * so the cell stays taken while the effect plays.
 */
#include "board/blocks/RescueFriend.h"

#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(RescueFriend);

void RescueFriend::Initialize() {
    if (Slot* s = slot.Get()) {
        s->gravity = false;
        s->RockCandyRemove();
    }
    aniType = AnimationController::IdleAnimationType::GingermanUnderTile;
}

void RescueFriend::PlayIdleAnimation(AnimationController::IdleAnimationType, const AnimationProperty& prop) {
    // A friend on its way out plays no more idles.
    if (!destroying) StaggeredIdlePlay(prop);
}

void RescueFriend::Rescue() {
    if (destroying) return;
    // Set before the routine starts, so a second call returns and the goal is not counted twice.
    destroying = true;
    StartCoroutine([this] { return ProcessBlockCrush(); });
}

engine::Routine RescueFriend::ProcessBlockCrush() {
    PieceSession* g = PieceSession::Current();
    if (g) Tell(g->steps.prevThrowCollectItem, CollectBlockType::RescueFriend);
    ShowSprites(false);
    const engine::Vector3 at = transform()->position();
    engine::GameObject* crush = PlaceEffect(SpawnStringEffectType::RescueFriendCrush, at, 1.0f);
    SoundSFX::Play(SFXIndex::RescueBlockRemove);
    if (crush) {
        // Held as a reference because the effect may be gone after the wait; the throw is then
        // told with null.
        engine::Ref<engine::GameObject> collect = PlaceEffect(SpawnStringEffectType::RescueFriendCollect, at, 0);
        co_await engine::WaitSeconds{1.0f};
        // The session is fetched again, as it may have ended or changed during the second of
        // waiting.
        if ((g = PieceSession::Current())) Tell(g->steps.throwCollectItem, collect.Get(), CollectBlockType::RescueFriend, 0.1f, at);
    } else if (g) {
        // Without its effect the friend still counts, at once.
        Tell(g->steps.decreaseCollect, CollectBlockType::RescueFriend, false);
    }
    Crush();
    ReleaseSlot();
    Destroy(gameObject());
}
