// The level editor's grid rebuilt from a sub-board that uses every layer it draws (chips,
// obstacles of each drawing layer, tiles, walls, directions, generators, gates, rails,
// tunnels, ribbons, yarn, markers, a rescue figure): what a level or sub-level switch costs.
// Budget 5 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/LeanBoot.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiRuntime.h"
#include "gallery/MapToolSample.h"
#include "maptool/MapToolManager.h"

namespace {

void BM_MapToolRebuildEveryLayer(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine::Reset();
    engine::detail::EnsureUiRuntime();
    engine::Device::SetScreenSize(1280, 720);
    std::string error;
    if (!app::BootLean(error) || !maptoolgallery::OpenEditorOn(maptoolgallery::EveryLayerLevel())) {
        state.SkipWithError(("the editor does not open: " + error).c_str());
        return;
    }
    engine::Engine::RunFrames(2);
    auto* manager = vantrel::qm::maptool::MapToolManager::instance.Get();
    long rebuilds = 0;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        manager->ResetCurrentBoardData();
        ++rebuilds;
    }
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
    const double each = rebuilds ? spent.count() / double(rebuilds) : 0.0;
    state.counters["rebuild_ms"] = each;
    std::printf("level editor, a sub-board of every layer rebuilt: %.4f ms a rebuild (budget 5 ms)\n", each);
    engine::Engine::Reset();
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_MapToolRebuildEveryLayer)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
