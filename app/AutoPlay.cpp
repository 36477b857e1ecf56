#include "app/AutoPlay.h"

#include <optional>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/LeanBoot.h"
#include "board/BoardBot.h"
#include "board/BoardReplay.h"
#include "board/ControlAssistant.h"
#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "core/SceneControlManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/WindowFrontEnd.h"

namespace app {
namespace {
namespace fs = std::filesystem;

constexpr double kStep = 1.0 / 50.0;
// Time for the scene switch and the level start before the bot's clock runs.
constexpr double kStartSeconds = 30.0;

// The session's object once the game scene has made it.
engine::GameObject* SessionObject() {
    GameMain* g = GameMain::main.Get();
    return g ? g->gameObject() : nullptr;
}

template <class T>
T* Ensure(engine::GameObject* host) {
    if (T* c = host->GetComponent<T>()) return c;
    return host->AddComponent<T>();
}

// Runs frames until `done` holds or `limit` simulated seconds have passed: fixed steps as fast
// as it can headless, the window's own loop otherwise (which ends when the game quits).
void RunPlay(const CommandLine& cl, const std::function<bool()>& done, double limit) {
    if (cl.headless) {
        for (double t = 0; t < limit && !done(); t += kStep) engine::Engine::RunFrame(kStep);
        return;
    }
    const int hook = engine::Engine::AddPhaseHook(engine::FramePhase::Cleanup, [done] {
        if (done()) engine::Application::Quit();
    }, "scripted play");
    engine::FrontEndOptions options;
    options.seconds = limit;
    if (cl.sizeGiven) options.windowWidth = cl.width, options.windowHeight = cl.height;
    engine::RunWindowed(options);
    engine::Engine::RemovePhaseHook(hook);
}

}  // namespace

std::string MakeTempHome() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "vexmarrow-autoplay-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

LeanBootOptions AutoplayBootOptions(const CommandLine& cl) {
    LeanBootOptions boot;
    boot.pointerEvents = !cl.headless;
    // Headless nothing is drawn but the screenshot of the last board.
    boot.drawAhead = !cl.headless || !cl.screenshot.empty();
    // No reward session and no store: a play sends nothing off the machine.
    boot.storeVersionCheck = false;
    return boot;
}

BoardBot::Result AutoplayOnce(const CommandLine& cl, int level, int seed, bool firstPlay,
                              const std::string& home, bool& startFailed) {
    return AutoplayOnce(cl, level, seed, firstPlay, home, startFailed, AutoplayBootOptions(cl));
}

BoardBot::Result AutoplayOnce(const CommandLine& cl, int level, int seed, bool firstPlay,
                              const std::string& home, bool& startFailed, const LeanBootOptions& boot) {
    startFailed = false;
    BoardBot::Result r;
    r.level = level;
    r.seed = seed;
    // Each play on a fresh engine and home: nothing of one play reaches the next.
    if (!firstPlay) engine::Engine::Reset();
    MapData::main.reset();
    if (!home.empty()) {
        std::error_code ec;
        fs::create_directories(home, ec);
        engine::Paths::SetPersistentDataPath(home);
    }
    std::string error;
    if (!BootLean(error, boot)) {
        engine::Log::Error("Vexmarrow cannot start: " + error);
        startFailed = true;
        return r;
    }
    engine::Random::InitState(static_cast<uint32_t>(seed));
    if (!OpenLevel(level, error)) {
        engine::Log::Warning("Vexmarrow: " + error);
        r.result = "refused";
        r.reason = "Other";
        return r;
    }
    engine::Ref<BoardBot> bot;
    auto done = [&bot, seed]() {
        if (!bot) {
            engine::GameObject* host = SessionObject();
            if (!host) return false;
            Ensure<ControlAssistant>(host);
            bot = Ensure<BoardBot>(host);
            bot->seed = seed;
        }
        return bot->Done() || bot->GetResult().simSeconds > bot->HangSeconds();
    };
    const double hang = 20.0 + 15.0 * (MapData::main ? MapData::main->moveCount : 0);
    RunPlay(cl, done, kStartSeconds + hang + 1.0);
    if (bot) {
        r = bot->GetResult();
        r.level = level;
    } else {
        r.result = "hang";
        r.reason = "None";
    }
    return r;
}

int RunAutoplay(const CommandLine& cl, const std::string& tempRoot) {
    int code = 0, play = 0;
    bool hung = false, refused = false;
    // Each play's home is deleted after it: its prefs need no file.
    engine::PlayerPrefs::SetThrowAwayRoot(tempRoot);
    for (int level = cl.level; level <= cl.levelLast; ++level) {
        for (int seed = cl.seedFirst; seed <= cl.seedLast; ++seed, ++play) {
            const std::string home = tempRoot.empty() ? std::string() : tempRoot + "/play-" + std::to_string(play);
            bool startFailed = false;
            const BoardBot::Result r = AutoplayOnce(cl, level, seed, play == 0, home, startFailed);
            if (startFailed) {
                code = 1;
                break;
            }
            hung = hung || r.result == "hang";
            refused = refused || r.result == "refused";
            std::printf("%s\n", BoardBot::ResultLine(r).c_str());
            std::fflush(stdout);
            if (!home.empty()) {
                std::error_code ec;
                fs::remove_all(home, ec);
            }
        }
        if (code == 1) break;
    }
    engine::PlayerPrefs::SetThrowAwayRoot("");
    if (code == 1) return code;
    return hung ? 3 : refused ? 4 : 0;
}

int RunLevelFile(const CommandLine& cl) {
    std::vector<BoardReplay::Swipe> swipes;
    std::string error;
    if (!cl.swaps.empty() && !BoardReplay::ParseSwipes(cl.swaps, swipes, error)) {
        std::fprintf(stderr, "vexmarrow: --swaps: %s\n", error.c_str());
        return 2;
    }
    // A level file is read before the boot; a shipped level (--level N) comes from the tables
    // the boot loads.
    std::optional<LevelResult<MapData>> fromFile;
    if (!cl.levelFile.empty()) {
        auto text = engine::Files::ReadText(cl.levelFile);
        if (!text) {
            std::fprintf(stderr, "vexmarrow: the level file %s cannot be read\n", cl.levelFile.c_str());
            return 2;
        }
        fromFile = BoardReplay::LevelFromText(*text, cl.row);
        if (!*fromFile) {
            std::fprintf(stderr, "vexmarrow: the level file %s: %s\n", cl.levelFile.c_str(), fromFile->error().c_str());
            return 2;
        }
    }
    if (!BootLean(error)) {
        engine::Log::Error("Vexmarrow cannot start: " + error);
        return 1;
    }
    LevelResult<MapData> level = fromFile ? std::move(*fromFile) : MapData::Load(cl.level);
    if (!level) {
        std::fprintf(stderr, "vexmarrow: level %d: %s\n", cl.level, level.error().c_str());
        return 2;
    }
    // The same seed every run, so a level with random drops replays alike too.
    engine::Random::InitState(1);
    if (!OpenGivenLevel(std::make_shared<MapData>(level.take()), error)) {
        engine::Log::Error("Vexmarrow cannot open the level file: " + error);
        return 1;
    }

    engine::Ref<BoardReplay> replay;
    const bool print = cl.dump;
    auto done = [&replay, &swipes, print]() {
        if (!replay) {
            engine::GameObject* host = SessionObject();
            if (!host) return false;
            Ensure<ControlAssistant>(host);
            replay = Ensure<BoardReplay>(host);
            replay->swipes = swipes;
            if (print) replay->onLine = [](const std::string& line) {
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
            };
        }
        return replay->Done();
    };
    if (cl.headless) {
        // Each swipe gets the time a bot's move gets before it counts as stuck.
        const double limit = kStartSeconds + 20.0 + 15.0 * static_cast<double>(swipes.size() + 1);
        RunPlay(cl, done, limit);
        if (!replay || !replay->Done()) {
            std::fprintf(stderr, "vexmarrow: the replay did not finish: %d of %zu swipes reported\n",
                         replay ? replay->Reported() : 0, swipes.size());
            return 3;
        }
        return 0;
    }
    // In the window the swipes play out, then the level is the player's.
    engine::FrontEndOptions options;
    options.seconds = cl.seconds;
    options.frames = cl.frames;
    if (cl.sizeGiven) options.windowWidth = cl.width, options.windowHeight = cl.height;
    const int hook = engine::Engine::AddPhaseHook(engine::FramePhase::Cleanup, [done] { (void)done(); }, "scripted play");
    const int code = engine::RunWindowed(options);
    engine::Engine::RemovePhaseHook(hook);
    return code;
}

}  // namespace app
