#include "ui/ViewContoller.h"

#include "engine/Log.h"

void ViewContoller::CreateView(ENUM_VIEWS eNUM_VIEW, const ViewParams& dicParam) {
    // The opened view and its text parameters go to the log.
    std::string line = "ViewContoller.CreateView " + std::to_string(static_cast<int>(eNUM_VIEW));
    for (const auto& [key, value] : dicParam) {
        if (const auto* text = std::any_cast<std::string>(&value)) line += " " + key + "=" + *text;
        else line += " " + key;
    }
    engine::Log::Info(line);
}

void ViewContoller::StopLoading() {
    if (loadingObject) loadingObject->SetActive(false);
}

void ViewContoller::ShowMessageUI(const std::string& title, const std::string& content, int font,
                                  const std::string& tip, std::function<void()> callback) {
    ViewContoller* layer = _instance.Get();
    if (!layer) return;
    ViewParams params{{"title", title}, {"content", content}, {"font", std::to_string(font)}, {"tip", tip}};
    if (callback) params["callback"] = std::move(callback);
    layer->CreateView(ENUM_VIEWS::MessageTip, params);
}
