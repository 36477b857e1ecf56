#pragma once
// On a panel: on a notch screen moves the panel's anchored y to `yPosition` (x kept). The
// anchored position it had is remembered either way.
#include "engine/Behaviour.h"
#include "engine/Math.h"

class SupportNotchScreenAnchoredPosition : public engine::Behaviour {
public:
    bool SupportOrientation = false;
    float yPosition = 0.0f;
    engine::Vector2 orgAnchoredPosition;
    bool isNotchScreen = false;
    bool isPortraitView = false;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("SupportOrientation", &SupportNotchScreenAnchoredPosition::SupportOrientation);
        f.Field("yPosition", &SupportNotchScreenAnchoredPosition::yPosition);
    }

protected:
    void Start() override;
};
