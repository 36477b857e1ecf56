/*
 * Start finds the particle system on its own object, sets the renderer's sorting and then may
 * start Kill, which waits and destroys the object. Without a particle system the error return
 * comes first, so the object stays.
 */
#include "core/components/ParticleEffect.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(ParticleEffect);

void ParticleEffect::Start() {
    ps = GetComponent<engine::ParticleSystem>();
    engine::ParticleSystem* system = ps.Get();
    if (!system) {
        engine::Log::Error("ParticleEffect on \"" + gameObject()->name() + "\": no particle system on the object");
        return;
    }
    if (engine::ParticleSystemRenderer* r = system->renderer()) {
        r->sortingLayerName = sortingLayer;
        r->sortingOrder = sortingOrder;
    }
    if (killAfterLifetime) StartCoroutine("Kill", [this] { return Kill(); });
}

engine::Routine ParticleEffect::Kill() {
    // A duration of 2 and a start lifetime of 1.5 wait 3.5 seconds.
    engine::ParticleSystem* system = ps.Get();
    float wait = system ? system->duration + system->startLifetime : 0.0f;
    co_await engine::WaitSeconds{wait};
    Destroy(gameObject());
}
