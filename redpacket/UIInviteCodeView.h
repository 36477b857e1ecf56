#pragma once
// The invite-code entry of the Chinese mode (ENTER_CODE 2): the player types the code of
// whoever invited them; the server pays the binding prize once and the entry locks itself on
// the entered code. The submit is inert while a bind is on its way.
#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

class UIInviteCodeView : public UIBaseView {
public:
    static inline engine::Ref<UIInviteCodeView> _instance;

    engine::Ref<engine::Text> labEnterCode1;
    engine::Ref<engine::Text> labEnterCode2;
    engine::Ref<engine::Text> labCode;
    engine::Ref<engine::Text> labTip;
    engine::Ref<engine::Text> labInvitebtn;
    engine::Ref<engine::Text> _TextInput;
    engine::Ref<engine::Button> _BtnSubmit;
    engine::Ref<engine::InputField> _InputField;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void UpdateView();
    void SubmitClick();
    // The bind was taken: the message with the gain, then the locked entry. Only while the
    // view exists.
    static void SubmitSuccessWin(int score);

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("labEnterCode1", &UIInviteCodeView::labEnterCode1);
        f.Field("labEnterCode2", &UIInviteCodeView::labEnterCode2);
        f.Field("labCode", &UIInviteCodeView::labCode);
        f.Field("labTip", &UIInviteCodeView::labTip);
        f.Field("labInvitebtn", &UIInviteCodeView::labInvitebtn);
        f.Field("_TextInput", &UIInviteCodeView::_TextInput);
        f.Field("_BtnSubmit", &UIInviteCodeView::_BtnSubmit);
        f.Field("_InputField", &UIInviteCodeView::_InputField);
        f.Method("SubmitClick", &UIInviteCodeView::SubmitClick);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::EventHandle refreshHandle_;
};
