#pragma once
// The message view (MessageTip 9): title, message, an optional tip line, an OK button that
// closes and then runs the callback, and one of two close buttons chosen by the reward
// server's close rate. A countdown (while a video is not ready) counts the tip line down and
// closes the view without the callback; hiding the view stops it.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Text;
}

class UIMessageTip : public UIBaseView {
public:
    static constexpr int kDefaultFont = 30;

    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textMessage;
    engine::Ref<engine::Text> textTip;
    engine::Ref<engine::Text> textbtn;
    engine::Ref<engine::GameObject> closeBtn1;
    engine::Ref<engine::GameObject> closeBtn2;
    std::function<void()> callback;
    int _interval = 0;
    bool _isUpdate = false;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS eNUM, const ViewParams& dic) override;
    void ShowMessage(const std::string& title, const std::string& content, int font = kDefaultFont,
                     const std::string& tip = "");
    void BtnOkClick();
    void UpdateTime(int interval) override;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("textTitle", &UIMessageTip::textTitle);
        f.Field("textMessage", &UIMessageTip::textMessage);
        f.Field("textTip", &UIMessageTip::textTip);
        f.Field("textbtn", &UIMessageTip::textbtn);
        f.Field("closeBtn1", &UIMessageTip::closeBtn1);
        f.Field("closeBtn2", &UIMessageTip::closeBtn2);
        f.Method("BtnOkClick", &UIMessageTip::BtnOkClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ChooseCloseButton();
    engine::Routine Countdown();
};
