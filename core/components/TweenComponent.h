#pragma once
// Base of the tween components placed on screen templates: a factor runs from 0 to 1 over
// `duration` seconds after `delay` and is handed, shaped by `animationCurve`, to the
// subclass's OnUpdate every frame. Enabling the component plays it; ResetToBeginning rewinds
// it (the delay counts again), so "reset and enable" plays it from the start.
//
// Timing: the factor advances in Update (frame step 4) by that frame's delta, unscaled while
// ignoreTimeScale is set (the default, so popups animate under a paused game). The delay is
// counted from the first Update after the tween was started or rewound.
// Styles: Once ends at the far end (OnUpdate gets isFinished), disables the component and then
// raises onFinished; Loop wraps round; PingPong turns back at each end.
// A duration of 0 or less jumps to the end on the first step. Ends within 0.1 ms count as
// reached, so fixed frame steps end a tween on the frame its time runs out.
#include <functional>
#include <type_traits>

#include "engine/Behaviour.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

class TweenComponent : public engine::Behaviour {
public:
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };

    float delay = 0.0f;
    float duration = 1.0f;
    Style style = Style::Once;
    // Maps the linear factor; an empty curve leaves it linear.
    engine::AnimationCurve animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    bool ignoreTimeScale = true;
    engine::BoundEvent<> onFinished;

    // The linear factor, 0 at the start and 1 at the end.
    float tweenFactor() const { return factor_; }
    // 1 while playing forward, -1 while playing backward.
    int direction() const { return direction_; }

    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Back to the start of the current direction, the delay counting again; the start value
    // is shown at once.
    void ResetToBeginning();
    // Shows the value of a factor (clamped to 0..1, then shaped by the curve).
    void Sample(float factor, bool isFinished);

    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    // The T on `go`, added when missing, rewound and playing forward for `duration`.
    template <class T>
    static T* Begin(engine::GameObject* go, float duration) {
        static_assert(std::is_base_of_v<TweenComponent, T>, "Begin makes tween components");
        if (!go || !go->IsAlive()) return nullptr;
        T* t = go->GetComponent<T>();
        if (!t) t = go->AddComponent<T>();
        if (!t) return nullptr;
        t->duration = duration;
        static_cast<TweenComponent*>(t)->Restart();
        return t;
    }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("delay", &TweenComponent::delay);
        f.Field("duration", &TweenComponent::duration);
        f.Field("style", &TweenComponent::style);
        f.Field("animationCurve", &TweenComponent::animationCurve);
        f.Field("ignoreTimeScale", &TweenComponent::ignoreTimeScale);
        f.Field("onFinished", &TweenComponent::onFinished);
        f.Method("PlayForward", &TweenComponent::PlayForward);
        f.Method("PlayReverse", &TweenComponent::PlayReverse);
        f.Method("ResetToBeginning", &TweenComponent::ResetToBeginning);
    }

protected:
    TweenComponent() = default;
    TweenComponent(const TweenComponent&) = default;

    void Update() override;
    virtual void OnUpdate(float factor, bool isFinished) = 0;

private:
    void Restart();

    float factor_ = 0.0f;
    int direction_ = 1;
    bool started_ = false;  // the delay of this run has been set up
    float delayLeft_ = 0.0f;
};
