#pragma once
// The decaying sine shared by the punch tweens.
#include <cmath>

#include "engine/Math.h"

// 2^(-10 f) * amplitude * sin((f - space) * 2 pi / period); exactly 0 at f = 0 and f = 1.
// With a period of 0.3 it swings about 3.3 times and has decayed to about a thousandth of
// the amplitude at the end.
inline float PunchCurve(float amplitude, float factor, float period, float space) {
    if (factor == 0.0f || factor == 1.0f) return 0.0f;
    constexpr double kTwoPi = 6.283185307179586;
    double f = factor;
    return static_cast<float>(std::pow(2.0, -10.0 * f) * amplitude *
                              std::sin((f - space) * kTwoPi / period));
}

// The offset of one axis: the sign follows the target `to` (not the gap); a target of exactly
// 0 keeps the previous offset, so that axis does not move.
inline float PunchAxis(float to, float gap, float previous, float factor, float period, float space) {
    if (to > 0.0f) return PunchCurve(gap, factor, period, space);
    if (to < 0.0f) return -PunchCurve(std::fabs(gap), factor, period, space);
    return previous;
}

// One update of a punch from `from` toward `to`: sets the gap and the per-axis offsets and
// answers the value to show.
inline engine::Vector3 PunchStep(const engine::Vector3& from, const engine::Vector3& to, float factor,
                                 float period, float space, engine::Vector3& vecGap,
                                 engine::Vector3& vecAmplitude) {
    vecGap = engine::Vector3(to.x - from.x, to.y - from.y, to.z - from.z);
    vecAmplitude.x = PunchAxis(to.x, vecGap.x, vecAmplitude.x, factor, period, space);
    vecAmplitude.y = PunchAxis(to.y, vecGap.y, vecAmplitude.y, factor, period, space);
    vecAmplitude.z = PunchAxis(to.z, vecGap.z, vecAmplitude.z, factor, period, space);
    return engine::Vector3(from.x + vecAmplitude.x, from.y + vecAmplitude.y, from.z + vecAmplitude.z);
}
