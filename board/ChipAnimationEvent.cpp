#include "board/ChipAnimationEvent.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"

VEX_REGISTER_COMPONENT(ChipAnimationEvent);

void ChipAnimationEvent::PlayAnimation(const std::string& name) {
    if (!aniComponent) aniComponent = GetComponent<engine::Animator>();
    // The animator has no blending, so the cross-fade ends in the clip at once.
    if (engine::Animator* a = aniComponent.Get()) a->Play(name);
}
