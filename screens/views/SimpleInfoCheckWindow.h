#pragma once
// The yes/no confirmation view (SimpleWindowOkOrNo 16). OK closes and then runs "yesCall";
// cancel runs "noCall" and then closes. Opened without a map it keeps the template's texts
// and both buttons only close.
#include <functional>

#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Text;
}

class SimpleInfoCheckWindow : public UIBaseView {
public:
    engine::Ref<engine::Text> labCancel;
    engine::Ref<engine::Text> labOk;
    engine::Ref<engine::Text> labTip;
    std::function<void()> yesCall;
    std::function<void()> noCall;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS eNUM, const ViewParams& dic) override;
    void ButtonOKClick();
    void ButtonCancelClick();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("labCancel", &SimpleInfoCheckWindow::labCancel);
        f.Field("labOk", &SimpleInfoCheckWindow::labOk);
        f.Field("labTip", &SimpleInfoCheckWindow::labTip);
        f.Method("ButtonOKClick", &SimpleInfoCheckWindow::ButtonOKClick);
        f.Method("ButtonCancelClick", &SimpleInfoCheckWindow::ButtonCancelClick);
    }
};
