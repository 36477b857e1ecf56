/*
 * Ties a view to the view layer and reads the loosely typed parameters it is opened with. The init
 * forms store the id before they register the object, and closing goes back through the layer, or
 * destroys the object directly when there is no layer. The parameter readers answer a missing key
 * or an unexpected type with an empty result instead of throwing.
 */
#include "ui/UIBaseView.h"

#include <charconv>

#include "core/LocalizeUtil.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "ui/ViewContoller.h"

// Ids without a view class of their own (13, 47, 54) carry the base.
VEX_REGISTER_COMPONENT(UIBaseView);

void UIBaseView::Register() {
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->OpenView(gameObject());
}

void UIBaseView::InitTitle(ENUM_VIEWS id) {
    eNUM_ = id;
    if (engine::Text* title = labTitle.Get()) title->SetText(LocalizeUtil::GetDescByID(static_cast<int>(id)));
    Register();
}

void UIBaseView::InitView(ENUM_VIEWS id, const ViewParams& /*params*/) {
    eNUM_ = id;
    Register();
}

void UIBaseView::InitView(ENUM_VIEWS id) {
    eNUM_ = id;
    Register();
}

void UIBaseView::CloseView() {
    // A second close does nothing, not even the click sound.
    if (closedByLayer) return;
    if (ViewContoller* layer = ViewContoller::_instance.Get()) {
        ViewContoller::RemoveDic(this);
        layer->CloseView(gameObject());
    } else {
        // No layer is there to set the flag, so it is set here to stop another close before the
        // object is destroyed.
        closedByLayer = true;
        engine::Object::Destroy(gameObject());
    }
    SoundSFX::Play(SFXIndex::ButtonClick);
}

std::string UIBaseView::ParamText(const ViewParams& params, const std::string& key) {
    auto it = params.find(key);
    if (it == params.end()) return "";
    const std::any& v = it->second;
    // The pointer form of any_cast gives null on a mismatch and matches exact types only, so a
    // long or a float ends up as "".
    if (const auto* s = std::any_cast<std::string>(&v)) return *s;
    if (const auto* c = std::any_cast<const char*>(&v)) return *c ? *c : "";
    if (const auto* i = std::any_cast<int>(&v)) return std::to_string(*i);
    return "";
}

std::function<void()> UIBaseView::ParamAction(const ViewParams& params, const std::string& key) {
    auto it = params.find(key);
    if (it == params.end()) return nullptr;
    // A bare lambda stored in the parameters is not found; it must be wrapped in
    // std::function<void()> first.
    if (const auto* fn = std::any_cast<std::function<void()>>(&it->second)) return *fn;
    return nullptr;
}

std::optional<int> UIBaseView::ParamInt(const ViewParams& params, const std::string& key) {
    auto it = params.find(key);
    if (it == params.end()) return std::nullopt;
    if (const auto* i = std::any_cast<int>(&it->second)) return *i;
    const std::string text = ParamText(params, key);
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a leading minus but not a plus, so "+5" needs this step to read as 5.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be the number: "12a" stops at the "a" and gives nullopt, as does a value
    // too large for int.
    if (text.empty() || ec != std::errc() || end != last) return std::nullopt;
    return value;
}
