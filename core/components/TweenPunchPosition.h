#pragma once
// Shakes an object's position around its start with a decaying sine and brings it back:
// each axis whose target is not 0 swings by the gap to the target (toward its sign) and is
// back on `from` at the end. Local position unless worldSpace.
#include "core/components/TweenComponent.h"
#include "engine/Math.h"

class TweenPunchPosition : public TweenComponent {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    bool worldSpace = false;
    engine::Vector3 vecGap;
    engine::Vector3 vecAmplitude;
    float m_fPeriod = 0.3f;
    float m_fSpace = 0.0f;

    TweenPunchPosition() = default;
    TweenPunchPosition(const TweenPunchPosition&) = default;

    // The object's position (world or local); read and written straight on the transform.
    engine::Vector3 value() const;
    void SetValue(const engine::Vector3& v);
    engine::Vector3 position() const { return value(); }
    void SetPosition(const engine::Vector3& v) { SetValue(v); }

    // Starts a punch of `duration` from the current position toward `pos` on `go` (the
    // component is added when missing). A duration of 0 or less shows the end at once and
    // leaves the component disabled.
    static TweenPunchPosition* Begin(engine::GameObject* go, float duration, const engine::Vector3& pos);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

    float punch(float amplitude, float factor);
    void UpdatePunchPositionTargets(float factor);

    template <class F>
    static void DescribeFields(F& f) {
        TweenComponent::DescribeFields(f);
        f.Field("from", &TweenPunchPosition::from);
        f.Field("to", &TweenPunchPosition::to);
        f.Field("worldSpace", &TweenPunchPosition::worldSpace);
    }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
