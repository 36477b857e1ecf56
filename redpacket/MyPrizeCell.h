#pragma once
// One prize type of the prize centre: its picture and name, the pieces held against the
// pieces needed on a filled bar, and the redeem button once enough are held. Its icon opens
// the not-enough window while the prize cannot be redeemed.
#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

class MyPrizeCell : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Image> imgProgress;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textProgress;
    engine::Ref<engine::GameObject> objButton;
    engine::Ref<engine::GameObject> objProgress;
    int _typeid = 0;
    std::function<void(int)> _iconAction;
    // The redeem of the type (the view's, which keeps a redeem from being sent twice).
    std::function<void(int)> _redeemAction;

    void UpdateInfo(int typeid_, std::shared_ptr<const engine::Sprite> sprite, const std::string& name);
    // "progress / total" (the default float text); the bar at progress / total; the redeem
    // button once progress reaches total, the progress group before.
    void UpdateProgress(float progress, int total);
    void SetIconAction(std::function<void(int)> action) { _iconAction = std::move(action); }
    void SetRedeemAction(std::function<void(int)> action) { _redeemAction = std::move(action); }
    void GetButtonPressed();
    void IconButtonPressed();
    bool CanRedeem() const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("imgIcon", &MyPrizeCell::imgIcon);
        f.Field("imgProgress", &MyPrizeCell::imgProgress);
        f.Field("textName", &MyPrizeCell::textName);
        f.Field("textProgress", &MyPrizeCell::textProgress);
        f.Field("objButton", &MyPrizeCell::objButton);
        f.Field("objProgress", &MyPrizeCell::objProgress);
        f.Method("GetButtonPressed", &MyPrizeCell::GetButtonPressed);
        f.Method("IconButtonPressed", &MyPrizeCell::IconButtonPressed);
    }
};
