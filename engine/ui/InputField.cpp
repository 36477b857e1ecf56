/*
 * Turns each frame's typed text into edits of one UTF-8 string, handled code point by code point.
 * Typed and assigned text pass the same acceptance test, which judges a character against the text
 * already before it. Focus opens an edit session by saving the current text; submit, cancel,
 * deselection, disabling or loss of interactability all close it through EndEdit. UpdateLabel
 * redraws the text component and placeholder from the stored state.
 */
#include "engine/ui/InputField.h"

#include <cctype>
#include <cmath>

#include "engine/Time.h"
#include "engine/ui/Input.h"

namespace engine {

namespace {

// The lead byte gives the length: 0xC3 shifted right by 5 is 6, so 2 bytes. A stray continuation
// byte counts as 1, which keeps CodePoints advancing.
size_t SeqLen(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

std::vector<std::string> CodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        // The clamp keeps a sequence cut off at the end of the string inside it.
        size_t n = std::min(SeqLen(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Steps back over continuation bytes (10xxxxxx) to the lead byte, so deleting "é" (C3 A9) removes
// both bytes.
void PopCodePoint(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

}  // namespace

bool InputField::Accepts(const std::string& current, const std::string& ch) const {
    if (ch.empty()) return false;
    unsigned char c = static_cast<unsigned char>(ch[0]);
    bool ascii = ch.size() == 1;
    if (ascii && c < 0x20 && !(c == '\n' && lineType == LineType::MultiLineNewline)) return false;
    // The limit counts code points, not bytes: "añb" is 4 bytes but 3 characters.
    if (characterLimit > 0 && static_cast<int>(CodePoints(current).size()) >= characterLimit) return false;
    switch (contentType) {
        case ContentType::IntegerNumber:
            return ascii && (std::isdigit(c) || (c == '-' && current.empty()));
        case ContentType::DecimalNumber:
            return ascii && (std::isdigit(c) || (c == '-' && current.empty()) ||
                             (c == '.' && current.find('.') == std::string::npos));
        case ContentType::Pin:
            return ascii && std::isdigit(c);
        case ContentType::Alphanumeric:
            return ascii && std::isalnum(c);
        case ContentType::Name:
            return !ascii || std::isalpha(c) || c == ' ' || c == '\'' || c == '-';
        case ContentType::EmailAddress:
            return ascii && (std::isalnum(c) || std::string("@._+-!#$%&'*/=?^`{|}~").find(static_cast<char>(c)) != std::string::npos);
        default:
            return true;
    }
}

// Testing against the accepted output rather than the input makes position rules hold: for
// IntegerNumber, "a-12-3" becomes "-123".
std::string InputField::Filter(const std::string& value) const {
    std::string out;
    for (const std::string& ch : CodePoints(value))
        if (Accepts(out, ch)) out += ch;
    return out;
}

void InputField::SetText(const std::string& value) {
    std::string v = Filter(value);
    if (v == text_) {
        UpdateLabel();
        return;
    }
    text_ = v;
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text_ = Filter(value);
    UpdateLabel();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    if (focused_) EndEdit(false);
    Selectable::OnDisable();
}

void InputField::ActivateInputField() {
    // A second click while focused must not overwrite textAtFocus_, or Escape would restore a
    // half-edited text.
    if (focused_ || readOnly || !IsInteractable()) return;
    focused_ = true;
    textAtFocus_ = text_;
    focusTime_ = Time::unscaledTime();
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (focused_) EndEdit(false);
}

void InputField::EndEdit(bool cancelled) {
    // Cleared before the events run, so a handler that deactivates or disables the field does not
    // end the edit twice.
    focused_ = false;
    if (cancelled && text_ != textAtFocus_) {
        text_ = textAtFocus_;
        onValueChanged.Invoke(text_);
    }
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (!IsInteractable()) {
        EndEdit(false);
        return;
    }
    // Checked before the typed text, so characters arriving in the same frame as Escape are
    // dropped.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit(true);
        return;
    }
    bool submit = false;
    // Edits gather in a copy, so a frame with several characters raises onValueChanged once, and
    // not at all if they cancel out.
    std::string next = text_;
    for (const std::string& ch : CodePoints(Input::inputString())) {
        if (ch == "\b") {
            PopCodePoint(next);
        } else if (ch == "\n" || ch == "\r") {
            if (lineType == LineType::MultiLineNewline) {
                if (Accepts(next, "\n")) next += "\n";
            } else {
                submit = true;
                // Whatever follows the line break in this frame's input is discarded.
                break;
            }
        } else if (Accepts(next, ch)) {
            next += ch;
        }
    }
    if (next != text_) {
        text_ = next;
        onValueChanged.Invoke(text_);
    }
    if (submit || (lineType != LineType::MultiLineNewline &&
                   (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) &&
                   Input::inputString().find('\n') == std::string::npos)) {
        EndEdit(false);
        return;
    }
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) {
        std::string shown;
        if (contentType == ContentType::Password || contentType == ContentType::Pin)
            shown.assign(CodePoints(text_).size(), '*');
        else
            shown = text_;
        if (focused_) {
            // The caret blinks twice a second.
            bool on = std::fmod(Time::unscaledTime() - focusTime_, 1.0f) < 0.5f;
            // At 1.3 s after focus the remainder is 0.3 and the caret shows; at 1.7 s it is 0.7
            // and the caret is hidden.
            if (on) shown += "|";
        }
        t->supportRichText = false;
        t->text = shown;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace engine
