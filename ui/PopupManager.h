#pragma once
// The popup layer: opens popups from their templates and keeps the open ones in order.
#include <functional>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/Popup.h"
#include "ui/PopupType.h"

class PopupManager : public MonoSingleton<PopupManager> {
public:
    using Action = std::function<void()>;

    // Opens a common popup (yes/no, info or alarm) with its title, message and actions and
    // returns it; null (and a log line) for a type that is not a common popup.
    Popup* OpenCommonPopup(PopupType type, const std::string& title, const std::string& message, Action close,
                           Action ok, Action negative, bool enableBackCloseButton = true, bool disableBackKey = false,
                           bool enableBlocking = true);
    // The popup on top, null when none.
    Popup* CurrentPopup() const;
    // Closes every open popup from the top down (running each one's close action when
    // useCloseEvent is set) and resets the current popup to none.
    void CloseAllPopup(bool useCloseEvent);
    bool IsOpenPopupNow() const;

    PopupType currentPopupType = PopupType::PopupNone;

private:
    std::vector<engine::Ref<engine::GameObject>> openPopups_;
};
