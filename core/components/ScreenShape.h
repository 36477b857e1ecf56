#pragma once
// The screen shape the layout adapts to. The layout is designed for a portrait screen of 640
// by 1136 units: narrower screens keep the design width, wider ones the design height.
#include "engine/platform/Device.h"

// Width / height of the 640 by 1136 design.
inline constexpr float kDesignAspect = 0.5633803f;
inline constexpr float kDesignWidth = 640.0f;
inline constexpr float kDesignHeight = 1136.0f;

// Width / height of the screen in pixels; 0 when the screen has no height.
inline float ScreenAspect() {
    int h = engine::Device::ScreenHeight();
    return h > 0 ? static_cast<float>(engine::Device::ScreenWidth()) / static_cast<float>(h) : 0.0f;
}
