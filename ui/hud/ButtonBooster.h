#pragma once
// One booster button of the HUD bar: the booster's icon with a count badge, or a buy badge
// when the player has none left. ForceStart gives the button its booster.
#include "board/Booster.h"
#include "core/model/BoosterType.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ButtonBooster : public engine::Behaviour {
public:
    BoosterType boosterType = BoosterType::NONE;
    int uiIndex = -1;
    engine::Ref<Booster> booster;
    engine::Ref<engine::Image> ImageIcon;
    engine::Ref<engine::GameObject> ObjCount;
    engine::Ref<engine::Text> TextCount;
    engine::Ref<engine::GameObject> ObjBuy;

    // Adds the booster of that type to the button and shows its icon.
    void ForceStart(BoosterType type);
    // The count from the player's stock; the buy badge at 0.
    void UpdateTextBoosterCount();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ImageIcon", &ButtonBooster::ImageIcon);
        f.Field("ObjCount", &ButtonBooster::ObjCount);
        f.Field("TextCount", &ButtonBooster::TextCount);
        f.Field("ObjBuy", &ButtonBooster::ObjBuy);
    }
};
