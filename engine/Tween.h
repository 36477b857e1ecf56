#pragma once
// The tween engine: values animated over time, advanced once a frame in step 6.
//
//   Tween t = Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.5f)
//                 .SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::LocalRotate(tr, {0, 0, -10}, 0.05f))
//    .Append(Tweens::LocalRotate(tr, {0, 0, 10}, 0.06f).SetLoops(7, LoopType::Yoyo))
//    .Append(Tweens::LocalRotate(tr, {0, 0, 0}, 0.05f));
//
// Timing:
// - A tween plays from its creation. One created before step 6 of a frame is first advanced
//   in that same step by the whole frame delta, so a tween of d seconds ends on the same
//   frame as a WaitSeconds{d} begun in the frame before; one created during step 6 or later
//   is first advanced in the next frame.
// - The delay runs first; the start value is read from the getter when the delay is over
//   (OnStart then runs), except with From(), which reads and applies it at once.
// - Scaled time by default; SetUpdate(true) uses unscaled time (plays under timeScale 0).
// - Loops: SetLoops(n, type), n = -1 for ever; Restart jumps back, Yoyo plays backwards every
//   second loop, Incremental adds the change again every loop. OnStepComplete runs at the end
//   of every loop, OnComplete once at the very end, then the tween is killed (OnKill) unless
//   SetAutoKill(false).
// - A tween with a target object (SetTarget, set by the shortcuts) whose target is destroyed
//   is killed at its next advance without any callback, paused or finished ones too.
// - Kill(false) stops where it is (OnKill runs); Kill(true) and Complete() jump to the end
//   state first and run OnComplete. Complete() on endless loops ends the current loop.
// - Inside a sequence a tween is driven by the sequence: its own delay counts as part of its
//   span and endless loops count as one. Sequence callbacks (AppendCallback, InsertCallback)
//   run when the play head passes them, in both directions of a yoyo.
// - Incremental loops of a sequence read the start values of its tweens again every loop.
// A handle to a killed tween stays safe: every call on it does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Ease.h"
#include "engine/Math.h"

namespace engine {

class Object;
class Transform;
class RectTransform;
class AlphaAccess;
class ColorAccess;
class FillAccess;

enum class LoopType { Restart, Yoyo, Incremental };

// How a rotation reaches its end angles: the short way round on each axis, or literally
// (past 360 degrees, several turns).
enum class RotateMode { Fast, FastBeyond360 };

namespace detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // A handle of a tween that has not been killed.
    explicit operator bool() const { return IsActive(); }
    bool IsActive() const;
    bool IsPlaying() const;   // active, not paused and not complete
    bool IsComplete() const;
    float Duration(bool includeLoops = true) const;  // -1 for endless loops with includeLoops
    float Elapsed(bool includeLoops = true) const;   // time played, delay excluded
    int CompletedLoops() const;
    float Delay() const;

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetEase(Ease ease, float amplitude, float period);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetRelative(bool relative = true);
    Tween& SetSnapping(bool snapping = true);  // values rounded to whole units
    Tween& SetAutoKill(bool autoKill);
    // Kill by target; an engine object also ends the tween when it is destroyed.
    Tween& SetTarget(Object* target);
    Tween& SetTarget(const void* key);
    Tween& SetId(std::string id);
    Tween& SetId(int64_t id);

    // The tween runs from the given value (or from its end value) to the current one. The
    // start value is applied at once.
    Tween& From(bool relative = false);
    Tween& From(float value, bool relative = false);
    Tween& From(const Vector2& value, bool relative = false);
    Tween& From(const Vector3& value, bool relative = false);
    Tween& From(const Color& value, bool relative = false);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    void Kill(bool complete = false);
    void Complete(bool withCallbacks = false);
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start values and playing again (with the delay unless told otherwise).
    void Restart(bool includeDelay = true);
    // Back to the start values, paused.
    void Rewind();

    // An operation a routine can `co_await`: done once the tween completes or is killed
    // (inside a sequence: once the sequence has played it, or is killed).
    std::shared_ptr<AsyncOperation> WaitForCompletion();

    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }
    bool operator==(const Tween& o) const { return core_ == o.core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    // Items can be added until the sequence has started. A tween can be in one sequence.
    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);  // at the start of the item appended last
    Sequence& Prepend(const Tween& t);
    Sequence& Insert(float atPosition, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atPosition, std::function<void()> fn);
};

// Tween factory and the global controls.
class Tweens {
public:
    // Ease of tweens created without one.
    static inline Ease defaultEase = Ease::OutQuad;

    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                    const Vector2& end, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    const Vector3& end, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter,
                    const Color& end, float duration);
    // Rotation in Euler angles (degrees) with a rotate mode.
    static Tween ToAngles(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          const Vector3& end, float duration, RotateMode mode = RotateMode::Fast);

    // Shake around the start value: `vibrato` moves a second, each turned from the last by
    // up to `randomness` degrees; `fadeOut` lets the strength die away. Ends on the start.
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       float duration, const Vector3& strength, int vibrato = 10,
                       float randomness = 90.0f, bool fadeOut = true);
    // Punch towards start + punch and back, `vibrato` swings a second, each weaker, the
    // backward swings scaled by `elasticity` (0..1). Ends on the start.
    static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       const Vector3& punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f);

    static Sequence NewSequence();

    // ---- shortcuts: each targets the transform or component it animates ----
    static Tween Move(Transform* t, const Vector3& to, float duration, bool snapping = false);
    static Tween MoveX(Transform* t, float to, float duration, bool snapping = false);
    static Tween MoveY(Transform* t, float to, float duration, bool snapping = false);
    static Tween MoveZ(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMove(Transform* t, const Vector3& to, float duration, bool snapping = false);
    static Tween LocalMoveX(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMoveY(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMoveZ(Transform* t, float to, float duration, bool snapping = false);
    static Tween Scale(Transform* t, const Vector3& to, float duration);
    static Tween Scale(Transform* t, float to, float duration);
    static Tween ScaleX(Transform* t, float to, float duration);
    static Tween ScaleY(Transform* t, float to, float duration);
    static Tween Rotate(Transform* t, const Vector3& euler, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, const Vector3& euler, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween AnchorPos(RectTransform* t, const Vector2& to, float duration,
                           bool snapping = false);
    static Tween AnchorPosX(RectTransform* t, float to, float duration, bool snapping = false);
    static Tween AnchorPosY(RectTransform* t, float to, float duration, bool snapping = false);
    static Tween SizeDelta(RectTransform* t, const Vector2& to, float duration,
                           bool snapping = false);
    static Tween Fade(AlphaAccess* target, float to, float duration);
    static Tween ToColor(ColorAccess* target, const Color& to, float duration);
    static Tween FillAmount(FillAccess* target, float to, float duration);
    // Shakes of the local position (a camera shake is one on the camera's transform).
    static Tween ShakePosition(Transform* t, float duration, float strength = 1.0f,
                               int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, const Vector3& strength,
                               int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);
    static Tween PunchPosition(Transform* t, const Vector3& punch, float duration,
                               int vibrato = 10, float elasticity = 1.0f, bool snapping = false);
    static Tween PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

    // Frame step 6. The engine calls this; tests may call it directly.
    static void Update(float deltaTime, float unscaledDeltaTime);

    // By target (a tween's own target or the object that owns it): the number affected.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const void* key, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    static int KillById(int64_t id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Object* target, bool withCallbacks = false);
    static int Complete(const void* key, bool withCallbacks = false);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static bool IsTweening(const Object* target);
    static bool IsTweening(const void* key);

    // Tweens alive and not inside a sequence.
    static int ActiveCount();
};

}  // namespace engine
