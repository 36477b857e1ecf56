/*
 * Works out one uniform factor from the screen's short and long sides and assigns it as the local
 * scale, so enabling again does not multiply it up.
 */
#include "core/components/UIEffectScaler.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/ParticleSystem.h"

VEX_REGISTER_COMPONENT(UIEffectScaler);

float UIEffectScaler::ScaleFor(int width, int height) {
    float w = static_cast<float>(std::min(width, height));
    float h = static_cast<float>(std::max(width, height));
    if (h <= 0.0f) return 1.0f;
    // 640 by 1280 gives 614400 / 819200, or 0.75.
    return w * 960.0f / (h * 640.0f);
}

void UIEffectScaler::OnEnable() {
    float s = ScaleFor(engine::Device::ScreenWidth(), engine::Device::ScreenHeight());
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(false))
        ps->transform()->SetLocalScale({s, s, s});
}
