#pragma once
// Inner state of one tween or sequence, shared by the tween engine and its shortcuts.
// Game code uses Tween.h and TweenShortcuts.h instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace engine::detail {

// Up to four floats: a number, a vector or a colour.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

// Values in and out of the tweened four floats.
inline TweenValue ToValue(float f) { return {{f, 0, 0, 0}}; }
inline TweenValue ToValue(const Vector2& x) { return {{x.x, x.y, 0, 0}}; }
inline TweenValue ToValue(const Vector3& x) { return {{x.x, x.y, x.z, 0}}; }
inline TweenValue ToValue(const Color& x) { return {{x.r, x.g, x.b, x.a}}; }
inline Vector2 ToV2(const TweenValue& v) { return {v.v[0], v.v[1]}; }
inline Vector3 ToV3(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }

enum class TweenKind : uint8_t { Value, Shake, Punch, Sequence };

struct SequenceItem {
    float start = 0.0f;
    float span = 0.0f;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
};

struct TweenCore {
    TweenKind kind = TweenKind::Value;
    uint8_t dims = 1;
    uint8_t axisMask = 0x0F;  // components the setter writes; others keep their value

    bool killed = false;
    bool paused = false;
    bool complete = false;
    bool started = false;      // OnStart ran
    bool valuesReady = false;  // start and change are known
    bool autoKill = true;
    bool unscaled = false;
    bool relative = false;
    bool snapping = false;
    bool nested = false;  // driven by a sequence
    bool rotation = false;
    RotateMode rotateMode = RotateMode::Fast;
    bool isFrom = false;
    bool hasFromValue = false;
    bool fromRelative = false;
    bool justRewound = true;  // sequences: callbacks at the play head's position may run

    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float duration = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;

    float full = 0.0f;  // time played, delay excluded
    int loopIndex = 0;
    float pos = 0.0f;   // time inside the current loop
    int completedLoops = 0;

    Ease ease = Ease::Unset;
    float overshoot = kDefaultOvershoot;
    float period = 0.0f;
    std::shared_ptr<const AnimationCurve> curve;

    TweenValue given;  // the end value as asked for
    TweenValue fromValue;
    TweenValue start;
    TweenValue change;
    std::function<TweenValue()> get;
    std::function<void(const TweenValue&)> set;

    // Shake and punch
    std::vector<TweenValue> waypoints;
    Vector3 strength;
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    float elasticity = 1.0f;

    // Target: an engine object (checked for life) and/or a plain key; the owner is the
    // object a component target sits on, so that killing by that object finds it too.
    bool hasTargetObject = false;
    Ref<Object> targetRef;
    int targetId = 0;
    int ownerId = 0;
    const void* targetKey = nullptr;
    bool hasIdText = false;
    bool hasIdNumber = false;
    std::string idText;
    int64_t idNumber = 0;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    std::vector<SequenceItem> items;
    float lastAppendStart = 0.0f;

    std::shared_ptr<AsyncOperation> waitOp;
};

// A new tween registered with the engine; it plays from the next step 6.
std::shared_ptr<TweenCore> NewCore(TweenKind kind, uint8_t dims);
// Target an engine object (its life ends the tween) that sits on `owner`.
void SetObjectTarget(TweenCore& core, Object* target, Object* owner);

}  // namespace engine::detail
