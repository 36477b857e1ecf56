#pragma once
// The random red-packet voucher of the Chinese mode (OneYuanRedpack 17): the vouchers held
// (withdrawal option 10) with the withdraw and record buttons, or, without vouchers, the
// voucher task's progress and a button that earns one through a rewarded video. It follows
// the task list while shown.
#include "engine/Event.h"
#include "engine/Ref.h"
#include "redpacket/SmallCashFollow.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class UIOneYuanRedpack : public UIBaseView {
public:
    static constexpr int kVoucherOption = 10;
    static constexpr int kVoucherTaskId = 52005;

    engine::Ref<engine::GameObject> inviteBtn;
    engine::Ref<engine::GameObject> withdrawBtn;
    engine::Ref<engine::GameObject> recordBtn;
    engine::Ref<engine::Text> countLab;
    engine::Ref<engine::Text> taskLab;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void ViewRefresh();
    void SetBtnActive(bool flag);
    void InviteClick();
    void WithdrawClick();
    void RecordClick();
    void CloseClick();
    // The voucher video completed.
    void OnInviteVideoDone();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("inviteBtn", &UIOneYuanRedpack::inviteBtn);
        f.Field("withdrawBtn", &UIOneYuanRedpack::withdrawBtn);
        f.Field("recordBtn", &UIOneYuanRedpack::recordBtn);
        f.Field("countLab", &UIOneYuanRedpack::countLab);
        f.Field("taskLab", &UIOneYuanRedpack::taskLab);
        f.Method("InviteClick", &UIOneYuanRedpack::InviteClick);
        f.Method("WithdrawClick", &UIOneYuanRedpack::WithdrawClick);
        f.Method("RecordClick", &UIOneYuanRedpack::RecordClick);
        f.Method("CloseClick", &UIOneYuanRedpack::CloseClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The withdraw button is inert while a withdrawal is on its way.
    void FollowWithdrawal();
    SmallCashFollow follow_;
};
