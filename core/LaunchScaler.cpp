/*
 * Sets the canvas's match value once, in Awake.
 */
#include "core/LaunchScaler.h"

#include "engine/platform/Device.h"

float LaunchScaler::MatchFor(int width, int height) {
    // A zero height counts as ratio 0 and gives 1, as does 1080 by 1920 (0.5625).
    float r = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    return r > 0.6666667f ? 0.0f : 1.0f;
}

void LaunchScaler::Awake() {
    if (engine::CanvasScaler* scaler = canvasScaler.Get())
        scaler->matchWidthOrHeight = MatchFor(engine::Device::ScreenWidth(), engine::Device::ScreenHeight());
}
