#pragma once
// The withdrawal conditions view (UIWithdrawCondition 43): which sign-in condition still
// blocks the option's withdrawal, with a sign button that signs after a rewarded video, and
// the level the cash-out asks for once the sign-in condition is met. It follows each
// sign-in reply while shown.
#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class UIWithdrawCondition : public UIBaseView {
public:
    static constexpr int kSevenDayOption = 7;
    static constexpr int kSignSlot = 60101;
    static constexpr int kLevelNeeded = 1000;

    engine::Ref<engine::Text> textMessage;
    engine::Ref<engine::Text> textTip;
    engine::Ref<engine::Text> btnTxt;
    engine::Ref<engine::Button> signBtn;
    int index = 0;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    void ViewRefresh();
    void SignClick();
    void CloseClick();
    // The rewarded video of the sign button completed.
    void OnSignVideoDone();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("textMessage", &UIWithdrawCondition::textMessage);
        f.Field("textTip", &UIWithdrawCondition::textTip);
        f.Field("btnTxt", &UIWithdrawCondition::btnTxt);
        f.Field("signBtn", &UIWithdrawCondition::signBtn);
        f.Method("SignClick", &UIWithdrawCondition::SignClick);
        f.Method("CloseClick", &UIWithdrawCondition::CloseClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Shows the sign button with its message for (needed, signed) days.
    void ShowSign(int needed, int signedDays, bool todaySigned);
    engine::EventHandle signHandle_;
};
