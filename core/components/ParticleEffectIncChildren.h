#pragma once
// Puts every active particle system under its object on one sorting layer and order.
#include <string>

#include "engine/Behaviour.h"

class ParticleEffectIncChildren : public engine::Behaviour {
public:
    std::string sortingLayer;
    int sortingOrder = 0;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("sortingLayer", &ParticleEffectIncChildren::sortingLayer);
        f.Field("sortingOrder", &ParticleEffectIncChildren::sortingOrder);
    }

protected:
    void Start() override;
};
