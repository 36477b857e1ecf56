/*
 * The base class passes a shaped factor to OnUpdate, and PunchStep turns it into an offset from
 * `from` that SetValue writes to the transform. Begin fills in both ends after the base class has
 * restarted the component, before the first update uses them.
 */
#include "core/components/TweenPunchPosition.h"

#include "core/components/PunchCurve.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(TweenPunchPosition);

engine::Vector3 TweenPunchPosition::value() const {
    return worldSpace ? transform()->position() : transform()->localPosition();
}

void TweenPunchPosition::SetValue(const engine::Vector3& v) {
    if (worldSpace)
        transform()->SetPosition(v);
    else
        transform()->SetLocalPosition(v);
}

TweenPunchPosition* TweenPunchPosition::Begin(engine::GameObject* go, float duration, const engine::Vector3& pos) {
    TweenPunchPosition* comp = TweenComponent::Begin<TweenPunchPosition>(go, duration);
    if (!comp) return nullptr;
    comp->from = comp->value();
    comp->to = pos;
    comp->vecGap = engine::Vector3(pos.x - comp->from.x, pos.y - comp->from.y, pos.z - comp->from.z);
    // An axis with a target of 0 keeps its previous offset, so one left from an earlier punch
    // would hold that axis displaced.
    comp->vecAmplitude = engine::Vector3();
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

float TweenPunchPosition::punch(float amplitude, float factor) {
    m_fSpace = m_fPeriod / (2.0f * engine::Mathf::PI) * 0.0f;
    return PunchCurve(amplitude, factor, m_fPeriod, m_fSpace);
}

// The factor 0 in m_fSpace removes the phase shift. From 0 toward 10 at factor 0.075, a quarter
// period, the offset is about 5.9.
void TweenPunchPosition::UpdatePunchPositionTargets(float factor) {
    m_fSpace = m_fPeriod / (2.0f * engine::Mathf::PI) * 0.0f;
    SetValue(PunchStep(from, to, factor, m_fPeriod, m_fSpace, vecGap, vecAmplitude));
}

void TweenPunchPosition::OnUpdate(float factor, bool /*isFinished*/) { UpdatePunchPositionTargets(factor); }
