/*
 * Sets the sorting once, in Start, so particle systems added or activated later keep their own; a
 * system without a renderer is skipped.
 */
#include "core/components/ParticleEffectIncChildren.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/ParticleSystem.h"

VEX_REGISTER_COMPONENT(ParticleEffectIncChildren);

void ParticleEffectIncChildren::Start() {
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(false)) {
        if (engine::ParticleSystemRenderer* r = ps->renderer()) {
            r->sortingLayerName = sortingLayer;
            r->sortingOrder = sortingOrder;
        }
    }
}
