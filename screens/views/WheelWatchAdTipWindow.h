#pragma once
// The window that asks for a video before the next spin of the dial: a text, the watch
// button and a cancel button (the cancel closes the host, bound in its template).
#include "screens/views/CommonWindowManager.h"

class WheelWatchAdTipWindow : public BaseWindow {
public:
    static inline engine::Ref<WheelWatchAdTipWindow> Instance;

    engine::Ref<engine::Text> _TextDes;
    engine::Ref<engine::Text> _TextBtnAd;
    engine::Ref<engine::Text> _TextBtnCancel;
    std::function<void()> _btnAction;

    void OpenWindow(const std::string& des, const std::string& btnString, std::function<void()> action) override;
    void BtnCallCall();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextDes", &WheelWatchAdTipWindow::_TextDes);
        f.Field("_TextBtnAd", &WheelWatchAdTipWindow::_TextBtnAd);
        f.Field("_TextBtnCancel", &WheelWatchAdTipWindow::_TextBtnCancel);
        f.Method("BtnCallCall", &WheelWatchAdTipWindow::BtnCallCall);
    }

protected:
    void Awake() override;
};
