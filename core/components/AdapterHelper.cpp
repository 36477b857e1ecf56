/*
 * Sets the canvas scaler's match once at start, from the screen's aspect against that of the
 * reference resolution.
 */
#include "core/components/AdapterHelper.h"

#include "core/components/ScreenShape.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"

VEX_REGISTER_COMPONENT(AdapterHelper);

void AdapterHelper::Start() {
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) {
        engine::Log::Error("AdapterHelper on \"" + gameObject()->name() + "\": no canvas scaler on the object");
        return;
    }
    engine::Vector2 ref = scaler->referenceResolution;
    // A reference height of zero gives aspect 0 instead of a division by zero, so value1 is then
    // chosen for any real screen.
    float refAspect = ref.y != 0.0f ? ref.x / ref.y : 0.0f;
    scaler->matchWidthOrHeight = static_cast<float>(ScreenAspect() > refAspect ? value1 : value2);
}
