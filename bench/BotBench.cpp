// A shipped level played by the headless bot from its start to its result, as the level
// checks run it: the figure to watch is sim_x_real, simulated seconds of play per real second
// (the set-up of each play's fresh engine is in the time, not in that figure). The app's
// figure beside it: a play the way `vexmarrow --headless --autoplay` runs one, through the
// same function, with the lean boot, the game scene and its HUD, set-up included in both
// ms_per_play and sim_x_real.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <string>

#include "app/AutoPlay.h"
#include "app/GameHooks.h"
#include "board/AnimationAssistant.h"
#include "board/BoardBot.h"
#include "board/BoardManager.h"
#include "board/ControlAssistant.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/level/MapData.h"
#include "core/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "sdk/AttributionSdk.h"

namespace {

// One play of `level` with `seed` on a fresh engine; the simulated seconds it took, or a
// negative value when the level tables did not load.
double PlayOnce(int level, int seed, double* playReal) {
    engine::Log::SetConsole(false);
    engine::Engine::Reset();
    MapData::main.reset();
    // The folder once, as the front end sets it: setting it again forgets every cached file,
    // template and sprite.
    const char* data = std::getenv("VEX_DATA_DIR");
    const std::string folder = data ? data : "data";
    if (engine::Resources::DataFolder() != folder) engine::Resources::SetDataFolder(folder);
    ServerDataTable* tables = ServerDataTable::Instance();
    if (MapData::LevelCount() == 0 &&
        !(tables->LoadGameLevelDataFromLocalFile() && tables->LoadGameMapDataFromLocalFile()))
        return -1;
    engine::SceneManager::RegisterScene("GamePool", 40);
    engine::SceneManager::LoadScene("GamePool", engine::LoadSceneMode::Additive);
    engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Board/GamePlayingPool"));
    engine::GameObject* host = engine::GameObject::Create("Game");
    GameMain* game = host->AddComponent<GameMain>();
    host->AddComponent<BoardManager>();
    host->AddComponent<AnimationAssistant>();
    host->AddComponent<ControlAssistant>();
    BoardBot* bot = host->AddComponent<BoardBot>();
    engine::Random::InitState(static_cast<uint32_t>(seed));
    bot->seed = seed;
    game->StartProto(level);
    const double limit = bot->HangSeconds();
    const auto start = std::chrono::steady_clock::now();
    engine::Engine::RunUntil([bot, limit] { return bot->Done() || bot->GetResult().simSeconds > limit; }, limit + 1, 50.0);
    *playReal = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return bot->GetResult().simSeconds;
}

void BM_BotPlaysALevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    int seed = 0;
    double simulated = 0, real = 0;
    for (auto _ : state) {
        double played = 0;
        const double s = PlayOnce(level, ++seed, &played);
        real += played;
        if (s < 0) {
            state.SkipWithError("the level tables did not load (set VEX_DATA_DIR)");
            break;
        }
        simulated += s;
    }
    state.counters["sim_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["sim_x_real"] = real > 0 ? simulated / real : 0;
    engine::Engine::Reset();
}
BENCHMARK(BM_BotPlaysALevel)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);

// What main does once before the app's plays: the data folder, the settings, a home of its
// own and the desktop stand-ins of the attribution service, the ads and the store.
bool AppOnce(std::string& home) {
    static bool ready = false;
    static std::string madeHome;
    if (!ready) {
        const char* data = std::getenv("VEX_DATA_DIR");
        const std::string folder = data ? data : "data";
        if (engine::Resources::DataFolder() != folder) engine::Resources::SetDataFolder(folder);
        madeHome = app::MakeTempHome();
        if (madeHome.empty() || !engine::Settings::Load()) return false;
        auto attribution = std::make_shared<sdk::FakeAttributionSdk>();
        attribution->SetConversionData(R"({"af_status":"Organic"})");
        sdk::AttributionSdk::Install(attribution);
        InstallDemoAds();
        InstallDesktopStore();
        ready = true;
    }
    home = madeHome;
    return true;
}

void BM_AppAutoplaysALevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    engine::Log::SetConsole(false);
    std::string root;
    if (!AppOnce(root)) {
        state.SkipWithError("the app did not start (set VEX_DATA_DIR)");
        return;
    }
    app::CommandLine cl;
    cl.headless = true;
    cl.autoplay = true;
    int seed = 0, play = 0;
    double simulated = 0, real = 0;
    for (auto _ : state) {
        bool failed = false;
        const std::string home = root + "/play-" + std::to_string(play++);
        const auto start = std::chrono::steady_clock::now();
        const BoardBot::Result r = app::AutoplayOnce(cl, level, ++seed, false, home, failed);
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (failed || r.result == "hang" || r.result == "refused") {
            state.SkipWithError(("the play ended as " + (failed ? std::string("a failed start") : r.result)).c_str());
            break;
        }
        simulated += r.simSeconds;
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    const double plays = static_cast<double>(state.iterations());
    state.counters["ms_per_play"] = plays > 0 ? 1000.0 * real / plays : 0;
    state.counters["sim_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["sim_x_real"] = real > 0 ? simulated / real : 0;
    engine::Engine::Reset();
}
BENCHMARK(BM_AppAutoplaysALevel)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
