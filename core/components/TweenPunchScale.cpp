/*
 * Punches the local scale: the base class drives OnUpdate, PunchStep works out the swing around
 * `from`, and SetValue writes it to the transform. Begin takes the current scale as `from`, so it
 * must run while the object has its resting scale.
 */
#include "core/components/TweenPunchScale.h"

#include "core/components/PunchCurve.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(TweenPunchScale);

engine::Vector3 TweenPunchScale::value() const { return transform()->localScale(); }

void TweenPunchScale::SetValue(const engine::Vector3& v) { transform()->SetLocalScale(v); }

TweenPunchScale* TweenPunchScale::Begin(engine::GameObject* go, float duration, const engine::Vector3& scale) {
    TweenPunchScale* comp = TweenComponent::Begin<TweenPunchScale>(go, duration);
    if (!comp) return nullptr;
    comp->from = comp->value();
    comp->to = scale;
    comp->vecGap = engine::Vector3(scale.x - comp->from.x, scale.y - comp->from.y, scale.z - comp->from.z);
    // Clears offsets of an earlier punch, which an axis with a target of 0 would otherwise keep.
    comp->vecAmplitude = engine::Vector3();
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

float TweenPunchScale::punch(float amplitude, float factor) {
    m_fSpace = m_fPeriod / (2.0f * engine::Mathf::PI) * 0.0f;
    return PunchCurve(amplitude, factor, m_fPeriod, m_fSpace);
}

// From 1 toward 1.2 the gap is 0.2, and at factor 0.075 the scale is about 1.12.
void TweenPunchScale::UpdatePunchScaleTargets(float factor) {
    m_fSpace = m_fPeriod / (2.0f * engine::Mathf::PI) * 0.0f;
    SetValue(PunchStep(from, to, factor, m_fPeriod, m_fSpace, vecGap, vecAmplitude));
}

void TweenPunchScale::OnUpdate(float factor, bool /*isFinished*/) { UpdatePunchScaleTargets(factor); }
