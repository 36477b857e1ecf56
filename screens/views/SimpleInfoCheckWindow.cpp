/*
 * Takes two callbacks from the opening parameters, labels the window with fixed localized texts,
 * and has each button both close the view and run its own callback.
 */
#include "screens/views/SimpleInfoCheckWindow.h"

#include "core/LocalizeUtil.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "redpacket/CommutilMethod.h"

VEX_REGISTER_COMPONENT(SimpleInfoCheckWindow);

void SimpleInfoCheckWindow::InitView(ENUM_VIEWS eNUM, const ViewParams& dic) {
    UIBaseView::InitView(eNUM);
    yesCall = ParamAction(dic, "yesCall");
    noCall = ParamAction(dic, "noCall");
    if (engine::Text* t = labCancel.Get()) t->SetText(LocalizeUtil::GetText("CancelStr"));
    if (engine::Text* t = labOk.Get()) t->SetText(LocalizeUtil::GetText("ContinueLottery"));
    if (engine::Text* t = labTitle.Get()) t->SetText(LocalizeUtil::GetText("FriendTip"));
    if (engine::Text* t = labTip.Get()) t->SetText(LocalizeUtil::GetText("LotteryCondition"));
}

void SimpleInfoCheckWindow::ButtonOKClick() {
    // Copied before closing, so the call after CloseView does not depend on this view's member
    // still being there.
    std::function<void()> action = yesCall;
    CloseView();
    CommutilMethod::MethodInvoke(action);
}

void SimpleInfoCheckWindow::ButtonCancelClick() {
    CommutilMethod::MethodInvoke(noCall);
    CloseView();
}
