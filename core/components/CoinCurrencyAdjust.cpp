/*
 * Shifts the coin button once at start on very tall screens, logging an error and moving nothing
 * if the button or the panel's rect transform is absent.
 */
#include "core/components/CoinCurrencyAdjust.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Device.h"

VEX_REGISTER_COMPONENT(CoinCurrencyAdjust);

float CoinCurrencyAdjust::AdjustedY(float y, float panelHeight, int screenWidth, int screenHeight) {
    if (screenWidth <= 0) return y;
    float tall = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    // Exactly 2.0 stays put. At 1000 by 2100 the ratio is 2.1, so in a panel 1000 high a y of 100
    // becomes 100 - 20 - 10 = 70.
    if (!(tall > 2.0f)) return y;
    return y + (panelHeight * -0.04f * 0.5f) - 10.0f;
}

void CoinCurrencyAdjust::Start() {
    engine::RectTransform* button = CurrencyButton.Get();
    engine::RectTransform* own = gameObject()->rectTransform();
    if (!button || !own) {
        engine::Log::Error("CoinCurrencyAdjust on \"" + gameObject()->name() + "\": " +
                           (button ? "the panel has no rect transform" : "no coin button set"));
        return;
    }
    engine::Vector2 p = button->anchoredPosition();
    p.y = AdjustedY(p.y, own->rect().height, engine::Device::ScreenWidth(), engine::Device::ScreenHeight());
    button->SetAnchoredPosition(p);
}
