#pragma once
// One booster button of the HUD bar. ForceStart gives the button the booster component of
// its kind; the button's click selects (or, pressed again, cancels) that booster.
#include "screens/hud/Booster.h"
#include "core/model/BoosterType.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ButtonBooster : public engine::Behaviour {
public:
    engine::Ref<Booster> booster;
    int uiIndex = -1;

    // Adds the booster of that type to the button and keeps it.
    void ForceStart(BoosterType type);
    // The click, bound in the template.
    void UseBoosterInterface();
    // The count from the player's stock.
    void UpdateTextBoosterCount();
    BoosterType boosterType() const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Method("UseBoosterInterface", &ButtonBooster::UseBoosterInterface);
    }
};
