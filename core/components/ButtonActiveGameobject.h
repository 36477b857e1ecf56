#pragma once
// A button that shows one object while it can be pressed and another while it is disabled,
// in place of a colour change. Highlighted, pressed and selected states change nothing;
// objects not set are skipped.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Selectable.h"

class ButtonActiveGameobject : public engine::Button {
public:
    engine::Ref<engine::GameObject> ObjNormalState;
    engine::Ref<engine::GameObject> ObjDisabledState;

    ButtonActiveGameobject() = default;
    ButtonActiveGameobject(const ButtonActiveGameobject&) = default;
    VEX_COMPONENT_CLONE(ButtonActiveGameobject)

    template <class F>
    static void DescribeFields(F& f) {
        engine::Button::DescribeFields(f);
        f.Field("ObjNormalState", &ButtonActiveGameobject::ObjNormalState);
        f.Field("ObjDisabledState", &ButtonActiveGameobject::ObjDisabledState);
    }

protected:
    void Start() override;
    void DoStateTransition(SelectionState state, bool instant) override;
};
