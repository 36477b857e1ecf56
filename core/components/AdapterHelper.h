#pragma once
// On a canvas with a canvas scaler: picks the scaler's width-or-height match by the screen
// shape, `value1` for screens wider than the scaler's reference, `value2` otherwise.
#include "engine/Behaviour.h"

class AdapterHelper : public engine::Behaviour {
public:
    int value1 = 0;
    int value2 = 0;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("value1", &AdapterHelper::value1);
        f.Field("value2", &AdapterHelper::value2);
    }

protected:
    void Start() override;
};
