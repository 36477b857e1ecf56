/*
 * Fills a message box from its opening parameters and closes it either by the OK button or by a
 * countdown. UpdateTime and the Countdown coroutine share _interval, the seconds left, and
 * _isUpdate, which says that a countdown is running. Clearing _isUpdate is what ends the loop.
 */
#include "screens/views/UIMessageTip.h"

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/CommutilMethod.h"

VEX_REGISTER_COMPONENT(UIMessageTip);

void UIMessageTip::InitView(ENUM_VIEWS eNUM, const ViewParams& dic) {
    InitTitle(eNUM);
    if (closedByLayer) return;
    std::optional<int> font = ParamInt(dic, "font");
    if (!font) {
        // Every opener passes a number; a bad one must not leave the player without a message.
        engine::Log::Error("UIMessageTip: the font size \"" + ParamText(dic, "font") + "\" is no integer; 30 is used");
        font = kDefaultFont;
    }
    ShowMessage(ParamText(dic, "title"), ParamText(dic, "content"), *font, ParamText(dic, "tip"));
    callback = ParamAction(dic, "callback");
    ChooseCloseButton();
}

void UIMessageTip::ChooseCloseButton() {
    CommutilMethod::ShowCloseButton(closeBtn1.Get(), closeBtn2.Get());
}

void UIMessageTip::ShowMessage(const std::string& title, const std::string& content, int font, const std::string& tip) {
    CancelInvoke();
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // The Chinese mode's messages carry Chinese texts: the CJK face draws them whole (and
    // the Latin letters and digits beside them).
    if (RedPacketData::IsChineseRedPacket())
        for (engine::Text* t : {textTitle.Get(), textMessage.Get(), textTip.Get(), textbtn.Get()})
            if (t) t->font = "CJK";
    if (engine::Text* t = textTitle.Get()) t->SetText(title);
    if (engine::Text* t = textMessage.Get()) {
        t->SetText(content);
        t->fontSize = font;
    }
    if (engine::Text* t = textTip.Get()) {
        t->SetText(tip);
        // An empty tip hides its line; Countdown shows the line again when it writes the time
        // there.
        t->gameObject()->SetActive(!tip.empty());
    }
    if (engine::Text* t = textbtn.Get()) t->SetText(LocalizeUtil::GetText("wheel_quize_13"));
}

void UIMessageTip::BtnOkClick() {
    std::function<void()> action = callback;
    CloseView();
    CommutilMethod::MethodInvoke(action);
}

void UIMessageTip::UpdateTime(int interval) {
    _interval = interval;
    // A call during a running countdown only replaces the seconds left and starts no second
    // coroutine: with 7 left, UpdateTime(30) makes the next tick show 29.
    if (_isUpdate) return;
    _isUpdate = true;
    StopAllCoroutines();
    StartCoroutine("IsUpdate", Countdown());
}

engine::Routine UIMessageTip::Countdown() {
    while (_isUpdate) {
        // The wait comes first, so UpdateTime(3) shows 2, 1 and 0 at one-second steps and closes
        // on the third; an interval of 1 or less closes after the first.
        co_await engine::WaitSeconds{1.0f};
        // The flag may have been cleared during the wait, and the tip must then stay as it is.
        if (!_isUpdate) co_return;
        --_interval;
        if (engine::Text* t = textTip.Get()) {
            t->SetText(CommutilMethod::ParseTimeSeconds(_interval, 0));
            t->gameObject()->SetActive(true);
        }
        if (_interval <= 0) {
            _isUpdate = false;
            CloseView();
            co_return;
        }
    }
}

void UIMessageTip::OnEnable() { OrvikAdManager::ShowNativeAd(); }

void UIMessageTip::OnDisable() {
    // Were this left true, the next UpdateTime would return early and no countdown would run.
    _isUpdate = false;
    StopCoroutine("IsUpdate");
    OrvikAdManager::HideNativeAd();
}
