/*
 * Plays the rainbow bomb's make effect and idle animation; the crush itself is handled in
 * Chip::DestroyChip.
 */
#include "board/chips/RainbowBomb.h"

#include "board/PieceSession.h"
#include "board/spawn/SpawnString.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ParticleSystem.h"

VEX_REGISTER_COMPONENT(RainbowBomb);


void RainbowBomb::ShowCreateEffect() {
    Chip::ShowCreateEffect();
    // The bomb can move after 0.15 s and shows its sprites after 0.7 s.
    RunMakeEffect(SpawnStringBlockType::RainbowBombMake, 0.15f, 0.55f);
}

void RainbowBomb::PlayIdleAnimation(AnimationController::IdleAnimationType, const AnimationProperty& prop) {
    if (aniController) {
        aniController->SetTrigger(AnimationController::IdleAnimationName);
        if (!prop.isLoop) {
            float t = prop.time;
            // A single play is stopped after prop.time seconds; the animator is checked again
            // after the wait.
            StartCoroutine([this, t]() -> engine::Routine {
                co_await engine::WaitSeconds{t};
                if (aniController) aniController->SetTrigger(AnimationController::IdleStopAnimationName);
            });
        }
    }
    if (!prop.isLoop)
        for (auto* ps : GetComponentsInChildren<engine::ParticleSystem>(false)) ps->Play();
}

