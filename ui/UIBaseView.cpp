#include "ui/UIBaseView.h"

#include "core/LocalizeUtil.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

void UIBaseView::InitTitle(ENUM_VIEWS id) {
    eNUM_ = id;
    if (engine::Text* title = labTitle.Get()) title->SetText(LocalizeUtil::GetDescByID(static_cast<int>(id)));
}

void UIBaseView::InitView(ENUM_VIEWS id, const ViewParams& /*params*/) { eNUM_ = id; }

void UIBaseView::InitView(ENUM_VIEWS id) { eNUM_ = id; }

void UIBaseView::CloseView() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    engine::Object::Destroy(gameObject());
}

std::string UIBaseView::ParamText(const ViewParams& params, const std::string& key) {
    auto it = params.find(key);
    if (it == params.end()) return "";
    const std::any& v = it->second;
    if (const auto* s = std::any_cast<std::string>(&v)) return *s;
    if (const auto* c = std::any_cast<const char*>(&v)) return *c ? *c : "";
    if (const auto* i = std::any_cast<int>(&v)) return std::to_string(*i);
    return "";
}
