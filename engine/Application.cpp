#include "engine/Application.h"

#include "engine/EngineInternal.h"

namespace engine {
namespace {

std::string DefaultPlatform() {
#if defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Linux";
#endif
}

struct AppState {
    bool quitRequested = false;
    bool paused = false;
    bool focused = true;
    std::string platform = DefaultPlatform();
};

AppState& S() {
    static AppState s;
    return s;
}

}  // namespace

void Application::Quit() { S().quitRequested = true; }
bool Application::quitRequested() { return S().quitRequested; }
bool Application::isPlaying() { return true; }
const std::string& Application::platformName() { return S().platform; }
void Application::SetPlatformName(std::string name) { S().platform = std::move(name); }
bool Application::isPaused() { return S().paused; }
bool Application::isFocused() { return S().focused; }

void Application::SetPaused(bool paused) {
    if (S().paused == paused) return;
    S().paused = paused;
    detail::Kernel::Broadcast(detail::Kernel::AppEvent::Pause, paused);
}

void Application::SetFocused(bool focused) {
    if (S().focused == focused) return;
    S().focused = focused;
    detail::Kernel::Broadcast(detail::Kernel::AppEvent::Focus, focused);
}

void Application::NotifyQuit() { detail::Kernel::Broadcast(detail::Kernel::AppEvent::Quit, true); }

void Application::Reset() {
    std::string platform = S().platform;
    S() = AppState();
    S().platform = std::move(platform);
}

}  // namespace engine
