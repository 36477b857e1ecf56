/*
 * Adjusts the camera's orthographic size once, at start, from the screen's aspect.
 */
#include "core/components/AutoAdaptive.h"

#include "core/components/ScreenShape.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"

VEX_REGISTER_COMPONENT(AutoAdaptive);

// Size grows as the screen narrows: an aspect of 0.5 gives 309.85916 / 0.5, about 619.7. An aspect
// of zero or less keeps the current size, which also avoids dividing by zero.
float AutoAdaptive::OrthographicSizeFor(float aspect, float current) {
    // 550 * 640 / 1136: the half height that shows 640 units across at the design aspect.
    if (aspect > 0.0f && aspect < kDesignAspect) return 309.85916f / aspect;
    return current;
}

void AutoAdaptive::Start() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) {
        engine::Log::Error("AutoAdaptive on \"" + gameObject()->name() + "\": no camera on the object");
        return;
    }
    cam->orthographicSize = OrthographicSizeFor(ScreenAspect(), cam->orthographicSize);
}
