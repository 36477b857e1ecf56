#pragma once
// The e-mail form of the overseas cash-out (ExchangeAmazon 44): the payout address typed
// twice, each field marked valid or invalid, OK only while both are valid and equal, and OK
// sends the withdrawal of the option and way the cash-out view opened it with. The reply,
// not this form, tells the outcome. OK is inert while a withdrawal is on its way.
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Button;
class Image;
class InputField;
struct Sprite;
class Text;
}  // namespace engine

class CashOutView : public UIBaseView {
public:
    // White space around; a local part of ASCII letters, digits, "_" and "-" with dotted word
    // parts after it; word labels each followed by a dot; a final label of 2 to 5 word
    // characters. \w takes letters and digits of any script.
    static constexpr const char* MAIL_RE = "^\\s*([A-Za-z0-9_-]+(\\.\\w+)*@(\\w+\\.)+\\w{2,5})\\s*$";

    engine::Ref<engine::Text> TextTip;
    engine::Ref<engine::Text> TextLine1;
    engine::Ref<engine::Text> TextLine2;
    engine::Ref<engine::Text> TextResult;
    engine::Ref<engine::Text> TextOK;
    engine::Ref<engine::InputField> inputField1;
    engine::Ref<engine::InputField> inputField2;
    engine::Ref<engine::Text> TextField1;
    engine::Ref<engine::Text> TextField2;
    engine::Ref<engine::Image> inputLab1;
    engine::Ref<engine::Image> inputLab2;
    engine::Ref<engine::Button> btnOk;
    // Entry 0 the valid mark, entry 1 the invalid one.
    std::vector<std::shared_ptr<const engine::Sprite>> sprList;
    int way = 0;
    int index = 0;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    void OneEndEdit1();
    void ClickSubmit();
    // Whether the text is an address by MAIL_RE (UTF-8; false for text that is no UTF-8).
    static bool IsMail(const std::string& s);

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("TextTip", &CashOutView::TextTip);
        f.Field("TextLine1", &CashOutView::TextLine1);
        f.Field("TextLine2", &CashOutView::TextLine2);
        f.Field("TextResult", &CashOutView::TextResult);
        f.Field("TextOK", &CashOutView::TextOK);
        f.Field("inputField1", &CashOutView::inputField1);
        f.Field("inputField2", &CashOutView::inputField2);
        f.Field("TextField1", &CashOutView::TextField1);
        f.Field("TextField2", &CashOutView::TextField2);
        f.Field("inputLab1", &CashOutView::inputLab1);
        f.Field("inputLab2", &CashOutView::inputLab2);
        f.Field("btnOk", &CashOutView::btnOk);
        f.Field("sprList", &CashOutView::sprList);
        f.Method("OneEndEdit1", &CashOutView::OneEndEdit1);
        f.Method("ClickSubmit", &CashOutView::ClickSubmit);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Both fields' texts trimmed.
    std::string Mail1() const;
    std::string Mail2() const;
    // Both valid and equal, and no withdrawal on its way.
    void UpdateOk();
    engine::EventHandle pendingHandle_;
};
