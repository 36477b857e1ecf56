#pragma once
// On the panel that holds the coin button: on screens more than twice as tall as wide it
// moves the button down by 2% of the panel's height and 10 units more (x kept).
#include "engine/Behaviour.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"

class CoinCurrencyAdjust : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> CurrencyButton;

    // The button's anchored y on a screen of these pixels inside a panel of that height.
    static float AdjustedY(float y, float panelHeight, int screenWidth, int screenHeight);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("CurrencyButton", &CoinCurrencyAdjust::CurrencyButton);
    }

protected:
    void Start() override;
};
