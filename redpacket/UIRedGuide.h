#pragma once
// The Chinese mode's bind guide (RedGuide 11): asks the player to bind WeChat; its button
// starts the binding, or closes the guide once the account is bound. A successful bind reply
// closes it too. The rules view (RedRuleView 8) beside it: its text is on the template.
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class UIRedGuide : public UIBaseView {
public:
    engine::Ref<engine::Text> labDesc;
    engine::Ref<engine::Button> btnBind;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void OnBtnBindEvent();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("labDesc", &UIRedGuide::labDesc);
        f.Field("btnBind", &UIRedGuide::btnBind);
        f.Method("OnBtnBindEvent", &UIRedGuide::OnBtnBindEvent);
    }

protected:
    // The bind button is inert while a bind request waits for its reply.
    void Update() override;
};

class UIRedRule : public UIBaseView {
public:
    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override { InitTitle(id); }
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
    }
};
