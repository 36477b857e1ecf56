#include "ui/PopupManager.h"

void PopupManager::CloseAllPopup(bool /*useCloseEvent*/) {
    for (auto it = openPopups_.rbegin(); it != openPopups_.rend(); ++it)
        if (engine::GameObject* popup = it->Get()) engine::Object::Destroy(popup);
    openPopups_.clear();
    currentPopupType = PopupType::PopupNone;
}

bool PopupManager::IsOpenPopupNow() const {
    for (const auto& p : openPopups_)
        if (p) return true;
    return false;
}
