/*
 * Fills the reward window's two labels and runs the callback kept from the last OpenWindow when
 * the button is pressed.
 */
#include "screens/views/WheelGetRewardWindow.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(WheelGetRewardWindow);

void WheelGetRewardWindow::OpenWindow(const std::string& des, const std::string& btnString,
                                      std::function<void()> action) {
    if (engine::Text* t = _TextCount.Get()) t->SetText(des);
    if (engine::Text* t = _TextBtn.Get()) t->SetText(btnString);
    _btnAction = std::move(action);
}

void WheelGetRewardWindow::BtnCallCall() {
    // Runs a copy, so the callback may reopen this window and replace _btnAction while it
    // executes; an empty callback makes the press do nothing.
    if (std::function<void()> action = _btnAction) action();
}
