/*
 * Plays and reports the arrival of a candy in a hole that ordinary hits leave unchanged. GoalIn
 * starts one routine per candy; it announces the collection, shows the splash at the hole, starts
 * the throw towards the goal counter and plays the finish there when the flight time is over. The
 * routine keeps its values in locals, so several arrivals can overlap.
 */
#include "board/blocks/Pocket.h"

#include "board/PieceSession.h"
#include "board/SessionOutlet.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(Pocket);

void Pocket::Awake() {
    BlockInterface::Awake();
    blockType = IBlockType::Pocket;
}

void Pocket::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
}

void Pocket::GoalIn(Side direction) {
    StartCoroutine([this, direction] { return ProcessGoalInEffect(direction); });
}

engine::Routine Pocket::ProcessGoalInEffect(Side direction) {
    PieceSession* g = PieceSession::Current();
    // Without a session there is no goal to count, so not even the splash is played.
    if (!g) co_return;
    Tell(g->steps.prevThrowCollectItem, CollectBlockType::PocketCandy);
    const engine::Vector3 at = transform()->position();
    switch (direction) {
        // The effects are named after the side the candy comes in from, the opposite of its
        // movement: one moving towards Top enters at the bottom.
        case Side::Top: PlaceEffect(SpawnStringEffectType::PocketGoalInBottom, at, 1.667f); break;
        case Side::Bottom: PlaceEffect(SpawnStringEffectType::PocketGoalInTop, at, 1.667f); break;
        case Side::Right: PlaceEffect(SpawnStringEffectType::PocketGoalInLeft, at, 1.667f); break;
        case Side::Left: PlaceEffect(SpawnStringEffectType::PocketGoalInRight, at, 1.667f); break;
        default: break;
    }
    const engine::Vector3 target =
        Ask(sessionOutlet.hud.goalCounterPosition, engine::Vector3{}, CollectBlockType::PocketCandy);
    SoundSFX::Play(SFXIndex::PocketballGoalIn);
    engine::GameObject* fly = nullptr;
    const std::string name = SpawnStringGamePlaying::Get(SpawnStringGamePlayingType::PocketCollect);
    // Pool and template are checked before spawning; if either is missing, fly stays null and the
    // throw goes on without a picture.
    if (engine::PoolManager::HasPool("GamePlaying") && engine::PoolManager::GetPool("GamePlaying")->HasTemplate(name))
        fly = SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType::PocketCollect);
    if (fly) {
        fly->transform()->SetPosition(at);
        // Pooled objects are used again, so a scale left from an earlier flight must not carry
        // over.
        fly->transform()->SetLocalScale({1, 1, 1});
    }
    const float t = PieceSession::CalculateThrowingTime(at, target);
    // The last argument is 0.15 less than the flight time but not below zero: a flight of 0.1
    // gives 0.
    SoundSFX::Play(SFXIndex::PocketballReachedTarget, false, std::max(0.0f, t - 0.15f));
    // The throw counts the goal when it lands, with or without a picture.
    Tell(g->steps.throwCollectItem, fly, CollectBlockType::PocketCandy, 0.1f, at);
    co_await engine::WaitSeconds{t};
    PlaceEffect(SpawnStringEffectType::PocketCollectFinish, target, 0.8f);
}
