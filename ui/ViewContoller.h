#pragma once
// The red-packet view layer: opens red-packet views by id with a string-keyed parameter map
// and shows the layer's loading indicator. The launcher publishes the layer in `_instance`;
// until then the static operations do nothing.
#include <any>
#include <functional>
#include <map>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/ENUM_VIEWS.h"

// Parameters of a view: texts, numbers and actions by name.
using ViewParams = std::map<std::string, std::any>;

class ViewContoller : public engine::Behaviour {
public:
    static inline engine::Ref<ViewContoller> _instance;

    // The loading indicator.
    engine::Ref<engine::GameObject> loadingObject;

    // Opens the view of that id with the parameters.
    void CreateView(ENUM_VIEWS eNUM_VIEW, const ViewParams& dicParam);
    // Hides the loading indicator now.
    void StopLoading();

    // The message view (MessageTip) with "title", "content", "font" (the size as text), "tip"
    // and, only when given, "callback"; nothing without the layer.
    static void ShowMessageUI(const std::string& title, const std::string& content, int font = 30,
                              const std::string& tip = "", std::function<void()> callback = nullptr);
};
