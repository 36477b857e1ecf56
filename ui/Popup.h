#pragma once
// Base of every popup: its type and its close, negative and OK actions.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/PopupType.h"

namespace engine {
class Text;
}

class Popup : public engine::Behaviour {
public:
    PopupType m_PopupType = PopupType::PopupNone;
    std::function<void()> eventClose;
    std::function<void()> eventNegative;
    std::function<void()> eventOK;
    bool DisableBackKey = false;
};

// A popup with a title and a message (the yes/no, info and alarm boxes).
class PopupCommon : public Popup {
public:
    engine::Ref<engine::Text> TextTitle;
    engine::Ref<engine::Text> TextMessage;
};
