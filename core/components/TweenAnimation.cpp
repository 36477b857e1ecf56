/*
 * Builds one engine tween from the component's fields and lets Play, Pause, Restart and Rewind
 * drive it. All of these but Pause go through CreateTween first, so they also work before Start
 * has run; Start then finds the tween active and leaves it as it is. A failed build is remembered
 * in failed_, after which those calls do nothing.
 */
#include "core/components/TweenAnimation.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/TweenAccess.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(TweenAnimation);

namespace {

// Returns the first component that implements AlphaAccess, so with two of them on the object only
// the earlier one fades.
engine::AlphaAccess* FindAlpha(engine::GameObject* go) {
    for (const auto& c : go->components())
        if (auto* a = dynamic_cast<engine::AlphaAccess*>(c.get())) return a;
    return nullptr;
}

}  // namespace

bool TweenAnimation::CreateTween() {
    if (tween_.IsActive()) return true;
    if (failed_) return false;
    engine::Transform* t = transform();
    engine::Tween made;
    const char* problem = nullptr;
    switch (animationType) {
        case AnimationType::None: problem = "no animation type"; break;
        case AnimationType::Move: made = engine::Tweens::Move(t, endValueV3, duration); break;
        case AnimationType::LocalMove: made = engine::Tweens::LocalMove(t, endValueV3, duration); break;
        case AnimationType::Rotate: made = engine::Tweens::Rotate(t, endValueV3, duration, rotateMode); break;
        case AnimationType::LocalRotate:
            made = engine::Tweens::LocalRotate(t, endValueV3, duration, rotateMode);
            break;
        case AnimationType::Scale: made = engine::Tweens::Scale(t, endValueV3, duration); break;
        case AnimationType::AnchorPos:
            if (engine::RectTransform* rt = gameObject()->rectTransform())
                made = engine::Tweens::AnchorPos(rt, engine::Vector2(endValueV3.x, endValueV3.y), duration);
            else
                problem = "anchored position on an object without a rect transform";
            break;
        case AnimationType::Fade:
            if (engine::AlphaAccess* a = FindAlpha(gameObject()))
                made = engine::Tweens::Fade(a, endValueFloat, duration);
            else
                problem = "fade on an object with nothing to fade";
            break;
    }
    // A type outside the switch leaves made empty and problem null, so the message falls back to
    // the type's number.
    if (!made.IsActive()) {
        failed_ = true;
        engine::Log::Error("TweenAnimation on \"" + gameObject()->name() + "\": " +
                           (problem ? problem : "unknown animation type " +
                                                    std::to_string(static_cast<int>(animationType))));
        return false;
    }
    // With auto-kill on, a completed tween would go inactive and the next Restart would build
    // another from wherever the object then stands.
    made.SetDelay(delay).SetLoops(loops, loopType).SetUpdate(ignoreTimeScale).SetAutoKill(false);
    if (easeType == engine::Ease::Curve && !easeCurve.empty())
        made.SetEase(easeCurve);
    else
        made.SetEase(easeType);
    // From makes the end value the starting point and the object's present value the goal. It
    // takes isRelative itself, so SetRelative is needed only for the ordinary direction.
    if (isFrom)
        made.From(isRelative);
    else if (isRelative)
        made.SetRelative(true);
    tween_ = made;
    return true;
}

void TweenAnimation::Start() {
    if (tween_.IsActive()) return;  // restarted before it started
    if (CreateTween() && !autoPlay) tween_.Pause();
}

// The tween works on this object's transform or alpha component, so it must not outlive them.
void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::Play() {
    if (CreateTween()) tween_.Play();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Restart() {
    if (CreateTween()) tween_.Restart(true);
}

void TweenAnimation::Rewind() {
    if (CreateTween()) tween_.Rewind();
}
