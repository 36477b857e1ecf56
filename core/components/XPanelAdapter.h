#pragma once
// On a panel of the notch-screen layout; this build knows no such device, so it changes
// nothing.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class XPanelAdapter : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> top;

    // Whether the device is the notched phone model: never in this build.
    static bool IsiPhoneX() { return false; }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("top", &XPanelAdapter::top);
    }
};
