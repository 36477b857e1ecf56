#pragma once
#include "engine/platform/Device.h"
#include "engine/RectTransform.h"

// The level popups' panels keep 128 px from each side in landscape and reach past the screen
// edge by `portraitOverhang` in portrait; the offsets used are left in `min`/`max`.
inline void InsetPanelByOrientation(engine::RectTransform& bg, float portraitOverhang,
                                    engine::Vector2& min, engine::Vector2& max) {
    const bool landscape = engine::Device::ScreenWidth() > engine::Device::ScreenHeight();
    min = bg.offsetMin();
    max = bg.offsetMax();
    min.x = landscape ? 128.0f : -portraitOverhang;
    max.x = landscape ? -128.0f : portraitOverhang;
    bg.SetOffsetMin(min);
    bg.SetOffsetMax(max);
}

