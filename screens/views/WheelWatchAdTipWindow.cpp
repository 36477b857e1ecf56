/*
 * Fills the video prompt and runs its stored callback on the watch button; the cancel label is set
 * once on waking, the others on each OpenWindow.
 */
#include "screens/views/WheelWatchAdTipWindow.h"

#include "core/LocalizeUtil.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(WheelWatchAdTipWindow);

void WheelWatchAdTipWindow::Awake() {
    Instance = this;
    if (engine::Text* t = _TextBtnCancel.Get()) t->SetText(LocalizeUtil::GetText("Text_button_cancel"));
}

void WheelWatchAdTipWindow::OpenWindow(const std::string& des, const std::string& btnString,
                                       std::function<void()> action) {
    if (engine::Text* t = _TextDes.Get()) t->SetText(des);
    if (engine::Text* t = _TextBtnAd.Get()) t->SetText(btnString);
    _btnAction = std::move(action);
}

void WheelWatchAdTipWindow::BtnCallCall() {
    // Calls a copy, so the callback may open this window again with a new action.
    if (std::function<void()> action = _btnAction) action();
}
