#pragma once
// A text entry: a click focuses it; while focused it takes the typed text of each frame
// (Input::inputString: "\b" deletes the last character; "\n" ends a single-line entry, as
// Return does), filtered by the content type and cut at characterLimit (0: no limit).
// Escape ends the entry and restores the text it had when focused. Losing the selection
// ends it too. onValueChanged reports every change, onEndEdit the text when the entry ends.
// The text component shows the text (dots for passwords, a caret while focused); the
// placeholder shows while the text is empty.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
        Name = 5, EmailAddress = 6, Password = 7, Pin = 8, Custom = 9,
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    InputField() = default;
    InputField(const InputField&) = default;
    VEX_COMPONENT_CLONE(InputField)

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    BoundEvent<std::string> onValueChanged;
    BoundEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (filtered and cut like typed text) and reports the change.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnDeselect() override;

    template <class F>
    static void DescribeFields(F& f) {
        Selectable::DescribeFields(f);
        f.Field("textComponent", &InputField::textComponent);
        f.Field("placeholder", &InputField::placeholder);
        f.Field("characterLimit", &InputField::characterLimit);
        f.Field("contentType", &InputField::contentType);
        f.Field("lineType", &InputField::lineType);
        f.Field("readOnly", &InputField::readOnly);
        f.Field("text", &InputField::text_);
        f.Field("onValueChanged", &InputField::onValueChanged);
        f.Field("onEndEdit", &InputField::onEndEdit);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The value with disallowed characters dropped and the limit applied.
    std::string Filter(const std::string& value) const;
    bool Accepts(const std::string& current, const std::string& ch) const;
    void UpdateLabel();
    void EndEdit(bool cancelled);

    std::string text_;
    std::string textAtFocus_;
    bool focused_ = false;
    float focusTime_ = 0;
};

}  // namespace engine
