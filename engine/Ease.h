#pragma once
// Easing curves of the tween engine. Every curve maps the normalised time t in [0, 1] to an
// eased factor with f(0) = 0 and f(1) = 1 (back and elastic curves overshoot in between).
// `Curve` eases through an AnimationCurve given by keyframes.
#include <string_view>
#include <vector>

namespace engine {

enum class Ease {
    Unset,  // a tween without an ease takes Tweens::defaultEase
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Curve,
};

// Default overshoot of the back curves; elastic curves read the same parameter as their
// amplitude (values below 1 count as 1).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased factor of t (clamped to [0, 1]). `overshoot` is the back overshoot or the elastic
// amplitude; `period` is the elastic period (0 picks 0.3, or 0.45 for InOutElastic).
// `Curve` has no curve here and answers t.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

// The name of an ease ("OutQuad"), and the ease of a name; unknown names give Unset.
std::string_view EaseName(Ease ease);
Ease EaseFromName(std::string_view name);

// A curve through keyframes with tangents, evaluated by cubic Hermite segments. Before the
// first key and after the last one the curve holds the end values.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Linear from (t0, v0) to (t1, v1) and the usual ease-in-out S curve.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

    float Evaluate(float time) const;
    // As an ease: t in [0, 1] is spread over the time span of the keys.
    float EvaluateNormalized(float t) const;

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
