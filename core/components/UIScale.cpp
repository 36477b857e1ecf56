/*
 * Start measures the object's rect, has Adapt turn it into design units and stores the result in
 * static fields shared by every UIScale, so the last one to start sets them. The canvas must be
 * placed before the rect is read.
 */
#include "core/components/UIScale.h"

#include "core/components/ScreenShape.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"

VEX_REGISTER_COMPONENT(UIScale);

UIScale::Result UIScale::Adapt(float w, float h) {
    Result r;
    // 1080 by 2160 has an aspect of 0.5 and gives 640 by 1280; 768 by 1024 has 0.75 and gives 852
    // by 1136.
    if (w / h < kDesignAspect) {
        r.canvasWidth = kDesignWidth;
        r.canvasHeight = h * kDesignWidth / w;
        r.match = 0.0f;
    } else {
        r.canvasHeight = kDesignHeight;
        r.canvasWidth = w * kDesignHeight / h;
        r.match = 1.0f;
    }
    return r;
}

void UIScale::Start() {
    engine::RectTransform* rt = gameObject()->rectTransform();
    if (!rt) {
        engine::Log::Error("UIScale on \"" + gameObject()->name() + "\": the object has no rect transform");
        return;
    }
    // Measure the canvas as it covers the screen now, not as the template left it.
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->UpdateRootPlacement();
    engine::Rect rect = rt->rect();
    device_width = rect.width;
    device_height = rect.height;
    // The negated tests also catch NaN, and a zero side must not reach Adapt's divisions. The
    // static size stays as it was.
    if (!(device_width > 0.0f) || !(device_height > 0.0f)) {
        engine::Log::Error("UIScale on \"" + gameObject()->name() + "\": the canvas has no area");
        return;
    }
    Result r = Adapt(device_width, device_height);
    canvasWidth = r.canvasWidth;
    canvasHeihgt = r.canvasHeight;
    if (auto* scaler = GetComponent<engine::CanvasScaler>())
        scaler->matchWidthOrHeight = r.match;
    else
        engine::Log::Error("UIScale on \"" + gameObject()->name() + "\": no canvas scaler on the object");
}
