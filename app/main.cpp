// The desktop game: a window by default, headless with --headless (or without a display).
// Sets up the data and persistent folders, the log file and the settings, boots the game's
// scenes and hands the frame loop to the front end.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/BootGame.h"
#include "app/CommandLine.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/ui/WindowFrontEnd.h"
#include "sdk/AttributionSdk.h"

int main(int argc, char** argv) {
    app::CommandLine cl;
    std::string error;
    if (!app::ParseCommandLine(argc, argv, cl, error)) {
        engine::Log::Error(error);
        std::fprintf(stderr, "%s\n", app::Usage());
        return 2;
    }
    if (cl.help) {
        std::printf("%s\n", app::Usage());
        return 0;
    }

    if (!cl.dataDir.empty()) engine::Resources::SetDataFolder(cl.dataDir);
    if (!cl.homeDir.empty()) engine::Paths::SetPersistentDataPath(cl.homeDir);
    const std::string home = engine::Paths::PersistentDataPath();
    if (!engine::Log::OpenFile(home + "/vexmarrow.log")) {
        engine::Log::Error("Vexmarrow cannot open the log file in " + home);
    }
    engine::Log::Info("Vexmarrow start: data " + engine::Resources::DataFolder() + ", home " + home);
    engine::Settings::Load();

    if (!cl.headless) {
        engine::Application::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    }

    // The desktop build has no attribution service: its stand-in reports an organic install at
    // once, so that the reward session can log in.
    auto attribution = std::make_shared<sdk::FakeAttributionSdk>();
    attribution->SetConversionData(R"({"af_status":"Organic"})");
    sdk::AttributionSdk::Install(attribution);

    BootGame();

    engine::FrontEndOptions options;
    options.headless = cl.headless;
    options.seconds = cl.seconds;
    options.frames = cl.frames;
    options.screenshot = cl.screenshot;
    const int code = engine::RunWindowed(options);
    engine::Log::Info("Vexmarrow end");
    engine::Log::CloseFile();
    return code;
}
