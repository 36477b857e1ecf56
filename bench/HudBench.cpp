// The in-level HUD: one engine frame of the HUD from its template with 40 pooled score
// pop-ups rising over the board (budget 0.3 ms; pop-ups that end are spawned again, as a
// scoring board does), and the board background mask of a 720 x 1280 screen built in one
// pass (budget 10 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "board/spawn/SpawnString.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/PoolManager.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/platform/Device.h"
#include "screens/hud/CPanelGameUI.h"
#include "ui/ScoreEffect.h"

namespace {

CPanelGameUI* BuildHud() {
    engine::Log::SetConsole(false);
    engine::Engine::Reset();
    const char* data = std::getenv("VEX_DATA_DIR");
    engine::Resources::SetDataFolder(data ? data : "data");
    engine::Device::SetScreenSize(720, 1280);
    engine::Random::InitState(19);
    engine::GameObject::Create("GameMain")->AddComponent<GameMain>();
    engine::ObjectPool* pool = engine::PoolManager::CreatePool("GameEffect");
    pool->AddTemplate(engine::Resources::LoadTemplate("Prefabs/Board/ScoreEffect"),
                      SpawnStringEffect::Get(SpawnStringEffectType::ScoreEffect));
    pool->AddTemplate(engine::Resources::LoadTemplate("Prefabs/Board/Eff_gauge_item"),
                      SpawnStringEffect::Get(SpawnStringEffectType::BringDownUIEffectDecrease));
    engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/HUD/GameUI"), nullptr, false);
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    if (!hud) return nullptr;
    const std::vector<int> stars{1500, 4000, 7000};
    const std::vector<MapDataCollectBlock> goals{{"N1", 30}, {"J", 12}, {"B", 8}};
    hud->Reset(0, 25, stars, goals, 27);
    engine::Engine::RunFrames(60, 1.0 / 60.0);  // the HUD has started and slid in
    return hud;
}

int SpawnedPopUps() {
    engine::ObjectPool* pool = engine::PoolManager::GetPool("GameEffect");
    return pool ? pool->SpawnedCount(SpawnStringEffect::Get(SpawnStringEffectType::ScoreEffect)) : 0;
}

void TopUp(int& next, int popUps) {
    for (int n = SpawnedPopUps(); n < popUps; ++n, ++next) {
        const float x = static_cast<float>(next % 9 - 4) * 68.0f;
        const float y = static_cast<float>(next / 9 % 9 - 4) * 68.0f;
        ScoreEffect::SetScoreEffect(60 + 20 * (next % 50), {x, y, 0}, next % 6);
    }
}

void BM_HudFrameWithRisingPopUps(benchmark::State& state) {
    const int popUps = static_cast<int>(state.range(0));
    CPanelGameUI* hud = BuildHud();
    if (!hud) {
        state.SkipWithError("the HUD template did not load");
        return;
    }
    int next = 0;
    int score = 0;
    TopUp(next, popUps);
    for (auto _ : state) {
        TopUp(next, popUps);
        // The score keeps counting up under the pop-ups, as on a scoring board.
        if (engine::Time::frameCount() % 30 == 0) hud->SetTargetScore(score += 240);
        engine::Engine::RunFrame(1.0 / 60.0);
    }
    state.counters["popups"] = SpawnedPopUps();
    engine::Engine::Reset();
}
// 40 pop-ups is the budgeted case; 0 shows what the HUD itself costs.
BENCHMARK(BM_HudFrameWithRisingPopUps)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_BoardMask720x1280(benchmark::State& state) {
    CPanelGameUI* hud = BuildHud();
    if (!hud) {
        state.SkipWithError("the HUD template did not load");
        return;
    }
    for (auto _ : state) {
        CPanelGameUI::ClearMaskCache();
        benchmark::DoNotOptimize(hud->InitGameCameraMasking(CPanelGameUI::GameCameraMaskingType::Lollimere));
    }
    engine::Engine::Reset();
}
BENCHMARK(BM_BoardMask720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
