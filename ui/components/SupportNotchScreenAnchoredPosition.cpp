/*
 * Moves a panel to its notch position once, at start; a missing rect transform is logged and
 * nothing changes.
 */
#include "ui/components/SupportNotchScreenAnchoredPosition.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "ui/components/NotchScreen.h"

VEX_REGISTER_COMPONENT(SupportNotchScreenAnchoredPosition);

void SupportNotchScreenAnchoredPosition::Start() {
    engine::RectTransform* rt = gameObject()->rectTransform();
    if (!rt) {
        engine::Log::Error("SupportNotchScreenAnchoredPosition on \"" + gameObject()->name() +
                           "\": the object has no rect transform");
        return;
    }
    // Read before the notch test and before the move, since x is reused and the template's y would
    // be lost.
    orgAnchoredPosition = rt->anchoredPosition();
    if (!ScreenHasNotch()) return;
    rt->SetAnchoredPosition({orgAnchoredPosition.x, yPosition});
    isNotchScreen = true;
    isPortraitView = true;
}
