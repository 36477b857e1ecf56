#pragma once
// The popup layer: opens popups from their templates and keeps the open ones in order.
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/PopupType.h"

class PopupManager : public MonoSingleton<PopupManager> {
public:
    // Closes every open popup from the top down (running each one's close action when
    // useCloseEvent is set) and resets the current popup to none.
    void CloseAllPopup(bool useCloseEvent);
    bool IsOpenPopupNow() const;

    PopupType currentPopupType = PopupType::PopupNone;

private:
    std::vector<engine::Ref<engine::GameObject>> openPopups_;
};
