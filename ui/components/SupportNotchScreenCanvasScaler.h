#pragma once
// On a canvas: on a notch screen sets the canvas scaler's match to `matchWidthOrHeight`. The
// match it had is remembered either way.
#include "engine/Behaviour.h"

class SupportNotchScreenCanvasScaler : public engine::Behaviour {
public:
    bool SupportOrientation = false;
    float matchWidthOrHeight = 0.0f;
    float orgMathWidthOrHeight = 0.0f;
    bool isNotchScreen = false;
    bool isPortraitView = false;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("SupportOrientation", &SupportNotchScreenCanvasScaler::SupportOrientation);
        f.Field("matchWidthOrHeight", &SupportNotchScreenCanvasScaler::matchWidthOrHeight);
    }

protected:
    void Start() override;
};
