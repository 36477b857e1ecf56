#include "ui/PopupManager.h"


#include "engine/Log.h"
#include "engine/SafeCall.h"
#include "engine/ui/Text.h"

namespace {

const char* CommonPopupName(PopupType type) {
    switch (type) {
        case PopupType::PopupCommonYesNo: return "PopupCommonYesNo";
        case PopupType::PopupCommonInfo: return "PopupCommonInfo";
        case PopupType::PopupCommonAlarm: return "PopupCommonAlarm";
        default: return nullptr;
    }
}

engine::Text* AddText(engine::GameObject& parent, const char* name, const std::string& text) {
    engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
    auto* label = go->AddComponent<engine::Text>();
    if (label) label->SetText(text);
    return label;
}

}  // namespace

Popup* PopupManager::OpenCommonPopup(PopupType type, const std::string& title, const std::string& message,
                                     Action close, Action ok, Action negative, bool /*enableBackCloseButton*/,
                                     bool disableBackKey, bool /*enableBlocking*/) {
    const char* name = CommonPopupName(type);
    if (!name) {
        engine::Log::Error("PopupManager.OpenCommonPopup: popup " + std::to_string(static_cast<int>(type)) +
                           " is not a common popup");
        return nullptr;
    }
    engine::GameObject* go = engine::GameObject::CreateUI(name);
    auto* popup = go->AddComponent<PopupCommon>();
    popup->m_PopupType = type;
    popup->eventClose = std::move(close);
    popup->eventOK = std::move(ok);
    popup->eventNegative = std::move(negative);
    popup->DisableBackKey = disableBackKey;
    popup->TextTitle = AddText(*go, "TextTitle", title);
    popup->TextMessage = AddText(*go, "TextMessage", message);
    openPopups_.push_back(go);
    currentPopupType = type;
    return popup;
}

Popup* PopupManager::CurrentPopup() const {
    for (auto it = openPopups_.rbegin(); it != openPopups_.rend(); ++it)
        if (engine::GameObject* go = it->Get()) return go->GetComponent<Popup>();
    return nullptr;
}

void PopupManager::CloseAllPopup(bool useCloseEvent) {
    std::vector<engine::Ref<engine::GameObject>> closing;
    closing.swap(openPopups_);
    for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
        engine::GameObject* go = it->Get();
        if (!go) continue;
        Popup* popup = go->GetComponent<Popup>();
        if (useCloseEvent && popup && popup->eventClose)
            engine::SafeCall("PopupManager.CloseAllPopup: a close action failed", popup->eventClose);
        engine::Object::Destroy(go);
    }
    currentPopupType = PopupType::PopupNone;
}

bool PopupManager::IsOpenPopupNow() const {
    for (const auto& p : openPopups_)
        if (p) return true;
    return false;
}
