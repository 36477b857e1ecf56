#pragma once
// Application state and life-cycle broadcasts. The front end reports pause, focus and quit
// through SetPaused/SetFocused/NotifyQuit, which call OnApplicationPause/OnApplicationFocus/
// OnApplicationQuit on every enabled behaviour on an active object, in creation order
// (pause and focus only when the state changes). Quit() only raises the request flag that
// the front end reads at the end of a frame.
#include <functional>
#include <string>

namespace engine {

class Application {
public:
    static void Quit();
    static bool quitRequested();

    static bool isPlaying();
    static const std::string& platformName();
    static void SetPlatformName(std::string name);

    static bool isPaused();
    static bool isFocused();
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    static void NotifyQuit();

    // Hands a link to the system's browser or store through the opener the front end set.
    // Only http(s) and store ("market://") links are passed on; anything else, or no opener
    // (headless, tests), is logged and answered false. The last link asked for is kept for
    // tests.
    static bool OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static const std::string& lastOpenedUrl();

    // Engine::Reset only.
    static void Reset();
};

}  // namespace engine
