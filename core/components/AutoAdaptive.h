#pragma once
// On the game camera: on a screen narrower than the 640 by 1136 design it widens the view so
// that the design width stays visible (size 550 for the design, scaled by the aspect).
#include "engine/Behaviour.h"

class AutoAdaptive : public engine::Behaviour {
public:
    // The orthographic size for a screen aspect (width / height), or `current` when the
    // screen is not narrower than the design.
    static float OrthographicSizeFor(float aspect, float current);

protected:
    void Start() override;
};
