#pragma once
// The coin reward view (CoinRewardView 42): the amount under "reward", a close button and a
// double button behind a rewarded video. It records the multiplier in `rate` and grants
// nothing itself; nothing opens it yet.
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Text;
}

class CoinRewardView : public UIBaseView {
public:
    engine::Ref<engine::Text> jiText1;
    int rewardNum = 0;
    int rate = 1;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS eNUM, const ViewParams& dic) override;
    void CloseClick();
    void ClickDoubleRate();
    void VideoCompleted();
    void CloseView() override;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("jiText1", &CoinRewardView::jiText1);
        f.Method("CloseClick", &CoinRewardView::CloseClick);
        f.Method("ClickDoubleRate", &CoinRewardView::ClickDoubleRate);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
