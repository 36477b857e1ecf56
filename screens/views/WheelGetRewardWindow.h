/*
 * Declares a host window that keeps one button callback between OpenWindow and the press, and
 * publishes itself through a static reference.
 */
#pragma once
// The points wheel's reward window in the window host: the amount won and one button.
#include "screens/views/CommonWindowManager.h"

class WheelGetRewardWindow : public BaseWindow {
public:
    static inline engine::Ref<WheelGetRewardWindow> Instance;

    engine::Ref<engine::Text> _TextCount;
    engine::Ref<engine::Text> _TextBtn;
    std::function<void()> _btnAction;

    void OpenWindow(const std::string& des, const std::string& btnString, std::function<void()> action) override;
    void BtnCallCall();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextCount", &WheelGetRewardWindow::_TextCount);
        f.Field("_TextBtn", &WheelGetRewardWindow::_TextBtn);
        f.Method("BtnCallCall", &WheelGetRewardWindow::BtnCallCall);
    }

protected:
    // The last instance to wake is the one Instance names, so code that goes through Instance must
    // run after Awake.
    void Awake() override { Instance = this; }
};
