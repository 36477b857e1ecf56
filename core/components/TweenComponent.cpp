/*
 * Update moves a linear factor by the frame delta, and Sample shapes it and hands it to the
 * subclass through OnUpdate. Play sets only the direction and enables the component, so it carries
 * on from the current factor. Restart and ResetToBeginning clear started_, which makes the next
 * Update load the delay again.
 */
#include "core/components/TweenComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"
#include "engine/Time.h"

namespace {
// Fixed steps rarely sum exactly: an end within 0.1 ms counts as reached, as with the
// routines' timed waits.
constexpr float kTimeTolerance = 1e-4f;
}  // namespace

void TweenComponent::Play(bool forward) {
    direction_ = forward ? 1 : -1;
    if (!enabled()) SetEnabled(true);
}

void TweenComponent::ResetToBeginning() {
    started_ = false;
    factor_ = direction_ < 0 ? 1.0f : 0.0f;
    Sample(factor_, false);
}

// Unlike ResetToBeginning it samples nothing, so a subclass's Begin can set its end values before
// the first one is shown.
void TweenComponent::Restart() {
    direction_ = 1;
    started_ = false;
    factor_ = 0.0f;
    if (!enabled()) SetEnabled(true);
}

void TweenComponent::Sample(float factor, bool isFinished) {
    float t = engine::Mathf::Clamp01(factor);
    if (!animationCurve.empty()) t = animationCurve.Evaluate(t);
    OnUpdate(t, isFinished);
}

void TweenComponent::Update() {
    float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
    }
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > kTimeTolerance) return;
        // With 0.01 s of delay left and a delta of 0.03, delayLeft_ is -0.02 and 0.02 s play.
        dt = std::max(0.0f, -delayLeft_);  // the rest of this frame plays
        delayLeft_ = 0.0f;
    }

    // A zero duration reaches the end in one step, whatever the frame delta.
    float step = duration > 0.0f ? dt / duration : 1.0f;
    factor_ += step * static_cast<float>(direction_);

    switch (style) {
        case Style::Loop:
            // 1.25 wraps to 0.25 and -0.25 to 0.75; exactly 1 is kept.
            if (factor_ > 1.0f) factor_ -= std::floor(factor_);
            else if (factor_ < 0.0f) factor_ += std::ceil(-factor_);
            break;
        case Style::PingPong:
            if (factor_ > 1.0f) {
                // An overshoot is folded back: 1.25 becomes 0.75, now running backward.
                factor_ = 1.0f - (factor_ - std::floor(factor_));
                direction_ = -1;
            } else if (factor_ < 0.0f) {
                factor_ = -factor_;
                factor_ -= std::floor(factor_);
                direction_ = 1;
            }
            break;
        case Style::Once: {
            // Turns the time tolerance into factor units: a duration of 0.5 s gives 0.0002.
            float tolerance = duration > 0.0f ? kTimeTolerance / duration : 0.0f;
            if ((direction_ > 0 && factor_ >= 1.0f - tolerance) || (direction_ < 0 && factor_ <= tolerance)) {
                factor_ = direction_ > 0 ? 1.0f : 0.0f;
                Sample(factor_, true);
                // Disabled before the event is raised, so a handler that plays the tween again is
                // not switched off afterwards.
                SetEnabled(false);
                onFinished.Invoke();
                return;
            }
            break;
        }
    }
    Sample(factor_, false);
}
