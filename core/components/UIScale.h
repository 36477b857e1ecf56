#pragma once
// On a canvas with a canvas scaler: measures the canvas and works out its size in design
// units, keeping the design width (640) on screens narrower than the design and the design
// height (1136) on the others, and sets the scaler's match to the side it keeps.
#include "engine/Behaviour.h"

class UIScale : public engine::Behaviour {
public:
    float device_width = 0.0f;
    float device_height = 0.0f;

    static inline float canvasWidth = 0.0f;
    static inline float canvasHeihgt = 0.0f;

    struct Result {
        float canvasWidth = 0.0f;
        float canvasHeight = 0.0f;
        float match = 0.0f;  // 0 keeps the width, 1 the height
    };
    // The design-unit canvas of a measured rectangle (w by h, both above 0).
    static Result Adapt(float w, float h);

protected:
    void Start() override;
};
