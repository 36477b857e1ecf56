#pragma once
// The loading panel's spinner: turns a full circle about z every 3 s at an even speed, for
// as long as it lives.
#include "engine/Behaviour.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"

class PanelLoading : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rotateImg;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("rotateImg", &PanelLoading::rotateImg);
    }

protected:
    void Start() override;
};
