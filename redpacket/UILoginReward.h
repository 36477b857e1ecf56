#pragma once
// The first-login reward view (OpenRedpack 15): a closed red packet grows in; pressed, it
// shakes, opens to show the balance and then offers its close button. Closing it completes
// the first-login reward ("IS_FIRST_LOGIN" 2) and runs the launcher's game callback.
#include <functional>

#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class UILoginReward : public UIBaseView {
public:
    // The shake: four turns of 0.3 s each; then the packet opens over 1 s and the texts
    // appear over 0.5 s before the close button shows.
    static constexpr float kShakeStep = 0.3f;
    static constexpr float kOpenSeconds = 1.0f;
    static constexpr float kTextSeconds = 0.5f;

    engine::Ref<engine::Transform> shakeRedpack;
    engine::Ref<engine::Transform> packResult;
    engine::Ref<engine::Text> labMoney;
    engine::Ref<engine::Text> labTip;
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::Image> img1;
    std::function<void()> gameCallback;
    bool isClickRedpack = false;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    // The packet: opens it once.
    void ButtonClick();
    void ShowResultAnimation();
    void ShowCloseButton();
    void CloseView() override;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("shakeRedpack", &UILoginReward::shakeRedpack);
        f.Field("packResult", &UILoginReward::packResult);
        f.Field("labMoney", &UILoginReward::labMoney);
        f.Field("labTip", &UILoginReward::labTip);
        f.Field("btnClose", &UILoginReward::btnClose);
        f.Field("img1", &UILoginReward::img1);
        f.Method("ButtonClick", &UILoginReward::ButtonClick);
        f.Method("CloseView", &UILoginReward::CloseView);
    }

protected:
    void Start() override;
};
