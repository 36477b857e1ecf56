#pragma once
// On an effect holder: scales every active particle system under it to the screen, measured
// in portrait (a 640 by 960 screen gives 1), each time it is enabled.
#include "engine/Behaviour.h"

class UIEffectScaler : public engine::Behaviour {
public:
    // The particle scale for a screen of these pixels, either orientation.
    static float ScaleFor(int width, int height);

protected:
    void OnEnable() override;
};
