/*
 * Switches the canvas scaler's match once, at start, on a notch screen; a missing scaler is logged
 * and nothing changes.
 */
#include "ui/components/SupportNotchScreenCanvasScaler.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "ui/components/NotchScreen.h"

VEX_REGISTER_COMPONENT(SupportNotchScreenCanvasScaler);

void SupportNotchScreenCanvasScaler::Start() {
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) {
        engine::Log::Error("SupportNotchScreenCanvasScaler on \"" + gameObject()->name() +
                           "\": no canvas scaler on the object");
        return;
    }
    // Saved ahead of the notch test, so it holds the template's value on every screen and is not
    // overwritten below.
    orgMathWidthOrHeight = scaler->matchWidthOrHeight;
    if (!ScreenHasNotch()) return;
    scaler->matchWidthOrHeight = matchWidthOrHeight;
    isNotchScreen = true;
    isPortraitView = true;
}
