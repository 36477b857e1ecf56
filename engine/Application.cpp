/*
 * Keeps one process-wide state record behind static accessors and has the kernel broadcast changes
 * of pause and focus to behaviours. Links pass a scheme filter before they reach the opener, which
 * lives in a static of its own. Reset swaps the record for a default one but carries the platform
 * name over.
 */
#include "engine/Application.h"

#include "engine/EngineInternal.h"
#include "engine/Log.h"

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
    std::string lastOpenedUrl;
};

// The opener belongs to the front end, not to a run: it survives engine resets.
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

bool HasOpenableScheme(const std::string& url) {
    for (unsigned char c : url) {
        // Spaces, control characters and DEL reject the whole link; reading bytes as unsigned
        // keeps UTF-8 values from 0x80 up from comparing as negative.
        if (c <= 0x20 || c == 0x7F) return false;
    }
    for (const char* scheme : {"https://", "http://", "market://"}) {
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
    }
    return false;
}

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
    // Stored before the broadcast, so a hook that calls isPaused() reads the new value.
    S().paused = paused;
    detail::Kernel::Broadcast(detail::Kernel::AppEvent::Pause, paused);
}

void Application::SetFocused(bool focused) {
    if (S().focused == focused) return;
    S().focused = focused;
    detail::Kernel::Broadcast(detail::Kernel::AppEvent::Focus, focused);
}

void Application::NotifyQuit() { detail::Kernel::Broadcast(detail::Kernel::AppEvent::Quit, true); }

bool Application::OpenURL(const std::string& url) {
    // Recorded before the checks, so refused links show up in lastOpenedUrl() too.
    S().lastOpenedUrl = url;
    if (!HasOpenableScheme(url)) {
        Log::Error("Application: refused to open a link that is not http(s) or a store link");
        return false;
    }
    if (!Opener()) {
        Log::Info("Application: no browser to open " + url);
        return false;
    }
    return Opener()(url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

const std::string& Application::lastOpenedUrl() { return S().lastOpenedUrl; }

void Application::Reset() {
    // Saved first, since the assignment below rebuilds the name from DefaultPlatform() and would
    // lose one set by SetPlatformName.
    std::string platform = S().platform;
    S() = AppState();
    S().platform = std::move(platform);
}

}  // namespace engine
