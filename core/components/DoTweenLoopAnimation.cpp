/*
 * Restarts the object's tween animation over and over, waiting the delay before each restart, the
 * first included.
 */
#include "core/components/DoTweenLoopAnimation.h"

#include "core/components/TweenAnimation.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(DoTweenLoopAnimation);

void DoTweenLoopAnimation::Start() {
    if (!GetComponent<TweenAnimation>()) return;
    StartCoroutine([this] { return Loop(); });
}

engine::Routine DoTweenLoopAnimation::Loop() {
    engine::Ref<TweenAnimation> animation = GetComponent<TweenAnimation>();
    while (true) {
        co_await engine::WaitSeconds{delay};
        // Looked up again after each wait, since the animation may have been destroyed meanwhile;
        // the loop then ends.
        TweenAnimation* a = animation.Get();
        if (!a) co_return;
        a->Restart();
    }
}
