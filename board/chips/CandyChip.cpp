/*
 * Shows a small candy being made, plays its idle trigger, and on a crush frees the cell before the
 * piece goes back to the pool.
 */
#include "board/chips/CandyChip.h"

#include <functional>

#include "board/spawn/SpawnString.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"

VEX_REGISTER_COMPONENT(CandyChip);

void CandyChip::ShowCreateEffect() {
    Chip::ShowCreateEffect();
    // Held for 0.15 s; sprites return after 0.58 s.
    RunMakeEffect(SpawnStringBlockType::SmallCandyMake, 0.15f, 0.43f);
}

void CandyChip::PlayIdleAnimation(AnimationController::IdleAnimationType, const AnimationProperty&) {
    if (aniController) aniController->SetTrigger(AnimationController::IdleAnimationName);
}

void CandyChip::CrushCandyChip() {
    ParentRemove();
    destroing = true;
    ReturnToPool();
}
