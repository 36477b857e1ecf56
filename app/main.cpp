// The desktop game: a window by default, headless with --headless (or without a display).
// Sets up the data and persistent folders, the log file and the settings, boots the game's
// scenes and hands the frame loop to the front end. A start-up that cannot go on says why in
// one line and exits with status 1; a bad command line exits with 2.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/AutoPlay.h"
#include "app/BootGame.h"
#include "app/CommandLine.h"
#include "app/GameHooks.h"
#include "app/LeanBoot.h"
#include "app/StartUp.h"
#include "core/LocalDataManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/WindowFrontEnd.h"
#include "maptool/MapToolLevelStore.h"
#include "maptool/MapToolLevelStoreService.h"
#include "app/GameHooks.h"
#include "sdk/AttributionSdk.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& why) {
    engine::Log::Error("Vexmarrow cannot start: " + why);
    engine::Log::CloseFile();
    return 1;
}

// The front end writes the screenshot beside its place and it is moved there once whole, so
// a run whose picture fails leaves no file and no older picture that passes for this run's.
bool PlaceScreenshot(const std::string& written, const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(written, ec) || fs::file_size(written, ec) == 0) {
        fs::remove(written, ec);
        engine::Log::Error("Vexmarrow: the screenshot " + path + " was not written");
        return false;
    }
    fs::rename(written, path, ec);
    if (ec) {
        fs::remove(written, ec);
        engine::Log::Error("Vexmarrow: the screenshot " + path + " was not written: " +
                           ec.message());
        return false;
    }
    engine::Log::Info("Screenshot written to " + path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cl;
    std::string error;
    if (!app::ParseCommandLine(argc, argv, cl, error)) {
        std::fprintf(stderr, "vexmarrow: %s\nTry 'vexmarrow --help' for the options.\n",
                     error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    if (cl.show == "list") {
        for (const std::string& name : engine::Gallery::List()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (!cl.show.empty() && !engine::Gallery::Find(cl.show) && app::GalleryLevelNumber(cl.show) == 0) {
        std::fprintf(stderr, "vexmarrow: no gallery entry '%s' (--show list prints them)\n", cl.show.c_str());
        return 1;
    }

    app::DataFolderChoice data;
    if (!app::ChooseDataFolder(cl.dataDir, std::getenv("VEX_DATA_DIR"),
                               engine::Resources::ExecutableFolder(), data, error)) {
        return Fail(error);
    }
    engine::Resources::SetDataFolder(data.folder);
    // Found out now, not after the whole run.
    if (!cl.screenshot.empty() && !app::CanWriteFile(cl.screenshot, error)) return Fail(error);

    // The bot's plays save nothing of the player's unless --home says where.
    std::string tempHome;
    if (cl.autoplay && cl.homeDir.empty()) {
        tempHome = app::MakeTempHome();
        if (tempHome.empty()) return Fail("no temporary home can be made for --autoplay");
        engine::Paths::SetPersistentDataPath(tempHome);
    }
    if (!cl.homeDir.empty()) engine::Paths::SetPersistentDataPath(cl.homeDir);
    const std::string home = engine::Paths::PersistentDataPath();
    // Without a log file the game still plays; the console has the lines.
    if (!engine::Log::OpenFile(home + "/vexmarrow.log")) {
        engine::Paths::ReportNotWritable(home, "the log file vexmarrow.log cannot be opened; "
                                               "the log goes to the console only");
    }
    engine::Log::Info("Vexmarrow start: data " + data.folder + " (from " + data.source +
                      "), home " + home);
    if (std::string why; !engine::Settings::Load(&why)) return Fail(why);
    // A tool scene, or a gallery entry made for a screen of its own, opens at its size unless
    // --size says otherwise; a landscape one is drawn in a landscape part of the window.
    std::optional<engine::Gallery::Size> own;
    if (!cl.scene.empty()) own = engine::Gallery::Size{app::kToolSceneWidth, app::kToolSceneHeight};
    else if (const engine::Gallery::Entry* entry = engine::Gallery::Find(cl.show); entry && entry->size) own = entry->size;
    if (own && !cl.sizeGiven) {
        cl.width = own->width;
        cl.height = own->height;
    }
    const bool windowSized = cl.sizeGiven || own.has_value();
    const bool landscape = own && own->landscape();
    const double tallest = landscape ? engine::kTallestLandscapeScreen : engine::kTallestScreen;
    const double widest = landscape ? engine::kWidestLandscapeScreen : engine::kWidestScreen;
    // --size is the window's: the game's screen is its part of the shapes above.
    if (windowSized) {
        const engine::GameViewport screen = engine::FitGameViewport(cl.width, cl.height, tallest, widest);
        engine::Device::SetScreenSize(screen.width, screen.height);
    }

    if (!cl.headless) {
        engine::Application::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    }

    // The desktop build has no attribution service: its stand-in reports an organic install at
    // once, so that the reward session can log in.
    auto attribution = std::make_shared<sdk::FakeAttributionSdk>();
    attribution->SetConversionData(R"({"af_status":"Organic"})");
    sdk::AttributionSdk::Install(attribution);
    InstallDemoAds();
    InstallDesktopStore();

    // The level tables' folder, seeded from the shipped tables; the game's levels come from it.
    std::string levelsDir = cl.levelsDir;
    if (levelsDir.empty() && cl.scene == "MapTool") levelsDir = home + "/maptool/levels";
    if (!levelsDir.empty()) {
        auto seeded = vantrel::qm::maptool::MapToolLevelStore::Seed(levelsDir, data.folder + "/table");
        if (!seeded) return Fail("no level tables in " + levelsDir + ": " + seeded.error());
        LocalDataManager::levelTableFolder = levelsDir;
    }

    // Swipes played on a level, from a file or a shipped one, run as a replay.
    const bool replay = !cl.levelFile.empty() || (cl.level > 0 && (!cl.swaps.empty() || cl.dump));
    if (cl.autoplay || replay) {
        int code = cl.autoplay ? app::RunAutoplay(cl, tempHome) : app::RunLevelFile(cl);
        // The board as the last play left it.
        if (!cl.screenshot.empty()) {
            const std::string partial = cl.screenshot + ".partial";
            const bool drawn = cl.sizeGiven ? engine::RenderWindowToPng(partial, cl.width, cl.height)
                                            : engine::RenderToPng(partial, engine::Device::ScreenWidth(),
                                                                  engine::Device::ScreenHeight());
            if ((!drawn || !PlaceScreenshot(partial, cl.screenshot)) && code == 0) code = 1;
        }
        engine::Log::Info("Vexmarrow end");
        engine::Log::CloseFile();
        if (!tempHome.empty()) {
            std::error_code ec;
            fs::remove_all(tempHome, ec);
        }
        return code;
    }
    if (!cl.show.empty()) {
        if (!app::ShowGalleryEntry(cl.show, error)) return Fail(error);
    } else if (!cl.scene.empty()) {
        if (!app::OpenToolScene(cl.scene, error)) return Fail(error);
        if (cl.scene == "MapTool") {
            auto installed = vantrel::qm::maptool::MapToolLevelStoreService::Install(levelsDir);
            if (!installed) return Fail("the level tables in " + levelsDir + " do not open: " + installed.error());
        }
    } else if (cl.level > 0) {
        if (!app::BootLean(error) || !app::OpenLevel(cl.level, error)) return Fail(error);
    } else {
        BootGame();
        if (!engine::SceneManager::GetSceneByName("Boot")) {
            return Fail("the Boot scene did not load (see the error above)");
        }
    }

    engine::FrontEndOptions options;
    options.headless = cl.headless;
    options.seconds = cl.seconds;
    options.frames = cl.frames;
    // A single screen looked at headless stops once it has come to rest.
    const bool oneScreen = !cl.show.empty() || cl.level > 0 || !cl.scene.empty();
    if (oneScreen && cl.headless && cl.frames < 0 && cl.seconds < 0) options.frames = app::kShowFrames;
    if (!cl.screenshot.empty()) options.screenshot = cl.screenshot + ".partial";
    if (windowSized) {
        options.windowWidth = cl.width;
        options.windowHeight = cl.height;
        options.headlessAsWindow = true;
    }
    options.tallestScreen = tallest;
    options.widestScreen = widest;
    int code = engine::RunWindowed(options);
    if (!cl.screenshot.empty() && !PlaceScreenshot(options.screenshot, cl.screenshot) &&
        code == 0) {
        code = 1;
    }
    engine::Log::Info("Vexmarrow end");
    engine::Log::CloseFile();
    return code;
}
