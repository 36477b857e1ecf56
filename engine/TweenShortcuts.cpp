/*
 * Builds tweens for transforms, rect transforms and the alpha, colour and fill interfaces. Each
 * public shortcut goes through a helper that makes a core with NewOn or NewOnAccess, then gives it
 * a `get` and a `set` closure that read and write the animated property. Tweens towards an end
 * value store it in `given`; shakes and punches store a strength and their oscillation settings
 * instead. A null target yields an empty Tween, so code that adjusts the core afterwards has to
 * test it first. The closures hold bare pointers, so the target must exist whenever they run.
 */
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/TweenAccess.h"
#include "engine/TweenCore.h"

namespace engine {

using detail::TweenCore;
using detail::TweenKind;
using detail::ToV2;
using detail::ToV3;
using detail::TweenValue;

namespace {


// A value tween on a component; a null component gives a handle that does nothing.
std::shared_ptr<TweenCore> NewOn(Component* c, TweenKind kind, uint8_t dims, float duration) {
    // The callers turn this null into an empty Tween before they touch any core field.
    if (!c) return nullptr;
    auto core = detail::NewCore(kind, dims);
    // A negative duration becomes 0. With the constant as first argument NaN gives 0 too, because
    // 0 < NaN is false and std::max then returns its first argument.
    core->duration = std::max(0.0f, duration);
    detail::SetObjectTarget(*core, c, c->gameObject());
    return core;
}

// The same for an interface that may or may not sit on an engine object.
template <class I>
std::shared_ptr<TweenCore> NewOnAccess(I* access, uint8_t dims, float duration) {
    // Tested before the casts below and before a caller builds closures that would dereference the
    // pointer.
    if (!access) return nullptr;
    auto core = detail::NewCore(TweenKind::Value, dims);
    core->duration = std::max(0.0f, duration);
    // A cast sideways, from the interface to whatever class implements it. Component has to be
    // tried before Object: a component is an Object as well, so the other order would take the
    // second branch and lose its game object.
    if (auto* component = dynamic_cast<Component*>(access)) {
        detail::SetObjectTarget(*core, component, component->gameObject());
    } else if (auto* object = dynamic_cast<Object*>(access)) {
        detail::SetObjectTarget(*core, object, nullptr);
    } else {
        // With no engine object behind the interface, its address is all there is to identify the
        // target by.
        core->targetKey = access;
    }
    return core;
}

// Selects which property of a transform is animated, and with it the get/set pair that
// TransformTween installs.
enum class Place { World, Local, Scale, WorldAngles, LocalAngles };

// Shared by the move, scale and rotate shortcuts. `mask` says which components of `to` are meant;
// the single-axis shortcuts put 0 in the others, so those zeros are fillers and not end values.
Tween TransformTween(Transform* t, Place place, const Vector3& to, float duration, uint8_t mask,
                     bool snapping) {
    auto core = NewOn(t, TweenKind::Value, 3, duration);
    if (!core) return Tween();
    core->given = detail::ToValue(to);
    core->axisMask = mask;
    core->snapping = snapping;
    // Both closures of a case must use the same space: reading a local value and writing it back
    // as a world one would make a parented object jump.
    switch (place) {
        case Place::World:
            core->get = [t] { return detail::ToValue(t->position()); };
            core->set = [t](const TweenValue& v) { t->SetPosition(ToV3(v)); };
            break;
        case Place::Local:
            core->get = [t] { return detail::ToValue(t->localPosition()); };
            core->set = [t](const TweenValue& v) { t->SetLocalPosition(ToV3(v)); };
            break;
        case Place::Scale:
            core->get = [t] { return detail::ToValue(t->localScale()); };
            core->set = [t](const TweenValue& v) { t->SetLocalScale(ToV3(v)); };
            break;
        case Place::WorldAngles:
            core->get = [t] { return detail::ToValue(t->eulerAngles()); };
            core->set = [t](const TweenValue& v) { t->SetEulerAngles(ToV3(v)); };
            // Marks the three numbers as Euler angles. Only the two angle cases set it, and Rotate
            // and LocalRotate add the rotate mode once the core is returned.
            core->rotation = true;
            break;
        case Place::LocalAngles:
            core->get = [t] { return detail::ToValue(t->localEulerAngles()); };
            core->set = [t](const TweenValue& v) { t->SetLocalEulerAngles(ToV3(v)); };
            core->rotation = true;
            break;
    }
    return Tween(core);
}

// Selects the rect transform property, as Place does for transforms.
enum class RectValue { Anchored, Size };

// The two-component counterpart of TransformTween: the core is made with 2 dimensions, so masks
// here use only kX and kY.
Tween RectTween(RectTransform* t, RectValue what, const Vector2& to, float duration, uint8_t mask,
                bool snapping) {
    auto core = NewOn(t, TweenKind::Value, 2, duration);
    if (!core) return Tween();
    core->given = detail::ToValue(to);
    core->axisMask = mask;
    core->snapping = snapping;
    if (what == RectValue::Anchored) {
        core->get = [t] { return detail::ToValue(t->anchoredPosition()); };
        core->set = [t](const TweenValue& v) { t->SetAnchoredPosition(ToV2(v)); };
    } else {
        core->get = [t] { return detail::ToValue(t->sizeDelta()); };
        core->set = [t](const TweenValue& v) { t->SetSizeDelta(ToV2(v)); };
    }
    return Tween(core);
}

// Base for shakes and punches. It sets no end value and no mask; the caller fills in strength,
// vibrato and the rest on the returned core. `scale` chooses local scale, otherwise the local
// position is animated.
Tween PathTween(Transform* t, TweenKind kind, bool scale, float duration) {
    auto core = NewOn(t, kind, 3, duration);
    if (!core) return Tween();
    if (scale) {
        core->get = [t] { return detail::ToValue(t->localScale()); };
        core->set = [t](const TweenValue& v) { t->SetLocalScale(ToV3(v)); };
    } else {
        core->get = [t] { return detail::ToValue(t->localPosition()); };
        core->set = [t](const TweenValue& v) { t->SetLocalPosition(ToV3(v)); };
    }
    return Tween(core);
}

// One bit per axis, so masks combine with |: kX | kY is 3, and kXYZ is 1 + 2 + 4 = 7.
constexpr uint8_t kX = 1, kY = 2, kZ = 4, kXYZ = 7;

}  // namespace

Tween Tweens::Move(Transform* t, const Vector3& to, float d, bool snapping) {
    return TransformTween(t, Place::World, to, d, kXYZ, snapping);
}
// Only x counts: with `to` = 5 the end value is (5, 0, 0) and the mask 1 leaves y and z out.
Tween Tweens::MoveX(Transform* t, float to, float d, bool snapping) {
    return TransformTween(t, Place::World, {to, 0, 0}, d, kX, snapping);
}
Tween Tweens::MoveY(Transform* t, float to, float d, bool snapping) {
    return TransformTween(t, Place::World, {0, to, 0}, d, kY, snapping);
}
Tween Tweens::MoveZ(Transform* t, float to, float d, bool snapping) {
    return TransformTween(t, Place::World, {0, 0, to}, d, kZ, snapping);
}
// Same as Move, but read and written relative to the parent.
Tween Tweens::LocalMove(Transform* t, const Vector3& to, float d, bool snapping) {
    return TransformTween(t, Place::Local, to, d, kXYZ, snapping);
}
Tween Tweens::LocalMoveX(Transform* t, float to, float d, bool snapping) {
    return TransformTween(t, Place::Local, {to, 0, 0}, d, kX, snapping);
}
Tween Tweens::LocalMoveY(Transform* t, float to, float d, bool snapping) {
    return TransformTween(t, Place::Local, {0, to, 0}, d, kY, snapping);
}
Tween Tweens::LocalMoveZ(Transform* t, float to, float d, bool snapping) {
    return TransformTween(t, Place::Local, {0, 0, to}, d, kZ, snapping);
}
Tween Tweens::Scale(Transform* t, const Vector3& to, float d) {
    return TransformTween(t, Place::Scale, to, d, kXYZ, false);
}
// Uniform scale: 2 becomes (2, 2, 2) with all three axes in the mask.
Tween Tweens::Scale(Transform* t, float to, float d) {
    return TransformTween(t, Place::Scale, {to, to, to}, d, kXYZ, false);
}
Tween Tweens::ScaleX(Transform* t, float to, float d) {
    return TransformTween(t, Place::Scale, {to, 0, 0}, d, kX, false);
}
Tween Tweens::ScaleY(Transform* t, float to, float d) {
    return TransformTween(t, Place::Scale, {0, to, 0}, d, kY, false);
}
// The mode is set after the tween is built because TransformTween has no parameter for it. The
// core is null when `t` is null, hence the test.
Tween Tweens::Rotate(Transform* t, const Vector3& euler, float d, RotateMode mode) {
    Tween tw = TransformTween(t, Place::WorldAngles, euler, d, kXYZ, false);
    if (tw.core()) tw.core()->rotateMode = mode;
    return tw;
}
Tween Tweens::LocalRotate(Transform* t, const Vector3& euler, float d, RotateMode mode) {
    Tween tw = TransformTween(t, Place::LocalAngles, euler, d, kXYZ, false);
    if (tw.core()) tw.core()->rotateMode = mode;
    return tw;
}
// The mask is kX | kY = 3, since a rect value has no z component.
Tween Tweens::AnchorPos(RectTransform* t, const Vector2& to, float d, bool snapping) {
    return RectTween(t, RectValue::Anchored, to, d, kX | kY, snapping);
}
Tween Tweens::AnchorPosX(RectTransform* t, float to, float d, bool snapping) {
    return RectTween(t, RectValue::Anchored, {to, 0}, d, kX, snapping);
}
Tween Tweens::AnchorPosY(RectTransform* t, float to, float d, bool snapping) {
    return RectTween(t, RectValue::Anchored, {0, to}, d, kY, snapping);
}
Tween Tweens::SizeDelta(RectTransform* t, const Vector2& to, float d, bool snapping) {
    return RectTween(t, RectValue::Size, to, d, kX | kY, snapping);
}

// A one-dimensional tween: only v[0] carries the alpha, in `given`, `get` and `set` alike. The end
// value is passed on without clamping.
Tween Tweens::Fade(AlphaAccess* target, float to, float d) {
    auto core = NewOnAccess(target, 1, d);
    if (!core) return Tween();
    core->given.v[0] = to;
    core->get = [target] {
        TweenValue v;
        v.v[0] = target->GetAlpha();
        return v;
    };
    core->set = [target](const TweenValue& v) { target->SetAlpha(v.v[0]); };
    return Tween(core);
}

// The order r, g, b, a has to be the same in `given`, `get` and `set`; a mismatch would blend one
// channel towards another's end value.
Tween Tweens::ToColor(ColorAccess* target, const Color& to, float d) {
    auto core = NewOnAccess(target, 4, d);
    if (!core) return Tween();
    core->given = TweenValue{{to.r, to.g, to.b, to.a}};
    core->get = [target] {
        Color c = target->GetColor();
        return TweenValue{{c.r, c.g, c.b, c.a}};
    };
    core->set = [target](const TweenValue& v) {
        target->SetColor(Color(v.v[0], v.v[1], v.v[2], v.v[3]));
    };
    return Tween(core);
}

// Built like Fade, with the fill amount in v[0].
Tween Tweens::FillAmount(FillAccess* target, float to, float d) {
    auto core = NewOnAccess(target, 1, d);
    if (!core) return Tween();
    core->given.v[0] = to;
    core->get = [target] {
        TweenValue v;
        v.v[0] = target->GetFillAmount();
        return v;
    };
    core->set = [target](const TweenValue& v) { target->SetFillAmount(v.v[0]); };
    return Tween(core);
}

// Spreads one strength over x and y only: 10 becomes (10, 10, 0), so the shake has no strength in
// depth.
Tween Tweens::ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    return ShakePosition(t, d, Vector3(strength, strength, 0.0f), vibrato, randomness, snapping,
                         fadeOut);
}

// Works on the local position. Vibrato is raised to at least 1, and randomness is held to 0..180,
// so 200 becomes 180.
Tween Tweens::ShakePosition(Transform* t, float d, const Vector3& strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    Tween tw = PathTween(t, TweenKind::Shake, false, d);
    // `c` refers to the tween's own core, so these settings reach the tween that is returned. A
    // null transform has no core and skips the block.
    if (auto& c = tw.core()) {
        c->strength = strength;
        c->vibrato = std::max(1, vibrato);
        c->randomness = std::clamp(randomness, 0.0f, 180.0f);
        c->fadeOut = fadeOut;
        c->snapping = snapping;
    }
    return tw;
}

// Here `strength` holds the punch vector. Vibrato is raised to at least 1 as in a shake, while
// elasticity is stored as given.
Tween Tweens::PunchPosition(Transform* t, const Vector3& punch, float d, int vibrato,
                            float elasticity, bool snapping) {
    Tween tw = PathTween(t, TweenKind::Punch, false, d);
    if (auto& c = tw.core()) {
        c->strength = punch;
        c->vibrato = std::max(1, vibrato);
        c->elasticity = elasticity;
        c->snapping = snapping;
    }
    return tw;
}

// Passing true to PathTween makes the punch act on local scale. Snapping is not offered, so the
// core keeps its default for it.
Tween Tweens::PunchScale(Transform* t, const Vector3& punch, float d, int vibrato,
                         float elasticity) {
    Tween tw = PathTween(t, TweenKind::Punch, true, d);
    if (auto& c = tw.core()) {
        c->strength = punch;
        c->vibrato = std::max(1, vibrato);
        c->elasticity = elasticity;
    }
    return tw;
}

}  // namespace engine
