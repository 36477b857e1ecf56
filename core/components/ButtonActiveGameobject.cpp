/*
 * Swaps two objects as the button moves between its normal and disabled states, after the base
 * class has handled the same transition.
 */
#include "core/components/ButtonActiveGameobject.h"

#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(ButtonActiveGameobject);

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(on);
}

}  // namespace

// Turns off the button's built-in transition, so the object swap is the visible change.
void ButtonActiveGameobject::Start() { transition = Transition::None; }

void ButtonActiveGameobject::DoStateTransition(SelectionState state, bool instant) {
    engine::Button::DoStateTransition(state, instant);
    switch (state) {
        case SelectionState::Normal:
            Show(ObjNormalState, true);
            Show(ObjDisabledState, false);
            break;
        case SelectionState::Disabled:
            Show(ObjNormalState, false);
            Show(ObjDisabledState, true);
            break;
        // These states keep whichever object is showing, so a press or highlight causes no
        // flicker.
        case SelectionState::Highlighted:
        case SelectionState::Pressed:
        case SelectionState::Selected:
            break;
    }
}
