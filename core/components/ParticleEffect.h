#pragma once
// On an effect with a particle system: puts the system's renderer on the sorting layer and
// order given and, unless told to stay, destroys the object once its particles have run out
// (the system's duration plus its start lifetime after it starts).
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/ParticleSystem.h"

class ParticleEffect : public engine::Behaviour {
public:
    bool killAfterLifetime = true;
    engine::Ref<engine::ParticleSystem> ps;
    std::string sortingLayer;
    int sortingOrder = 0;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("killAfterLifetime", &ParticleEffect::killAfterLifetime);
        f.Field("sortingLayer", &ParticleEffect::sortingLayer);
        f.Field("sortingOrder", &ParticleEffect::sortingOrder);
    }

protected:
    void Start() override;

private:
    engine::Routine Kill();
};
