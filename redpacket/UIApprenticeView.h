#pragma once
// The invite page of the Chinese mode (APPRENTICE 7): the player's code, the invite rule with
// the invite task's amounts and the binding prize, and the button that shares the invite page
// to WeChat.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Text;
}

class UIApprenticeView : public UIBaseView {
public:
    engine::Ref<engine::Text> labInviteKey;
    engine::Ref<engine::Text> labInviteBtn;
    engine::Ref<engine::Text> labInviteTip;
    engine::Ref<engine::Text> labInviteTitle;
    engine::Ref<engine::Text> lbaInviteRule;
    engine::Ref<engine::Text> labInviteValue;
    engine::Ref<engine::Text> labInviteRewardNum;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void InviteClick();
    // The rule's four values: the level a friend reaches, the prize per friend, the most one
    // can earn and the binding prize (10, 10000 and 30000 without the invite task).
    static std::vector<std::string> RuleValues();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("labInviteKey", &UIApprenticeView::labInviteKey);
        f.Field("labInviteBtn", &UIApprenticeView::labInviteBtn);
        f.Field("labInviteTip", &UIApprenticeView::labInviteTip);
        f.Field("labInviteTitle", &UIApprenticeView::labInviteTitle);
        f.Field("lbaInviteRule", &UIApprenticeView::lbaInviteRule);
        f.Field("labInviteValue", &UIApprenticeView::labInviteValue);
        f.Field("labInviteRewardNum", &UIApprenticeView::labInviteRewardNum);
        f.Method("InviteClick", &UIApprenticeView::InviteClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
