/*
 * Turns normalised time into eased factors, either through closed formulas picked by an enum value
 * or through cubic Hermite segments between keyframes. The formula side keeps no state: both ends
 * are answered before the switch, so the formulas only see t strictly between 0 and 1. One
 * constant table serves the name lookups in both directions by linear scan. On the keyframe side
 * the constructor and key insertion keep the list ordered by time, and evaluation depends on that
 * order for its binary search.
 */
#include "engine/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

// Four parabolas of equal steepness, 7.5625 = 2.75 * 2.75, so the first reaches 1 at t = 1/2.75.
// Each later arc is centred by the subtraction and lifted so that its edges touch 1 again: for the
// second, 7.5625 * (0.5/2.75)^2 = 0.25, plus 0.75. Changing one constant alone makes the curve
// jump.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Mirrors the bounce in both time and value, so the small arcs come first.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Phase shift of an elastic wave, so that an amplitude above 1 still starts and ends on 0.
float ElasticShift(float amplitude, float period) {
    // asin takes no argument above 1. A quarter period is also what the formula below gives for
    // amplitude 1, so the two branches meet.
    if (amplitude < 1.0f) return period / 4.0f;
    // Chosen so that amplitude * sin(-shift * 2 pi / period) is -1. With amplitude 2 and period
    // 0.3, asin(0.5) is pi/6 and the shift is 0.025.
    return period / (2.0f * kPi) * std::asin(1.0f / amplitude);
}

// The size must match the entries: one too many doesn't compile, and a spare slot would be filled
// with Unset and an empty name.
constexpr std::array<std::pair<Ease, std::string_view>, 33> kNames{{
    {Ease::Unset, "Unset"},
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"}, {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"}, {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"}, {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"}, {Ease::OutQuint, "OutQuint"}, {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"}, {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"}, {Ease::OutCirc, "OutCirc"}, {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"}, {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"},
    {Ease::Curve, "Curve"},
}};

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // The ends are returned exactly because some formulas miss them: InExpo would give 2^-10,
    // about 0.001, at t = 0.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
        case Ease::Curve:
            return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2.0f * t * t;
            // Meets the first half at t = 0.5: -0.5 + 2 - 1 = 0.5.
            return -2.0f * t * t + 4.0f * t - 1.0f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            // The Out forms run u from -1 to 0. An odd power keeps the sign and is added to 1; an
            // even power, as in OutQuart, is subtracted from it.
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            // u isn't doubled here as in the cubic and quintic cases, hence the factor 8: at t =
            // 0.5, 8 * 0.5^4 = 0.5.
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic: {
            // A zero or negative period takes the default, which also keeps the division below
            // from dividing by zero.
            float p = period > 0.0f ? period : 0.3f;
            // When the caller leaves overshoot at its default, the amplitude is 1.70158, not 1.
            float a = std::max(overshoot, 1.0f);
            float s = ElasticShift(a, p);
            float u = t - 1.0f;
            return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / p));
        }
        case Ease::OutElastic: {
            float p = period > 0.0f ? period : 0.3f;
            float a = std::max(overshoot, 1.0f);
            float s = ElasticShift(a, p);
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            float p = period > 0.0f ? period : 0.45f;
            float a = std::max(overshoot, 1.0f);
            float s = ElasticShift(a, p);
            // u runs from -1 to 1. At u = 0 the shifted sine times a is -1, so both halves give
            // 0.5 there.
            float u = 2.0f * t - 1.0f;
            if (u < 0.0f) {
                return -0.5f * a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / p);
            }
            return 0.5f * a * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * 2.0f * kPi / p) + 1.0f;
        }
        // Negative while t < overshoot / (overshoot + 1), about 0.63 for the default. An overshoot
        // of 0 leaves plain t^3.
        case Ease::InBack: return t * t * ((overshoot + 1.0f) * t - overshoot);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the overshoot too. The larger s makes
            // up for it: with the default, the dip is about 0.1, as in InBack.
            float s = overshoot * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * InBounce(2.0f * t);
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    return t;
}

std::string_view EaseName(Ease ease) {
    for (auto& [e, name] : kNames) {
        if (e == ease) return name;
    }
    return "Unset";
}

// The match is exact and case-sensitive. A result of Unset doesn't tell an unknown name from
// "Unset" itself.
Ease EaseFromName(std::string_view name) {
    for (auto& [e, n] : kNames) {
        if (n == name) return e;
    }
    return Ease::Unset;
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep their given order. Such keys make a step: the first
    // ends the segment before it and the last starts the one after.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Both inner tangents equal the slope, which reduces the Hermite cubic to a straight line.
    // Equal times get slope 0 instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Flat tangents leave v0 + (v1 - v0) * (3s^2 - 2s^3); a quarter of the way in, the factor is
    // 0.15625.
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(Keyframe key) {
    // A new key goes behind those with the same time, the order the constructor's stable sort
    // would give.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float time, const Keyframe& k) { return time < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // These two exits also answer a single-key curve, and they ensure that the search below finds
    // a key on both sides. The time must not be NaN.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    // h00 and h01 add up to 1, while the tangent weights h10 and h11 vanish at both ends, so the
    // curve passes through its keys.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time but s runs from 0 to 1, hence the factor span. From (0,
    // 0) to (2, 4) with slopes of 2, s = 0.5 gives 0.5 + 2 - 0.5 = 2.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

float AnimationCurve::EvaluateNormalized(float t) const {
    // Without keys the ease is linear, whereas Evaluate would answer 0.
    if (keys_.empty()) return t;
    float t0 = keys_.front().time;
    float t1 = keys_.back().time;
    // With keys from time 2 to 6, t = 0.25 reads time 3. The result isn't rescaled: it runs from 0
    // to 1 only if the end keys hold those values.
    return Evaluate(t0 + (t1 - t0) * t);
}

}  // namespace engine
